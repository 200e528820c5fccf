/*
 * Checks the sentences a cashier reads when a printer or a print job is in trouble. Reports built
 * by hand go in, and the exact text is compared, so a change of wording must be made here too.
 * Printer faults yield an empty string when there is nothing to say, while job failures and delays
 * yield no value at all. The last test covers the finished notice, which may add a restart command
 * or report that the trouble is over.
 */
#include "tunnel/devices/spooler_words.h"

#include <gtest/gtest.h>

namespace nt {
namespace {

TEST(SpoolerWordsTest, APrintersFaultInACashiersWords) {
    struct Case {
        PrinterReport report;
        std::string said;
    };
    // Reasons count with or without a severity suffix: "media-jam-error" and "cover-open" give two
    // phrases joined by "; ". Two media reasons give one phrase, and the low marker supply adds
    // nothing. The last row has "none" as its reason, yet with the extra true its message is still
    // passed on.
    const Case cases[] = {
        {{3, true, {"none"}, ""}, ""},
        {{4, true, {"connecting-to-device"}, "Connecting to printer."}, ""},  // on its way
        {{5, true, {"paused"}, "Paused"},
         "the queue KASIR1 is stopped: receipts wait in the spooler (the printer said: \"Paused\")"},
        {{3, false, {"none"}, ""}, "the queue KASIR1 does not take new receipts"},
        {{4, true, {"media-empty-error", "media-needed-warning", "marker-supply-low-warning"}, ""},
         "KASIR1 is out of paper"},
        {{4, true, {"media-jam-error", "cover-open"}, ""}, "paper is jammed in KASIR1; the cover of KASIR1 is open"},
        {{4, true, {"offline-report"}, "The printer is not responding."},
         "KASIR1 is offline: switched off or not connected? (the printer said: \"The printer is not responding.\")"},
        {{4, true, {"other-report", "cups-waiting-for-job-completed"}, ""}, ""},
        {{3, true, {"other-error"}, ""}, "KASIR1 reports a fault: look at the printer"},
        {{4, true, {"none"}, "The printer may not exist or is unavailable at this time.", true},
         "KASIR1 does not print (the printer said: \"The printer may not exist or is unavailable at this time.\")"},
    };
    for (const Case& c : cases) EXPECT_EQ(printer_trouble("KASIR1", c.report), c.said);
}

TEST(SpoolerWordsTest, AJobThatEndedWithoutPrintingSaysWhichAndWhy) {
    struct Case {
        JobReport report;
        std::optional<std::string> said;
    };
    // The last two rows share the number 8, so the reason picks the wording. The printer's own
    // words are quoted only when the report carries a message.
    const Case cases[] = {
        {{5, {"job-printing"}, ""}, std::nullopt},
        {{9, {"job-completed-successfully"}, ""}, std::nullopt},
        {{7, {"job-canceled-by-user"}, ""}, "the receipt \"S-0001\" was canceled on KASIR1 and not printed; print it again"},
        {{8, {"aborted-by-system"}, "Unable to open device"},
         "the receipt \"S-0001\" was not printed on KASIR1: the spooler gave it up (the printer said: \"Unable to "
         "open device\"); print it again"},
        {{8, {"document-format-error"}, ""},
         "the receipt \"S-0001\" was not printed on KASIR1: the printer's driver could not take it; print it again"},
    };
    for (const Case& c : cases) EXPECT_EQ(job_failure("KASIR1", "S-0001", c.report), c.said);
}

TEST(SpoolerWordsTest, AJobHeldAfterTheBackendFailedSaysItWaits) {
    EXPECT_EQ(job_delay("KASIR1", "S-0001", {4, {"resources-are-not-ready"}, "Unable to open serial port"}),
              "the receipt \"S-0001\" waits on KASIR1: the spooler tries it again later (the printer said: \"Unable "
              "to open serial port\")");
    // Held by someone on purpose, queued, or printing: nothing to say.
    EXPECT_EQ(job_delay("KASIR1", "S-0001", {4, {"job-hold-until-specified"}, ""}), std::nullopt);
    // A message does not turn a deliberate hold into a delay; the reason decides.
    EXPECT_EQ(job_delay("KASIR1", "S-0001", {4, {"job-hold-until-specified"}, "Paused"}), std::nullopt);
    EXPECT_EQ(job_delay("KASIR1", "S-0001", {3, {"none"}, ""}), std::nullopt);
    EXPECT_EQ(job_delay("KASIR1", "S-0001", {5, {"job-printing"}, "Connecting to printer."}), std::nullopt);
}

// The same suite runs under Wine: each system says how its queues start again.
TEST(SpoolerWordsTest, AStoppedQueueCarriesHowToStartItAgain) {
#ifdef _WIN32
    EXPECT_EQ(spooler_notice_text({"KASIR 1", "", "the queue KASIR 1 is stopped", true}),
              "the queue KASIR 1 is stopped; start it again in its queue window "
              "(rundll32 printui.dll,PrintUIEntry /o /n \"KASIR 1\")");
#else
    EXPECT_EQ(spooler_notice_text({"KASIR1", "", "the queue KASIR1 is stopped", true}),
              "the queue KASIR1 is stopped; start it again with: cupsenable KASIR1");
    // A name with a space or a non-ASCII letter is quoted so the shell takes it as one argument;
    // plain KASIR1 stays bare.
    EXPECT_EQ(spooler_notice_text({"Kasir Ü", "", "the queue Kasir Ü is stopped", true}),
              "the queue Kasir Ü is stopped; start it again with: cupsenable 'Kasir Ü'");
#endif
    EXPECT_EQ(spooler_notice_text({"KASIR1", "", "KASIR1 is out of paper", false}), "KASIR1 is out of paper");
    // An empty text means the trouble is over: with no receipt named the printer is ready again,
    // with one the receipt has printed.
    EXPECT_EQ(spooler_notice_text({"KASIR1", "", "", false}), "KASIR1 is ready again");
    EXPECT_EQ(spooler_notice_text({"KASIR1", "S-0001", "", false}), "the receipt \"S-0001\" printed on KASIR1");
}

}  // namespace
}  // namespace nt
