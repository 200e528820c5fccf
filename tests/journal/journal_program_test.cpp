// The journal command through the program, as an integrator calls it.
#ifndef _WIN32
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/journal/journal_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_dir.h"

namespace nt {
namespace {

// A portable copy keeps its state beside itself: the journal there is the one listed.
TEST(JournalProgram, ListsTheJournalOfItsStateFolder) {
    ScratchDir dir;
    const std::string program = program_copy(dir);
    {
        ReceiptJournal journal(dir.file("journal.sqlite"));
        const auto kept = journal.keep({test::receipt("TRX-1"), test::receipt("TRX-2")});
        journal.change({kept.ids[0], ReceiptState::Printed, "", std::nullopt})->wait();
    }
    const test::ProgramResult listed = test::run_program({program, "journal", "--state=kept"});
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    // The time is local; what follows it is the receipt's.
    EXPECT_TRUE(listed.out.ends_with("\tREQ-TRX-2\tTRX-2\tTEMPLATE 1\tKASIR\tkept\t\n")) << listed.out;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 1);

    const test::ProgramResult usage = test::run_program({program, "journal", "--state=lost"});
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_NE(usage.err.find("usage: norvane_tunnel journal"), std::string::npos) << usage.err;
}

}  // namespace
}  // namespace nt
#endif
