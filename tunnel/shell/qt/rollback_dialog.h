#pragma once
#include <QDialog>

#include "tunnel/shell/qt/shell_context.h"

class QPushButton;
class QTimer;

namespace nt {

class MainWindow;

// "Auto Rollback" (TForm2): after a logo form has printed, asks the user to
// tear the paper off and press ENTER, then feeds the form back. Created
// hidden at start-up and reused for the whole run.
class RollbackDialog : public QDialog {
    Q_OBJECT
public:
    RollbackDialog(MainWindow& main_window, QWidget* parent = nullptr);

    bool shown() const { return shown_; }
    // Called by the print path after a logo form when auto rollback is ticked.
    void show_after_print();
    void rollback();      // Button1Click
    void reopen();        // main window's Timer4
    QTimer* close_timer() const { return timer1_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    MainWindow& main_window_;
    bool shown_ = false;
    QPushButton* button1_ = nullptr;
    QTimer* timer1_ = nullptr;
};

}  // namespace nt
