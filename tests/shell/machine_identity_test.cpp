#include "tunnel/shell/machine_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/rollback.h"
#include "tunnel/shell/startup.h"

using namespace nt;

namespace {

void fake_machinetag(const ScratchDir& dir, const std::string& script_body) {
    dir.write("machinetag", "#!/bin/sh\n" + script_body);
    ::chmod(dir.file("machinetag").c_str(), 0755);
}

}  // namespace

TEST(StationIdentity, MachinetagOutputLosesItsLineEnds) {
    ScratchDir dir;
    StartupNotes notes;
    fake_machinetag(dir, "printf 'ABC\\r\\n'\n");
    EXPECT_EQ(read_station_id(dir.path(), notes), "RIV-EZERODIABC");
    fake_machinetag(dir, "printf 'AB\\nC\\r\\nD'\n");
    EXPECT_EQ(read_station_id(dir.path(), notes), "RIV-EZERODIABCD");
    fake_machinetag(dir, "exit 3\n");
    EXPECT_EQ(read_station_id(dir.path(), notes), "RIV-EZERODI");
    EXPECT_TRUE(notes.empty());
}

TEST(StationIdentity, MissingMachinetagGivesThePrefixAndANote) {
    ScratchDir dir;
    StartupNotes notes;
    EXPECT_EQ(read_station_id(dir.path(), notes), "RIV-EZERODI");
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("machinetag"), std::string::npos) << notes[0];
}

TEST(Rollback, TwelveReverseFeedsOf36) {
    const std::string expected =
        "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24"
        "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24";
    EXPECT_EQ(rollback_bytes(), expected);
    EXPECT_EQ(rollback_bytes().size(), 36u);
}
