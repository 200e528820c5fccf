// The Windows spooler's printer and job status bits in the common terms,
// and what is said of them.
#include "tunnel/devices/windows/winspool_states.h"

#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

namespace nt {
namespace {

// A row feeds one printer and its listed jobs to winspool_printer_report and expects a state and a
// sentence. In the rows, 3 is a queue with no work left, 4 one that is printing or has jobs to do,
// and 5 a paused one. A fault alone does not change the state: paper out with no jobs stays 3, so
// the sentence has to carry it.
TEST(WinspoolStates, APrintersStatusAndItsJobsTroublesInACashiersWords) {
    const WinspoolJob spooling{JOB_STATUS_SPOOLING, ""};
    struct Case {
        const char* what;
        // Filled as status bits, attribute bits and number of jobs. The attributes count by
        // themselves: the work offline row has a status of 0 and is still told as offline.
        WinspoolPrinter printer;
        std::vector<WinspoolJob> jobs;
        int state;
        // Empty when there is nothing to tell; several troubles are joined by a semicolon, the
        // stopped queue before the paper and the paper before the general fault.
        std::string said;
    };
    // The job count is enough for state 4 when no job is listed, as in {0, 0, 2} with an empty
    // list. A listed job that is printed or being deleted is no longer work, so a count of 1 with
    // only such a job gives 3, and its error bit is not told either. Pausing outranks waiting
    // work: count 1 with a spooling job gives 5. A trouble marked on both the printer and its job
    // is said once.
    const Case cases[] = {
        {"idle", {0, 0, 0}, {}, 3, ""},
        {"printing", {PRINTER_STATUS_PRINTING, 0, 1}, {{JOB_STATUS_PRINTING, ""}}, 4, ""},
        {"jobs waiting, no status", {0, 0, 1}, {spooling}, 4, ""},
        {"jobs counted, not listed", {0, 0, 2}, {}, 4, ""},
        {"a printed job still listed", {0, 0, 1}, {{JOB_STATUS_PRINTED | JOB_STATUS_DELETING, ""}}, 3, ""},
        {"paused", {PRINTER_STATUS_PAUSED, 0, 1}, {spooling}, 5,
         "the queue KASIR1 is stopped: receipts wait in the spooler"},
        {"paper out", {PRINTER_STATUS_PAPER_OUT, 0, 0}, {}, 3, "KASIR1 is out of paper"},
        {"manual feed", {PRINTER_STATUS_MANUAL_FEED | PRINTER_STATUS_PRINTING, 0, 0}, {}, 4, "KASIR1 is out of paper"},
        {"jam", {PRINTER_STATUS_PAPER_JAM, 0, 0}, {}, 3, "paper is jammed in KASIR1"},
        {"door", {PRINTER_STATUS_DOOR_OPEN, 0, 0}, {}, 3, "the cover of KASIR1 is open"},
        {"offline", {PRINTER_STATUS_OFFLINE, 0, 0}, {}, 3, "KASIR1 is offline: switched off or not connected?"},
        {"not available", {PRINTER_STATUS_NOT_AVAILABLE, 0, 0}, {}, 3,
         "KASIR1 is offline: switched off or not connected?"},
        {"work offline", {0, PRINTER_ATTRIBUTE_WORK_OFFLINE | PRINTER_ATTRIBUTE_LOCAL, 1}, {spooling}, 4,
         "KASIR1 is offline: switched off or not connected?"},
        {"error", {PRINTER_STATUS_ERROR, 0, 0}, {}, 3, "KASIR1 reports a fault: look at the printer"},
        {"user intervention", {PRINTER_STATUS_USER_INTERVENTION, 0, 0}, {}, 3,
         "KASIR1 reports a fault: look at the printer"},
        {"error and paper out, said once each",
         {PRINTER_STATUS_ERROR | PRINTER_STATUS_PAPER_OUT, 0, 1},
         {{JOB_STATUS_PAPEROUT | JOB_STATUS_ERROR, ""}},
         4,
         "KASIR1 is out of paper; KASIR1 reports a fault: look at the printer"},
        {"paused with paper out", {PRINTER_STATUS_PAUSED | PRINTER_STATUS_PAPER_OUT, 0, 0}, {}, 5,
         "the queue KASIR1 is stopped: receipts wait in the spooler; KASIR1 is out of paper"},
        {"being deleted", {PRINTER_STATUS_PENDING_DELETION, 0, 0}, {}, 3,
         "the queue KASIR1 does not take new receipts"},
        {"toner low is no fault", {PRINTER_STATUS_TONER_LOW, 0, 0}, {}, 3, ""},
        // A port monitor marks the job and leaves the printer's status as it was.
        {"a job out of paper", {0, 0, 1}, {{JOB_STATUS_PAPEROUT | JOB_STATUS_PRINTING, ""}}, 4, "KASIR1 is out of paper"},
        {"a job offline, in the monitor's words",
         {0, 0, 2},
         {{JOB_STATUS_OFFLINE | JOB_STATUS_PRINTING, "Printer is offline"}, spooling},
         4,
         "KASIR1 is offline: switched off or not connected? (the printer said: \"Printer is offline\")"},
        {"a job in error", {0, 0, 1}, {{JOB_STATUS_ERROR | JOB_STATUS_PRINTING, ""}}, 4,
         "KASIR1 reports a fault: look at the printer"},
        {"a job blocked", {0, 0, 1}, {{JOB_STATUS_BLOCKED_DEVQ, ""}}, 4, "KASIR1 reports a fault: look at the printer"},
        {"a canceled job's error is no more", {0, 0, 1}, {{JOB_STATUS_ERROR | JOB_STATUS_DELETING, ""}}, 3, ""},
    };
    for (const Case& c : cases) {
        const PrinterReport report = winspool_printer_report(c.printer, c.jobs);
        EXPECT_EQ(report.state, c.state) << c.what;
        // The report holds no queue name; it is passed in here and put into the sentence.
        EXPECT_EQ(printer_trouble("KASIR1", report), c.said) << c.what;
    }
}

// A job is finished once it is complete, printed, deleted or being deleted. Trouble bits such as
// error, paper out or offline leave it unfinished and without a failure, because it can still
// print when the printer is put right.
TEST(WinspoolStates, AJobEndsPrintedOrCanceledAndWaitsWhileThePrinterIsInTrouble) {
    struct Case {
        const char* what;
        unsigned long status;  // JOB_STATUS_* bits
        bool finished;
        std::optional<std::string> failure;
    };
    // An empty optional means only that there is no failure to tell. Jobs still waiting expect it
    // too, so the finished column is what separates them from printed ones.
    const std::optional<std::string> printed;
    const std::string canceled = "the receipt \"S-0001\" was canceled on KASIR1 and not printed; print it again";
    // The printed bit decides between the two endings: PRINTED with DELETING is a success being
    // cleared away, while DELETING with PRINTING or ERROR is a canceled receipt.
    const Case cases[] = {
        {"queued", 0, false, printed},
        {"spooling", JOB_STATUS_SPOOLING, false, printed},
        {"printing", JOB_STATUS_PRINTING, false, printed},
        {"paused", JOB_STATUS_PAUSED, false, printed},
        {"sent whole to the printer", JOB_STATUS_COMPLETE, true, printed},
        {"printed", JOB_STATUS_PRINTED, true, printed},
        {"printed, then removed", JOB_STATUS_PRINTED | JOB_STATUS_DELETING, true, printed},
        {"deleted unprinted", JOB_STATUS_DELETED, true, canceled},
        {"being deleted while printing", JOB_STATUS_DELETING | JOB_STATUS_PRINTING, true, canceled},
        {"being deleted in error", JOB_STATUS_DELETING | JOB_STATUS_ERROR, true, canceled},
        {"error", JOB_STATUS_ERROR | JOB_STATUS_PRINTING, false, printed},
        {"blocked", JOB_STATUS_BLOCKED_DEVQ, false, printed},
        {"paper out", JOB_STATUS_PAPEROUT | JOB_STATUS_PRINTING, false, printed},
        {"offline", JOB_STATUS_OFFLINE, false, printed},
        {"needs a person", JOB_STATUS_USER_INTERVENTION, false, printed},
        {"restarted", JOB_STATUS_RESTART, false, printed},
    };
    for (const Case& c : cases) {
        const JobReport report = winspool_job_report({c.status, ""});
        EXPECT_EQ(job_finished(report), c.finished) << c.what;
        EXPECT_EQ(job_failure("KASIR1", "S-0001", report), c.failure) << c.what;
    }
    // Words from the spooler go in brackets after "not printed", ahead of the advice to print
    // again; the rows above pass an empty text and get no brackets.
    const JobReport with_words = winspool_job_report({JOB_STATUS_DELETED, "Port is busy"});
    EXPECT_EQ(job_failure("KASIR1", "S-0001", with_words),
              "the receipt \"S-0001\" was canceled on KASIR1 and not printed (the printer said: \"Port is busy\"); "
              "print it again");
}

}  // namespace
}  // namespace nt
