#pragma once
#include <QDialog>

#include "tunnel/shell/qt/shell_context.h"
#include "tunnel/shell/rollback_prompt.h"

class QPushButton;
class QTimer;

namespace nt {

class MainWindow;

// "Auto Rollback" (TForm2): after a logo form has printed, asks the user to
// tear the paper off and press ENTER, then feeds the form back. Created
// hidden at start-up and reused for the whole run. The RollbackPrompt
// decides; the dialog lends it its window, the main window and the timers.
class RollbackDialog : public QDialog, private RollbackWindow {
    Q_OBJECT
public:
    RollbackDialog(MainWindow& main_window, QWidget* parent = nullptr);

    bool shown() const { return prompt_.shown(); }
    // Called by the print path after a logo form when auto rollback is ticked.
    void show_after_print();
    void rollback();      // Button1Click
    void reopen();        // main window's Timer4
    QTimer* close_timer() const { return timer1_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // RollbackWindow.
    void hide_main_window() override;
    void process_pending_events() override;
    void run_dialog() override;
    void close_dialog() override;
    void start_close_timer(std::chrono::milliseconds delay) override;
    void stop_close_timer() override;
    void start_reopen_timer(std::chrono::milliseconds delay) override;
    void stop_reopen_timer() override;

    MainWindow& main_window_;
    RollbackPrompt prompt_;
    QPushButton* button1_ = nullptr;
    QTimer* timer1_ = nullptr;
};

}  // namespace nt
