/*
 * Drives the rollback dialog through its modal runs and checks what reaches the printer. A test
 * registers an action with when_shown, then calls show_after_print, which runs the dialog until it
 * closes; the action presses Enter, clicks the button or closes the dialog from inside that run.
 * The fake devices keep the bytes sent and the recording messages keep the errors, so both can be
 * checked after the run.
 */
#include "tunnel/shell/qt/rollback_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "qt_fixture.h"
#include "tunnel/shell/qt/main_window.h"

using namespace nt;

namespace {

// Twelve copies of one three-byte sequence, 12 * 3 = 36 bytes; none of them is zero, so the string
// constructor takes them all.
const std::string kRollback =
    "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24"
    "\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24\x1b\x6a\x24";

// The dialog is built on the window, so the window is declared first and destroyed last. KASIR
// comes first in the printer list but the job names FORM, so a job sent to FORM shows that the
// request decides.
class RollbackDialogTest : public ShellTest {
protected:
    RollbackDialogTest() : window(context), dialog(window) {
        window.set_rollback_dialog(&dialog);
        window.set_printers({"KASIR", "FORM"});
        window.show_job_selection("FAKTUR CONT FORM EPSON LX DENGAN LOGO", "FORM");
        window.show();
    }
    MainWindow window;
    RollbackDialog dialog;
};

}  // namespace

TEST_F(RollbackDialogTest, LooksAsDesigned) {
    EXPECT_EQ(dialog.windowTitle(), "Auto Rollback");
    EXPECT_EQ(dialog.size(), QSize(578, 222));
    EXPECT_FALSE(dialog.shown());
    auto* button = child<QPushButton>(dialog, "Button1");
    EXPECT_EQ(button->text(), "Tekan ENTER Untuk Rollback Kertas");
    EXPECT_EQ(button->geometry(), QRect(160, 136, 273, 57));
    EXPECT_EQ(child<QLabel>(dialog, "Label1")->text(), "Silahkan Sobek kertas dari printer anda");
    EXPECT_EQ(child<QLabel>(dialog, "Label3")->text(), "Jangan tekan ENTER sebelum sobek kertas,");
    EXPECT_EQ(dialog.close_timer()->interval(), 10);
}

TEST_F(RollbackDialogTest, EnterSends36BytesToThePrinterOfTheLastRequestAndCloses) {
    bool was_shown = false;
    // Must be set up before show_after_print, which returns only once the dialog has closed; the
    // poll timer fires inside that call.
    when_shown(dialog, [&] {
        was_shown = dialog.shown();
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    dialog.show_after_print();
    EXPECT_TRUE(was_shown);
    EXPECT_FALSE(dialog.shown());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(window.isVisible());  // the main window stays hidden until "Show Form"
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_EQ(devices.jobs[0].printer, "FORM");
    EXPECT_EQ(devices.jobs[0].bytes, kRollback);
}

TEST_F(RollbackDialogTest, ClosingWithoutEnterSendsNothing) {
    when_shown(dialog, [&] { dialog.close(); });
    dialog.show_after_print();
    EXPECT_TRUE(devices.jobs.empty());
    EXPECT_FALSE(dialog.shown());
}

TEST_F(RollbackDialogTest, FailedRollbackIsShownAndTheDialogStaysOpenForAnotherTry) {
    devices.fail_with = "Printer \"FORM\" is not installed";
    bool still_open = false;
    when_shown(dialog, [&] {
        QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        still_open = dialog.isVisible() && dialog.shown();
        // The fake throws while this text is set: the first click gives one error and no job, the
        // second one job and no further error.
        devices.fail_with.clear();
        QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
    });
    dialog.show_after_print();
    EXPECT_TRUE(still_open);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(messages.errors[0], "Printer \"FORM\" is not installed");
    EXPECT_EQ(devices.jobs.size(), 1u);
}

TEST_F(RollbackDialogTest, ASecondFormWhileOpenClosesTheDialogAndReopensItASecondLater) {
    int shows = 0;
    bool reopened_after_pause = false;
    QElapsedTimer clock;
    when_shown(dialog, [&] {
        ++shows;
        clock.start();
        dialog.show_after_print();  // a further logo form was printed
        EXPECT_TRUE(dialog.close_timer()->isActive());
    });
    // The first modal run ends through the close timer; Timer4 then reopens it.
    dialog.show_after_print();
    EXPECT_FALSE(dialog.shown());
    EXPECT_TRUE(window.reopen_timer()->isActive());
    // The first poll stopped when it fired, so the reopened dialog needs a new one, and shows
    // stays at 1.
    when_shown(dialog, [&] {
        reopened_after_pause = clock.elapsed() >= 900;
        dialog.close();
    });
    // The dialog is already hidden here, so the wait must also ask for the timer to be inactive,
    // or it would end before the reopening.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.reopen_timer()->isActive() && !dialog.shown(); }, 3000));
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(reopened_after_pause);
    EXPECT_TRUE(devices.jobs.empty());
}
