#include "tunnel/shell/qt/rollback_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "tunnel/shell/dialog_controls.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"

namespace nt {
namespace {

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

RollbackDialog::RollbackDialog(MainWindow& main_window, QWidget* parent)
    : QDialog(parent), main_window_(main_window), prompt_(*this, *main_window.context().devices) {
    setObjectName(QStringLiteral("Form2"));
    const DialogSpec& spec = rollback_dialog_spec();
    setWindowTitle(QString::fromUtf8(spec.title));
    setFixedSize(spec.designed.width, spec.designed.height);
    setModal(true);
    for (const DialogControlSpec& c : spec.controls) {
        const QRect place(c.designed.left, c.designed.top, c.designed.width, c.designed.height);
        const QFont font = pixel_font(QString::fromLatin1(c.font.face), c.font.pixels, c.font.bold);
        if (c.kind == ControlKind::Button) {
            button1_ = new QPushButton(QString::fromUtf8(c.caption), this);
            button1_->setObjectName(QString::fromLatin1(c.name));
            button1_->setGeometry(place);
            button1_->setFont(font);
            continue;
        }
        QLabel* l = label(this, c.name, QString::fromUtf8(c.caption), place, font);
        if (c.id == kRollbackLabel3) l->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    }
    button1_->setDefault(true);
    button1_->setFocus();
    connect(button1_, &QPushButton::clicked, this, [this] { rollback(); });

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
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
