/*
 * Builds the paper rollback window and carries out what its prompt decides. A print reaches
 * show_after_print(), the prompt runs the dialog, and showEvent() and done() report back, so the
 * prompt knows whether the window is open. The close timer belongs to this dialog, while the
 * reopen timer is borrowed from the main window and has to lead back to reopen().
 */
#include "tunnel/shell/qt/rollback_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"

namespace nt {
namespace {

QFont tahoma(int pixels, bool bold) { return pixel_font(QStringLiteral("Tahoma"), pixels, bold); }

// The parent owns the returned label. Shrinking stops at 9 pixels even if the text is still too
// wide, so a 16 pixel face gives up at most 7.
QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry, QFont font) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(geometry);
    l->setFont(font);
    l->setFocusPolicy(Qt::NoFocus);
    // Where "Tahoma" is missing a wider face stands in; shrink it until the text fits its place.
    while (l->sizeHint().width() > geometry.width() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
        l->setFont(font);
    }
    return l;
}

}  // namespace

// The prompt receives *this before the dialog is fully built; its constructor only stores the
// references. The context's devices pointer is dereferenced here, so it must be set before this
// runs.
RollbackDialog::RollbackDialog(MainWindow& main_window, QWidget* parent)
    : QDialog(parent), main_window_(main_window), prompt_(*this, *main_window.context().devices) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Auto Rollback"));
    setFixedSize(578, 222);
    setModal(true);
    label(this, "Label1", QStringLiteral("Silahkan Sobek kertas dari printer anda"), {75, 32, 415, 25}, tahoma(21, true));
    label(this, "Label2", QStringLiteral("Setelah kertas di sobek, tekan ENTER agar printer rollback secara otomatis"),
          {24, 64, 527, 19}, tahoma(16, false));
    QLabel* warning =
        label(this, "Label3", QStringLiteral("Jangan tekan ENTER sebelum sobek kertas,"), {144, 96, 309, 19}, tahoma(16, false));
    warning->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    button1_ = new QPushButton(QStringLiteral("Tekan ENTER Untuk Rollback Kertas"), this);
    button1_->setObjectName(QStringLiteral("Button1"));
    button1_->setGeometry(160, 136, 273, 57);
    button1_->setFont(tahoma(13, true));
    button1_->setDefault(true);
    button1_->setFocus();
    connect(button1_, &QPushButton::clicked, this, [this] { rollback(); });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats until stopped, which is why close_timer_fired() stops it before anything
    // else.
    timer1_->setInterval(RollbackPrompt::kCloseDelay);
    connect(timer1_, &QTimer::timeout, this, [this] { prompt_.close_timer_fired(); });
}

void RollbackDialog::show_after_print() { prompt_.after_print(); }

// When the print job throws, roll_back() never reaches close_dialog(), so the message appears over
// the open dialog and ENTER can be tried again.
void RollbackDialog::rollback() {
    run_guarded(*main_window_.context().messages, this,
                [this] { prompt_.roll_back(main_window_.current_printer()); });
}

void RollbackDialog::reopen() { prompt_.reopen_timer_fired(); }

void RollbackDialog::showEvent(QShowEvent* event) {
    prompt_.dialog_shown();
    button1_->setFocus();
    QDialog::showEvent(event);
}

// Button, Escape and window close all pass through here, since reject() calls done().
void RollbackDialog::done(int result) {
    prompt_.dialog_closed();
    QDialog::done(result);
}

void RollbackDialog::hide_main_window() { main_window_.hide(); }
void RollbackDialog::process_pending_events() { QApplication::processEvents(); }
void RollbackDialog::run_dialog() { exec(); }
void RollbackDialog::close_dialog() { reject(); }
void RollbackDialog::start_close_timer(std::chrono::milliseconds delay) { timer1_->start(delay); }
void RollbackDialog::stop_close_timer() { timer1_->stop(); }
void RollbackDialog::start_reopen_timer(std::chrono::milliseconds delay) { main_window_.reopen_timer()->start(delay); }
void RollbackDialog::stop_reopen_timer() { main_window_.reopen_timer()->stop(); }

}  // namespace nt
