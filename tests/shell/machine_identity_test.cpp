/*
 * Puts a small shell script in the place of the machinetag program and checks what read_station_id
 * makes of its output and of the way it ends. The script has to be in the scratch folder before
 * the read, since that folder is all the call is given. The last test stands apart and compares
 * the rollback bytes with a fixed string.
 */
#include "tunnel/shell/machine_identity.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/rollback.h"
#include "tunnel/shell/startup.h"

using namespace nt;

namespace {

// The mode is set after the write because a script without the execute bit could not be started.
// Calling this again in one test replaces the earlier script.
void fake_machinetag(const ScratchDir& dir, const std::string& script_body) {
    dir.write("machinetag", "#!/bin/sh\n" + script_body);
    ::chmod(dir.file("machinetag").c_str(), 0755);
}

}  // namespace

TEST(StationIdentity, MachinetagOutputLosesItsLineEnds) {
    ScratchDir dir;
    fake_machinetag(dir, "printf 'ABC\\r\\n'\n");
    EXPECT_EQ(read_station_id(dir.path()).station_id, "RIV-EZERODIABC");
    // Line ends inside the text go too, not just the last one: AB, C and D on three lines become
    // ABCD.
    fake_machinetag(dir, "printf 'AB\\nC\\r\\nD'\n");
    const StationIdentity joined = read_station_id(dir.path());
    EXPECT_EQ(joined.station_id, "RIV-EZERODIABCD");
    EXPECT_EQ(joined.problem, "");
}

// The bare prefix names no machine: every station without a machinetag
// answer would share it, so none of them may log in with it.
TEST(StationIdentity, NoMachineIdentifierIsAProblemNotTheBarePrefix) {
    ScratchDir dir;
    // The row without a script must stay first: the folder is empty only until a later row writes
    // one. The exit 3 row prints a usable ABC, which must still be thrown away.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "machinetag: cannot run"},  // no program at all
        {"printf ''\n", "machinetag printed no machine identifier"},
        {"printf '\\r\\n'\n", "machinetag printed no machine identifier"},
        {"printf 'ABC'; exit 3\n", "machinetag failed (exit status 3)"},
        {"kill -9 $$\n", "machinetag was ended before it finished"},
    };
    for (const auto& [script, said] : cases) {
        if (script) fake_machinetag(dir, script);
        const StationIdentity identity = read_station_id(dir.path());
        // The prefix is filled in even on failure, so only the problem text tells a caller that
        // the identity is unusable.
        EXPECT_EQ(identity.station_id, "RIV-EZERODI") << said;
        EXPECT_NE(identity.problem.find(said), std::string::npos) << identity.problem;
        EXPECT_NE(identity.problem.find("does not log in"), std::string::npos) << identity.problem;
    }
}

TEST(Rollback, TwelveReverseFeedsOf36) {
    const std::string expected =
        "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24"
        "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24";
    EXPECT_EQ(rollback_bytes(), expected);
    // Twelve feeds of three bytes make 36; that this equals the feed value 0x24 is a coincidence.
    EXPECT_EQ(rollback_bytes().size(), 36u);
}
