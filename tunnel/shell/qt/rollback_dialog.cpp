#include "tunnel/shell/qt/rollback_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"
#include "tunnel/shell/rollback.h"

namespace nt {
namespace {

QFont tahoma(int pixels, bool bold) { return pixel_font(QStringLiteral("Tahoma"), pixels, bold); }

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

RollbackDialog::RollbackDialog(MainWindow& main_window, QWidget* parent) : QDialog(parent), main_window_(main_window) {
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
    timer1_->setInterval(10);
    connect(timer1_, &QTimer::timeout, this, [this] {
        timer1_->stop();
        reject();
        main_window_.reopen_timer()->start();
    });
}

void RollbackDialog::show_after_print() {
    main_window_.hide();
    if (shown_) {
        timer1_->start();
        return;
    }
    QApplication::processEvents();
    try {
        exec();
    } catch (...) {
        // A failure to show the dialog must not undo a print that is done.
    }
}

void RollbackDialog::rollback() {
    run_guarded(*main_window_.context().messages, this, [this] {
        main_window_.context().devices->print_raw(main_window_.current_printer(), rollback_bytes());
        accept();
    });
}

void RollbackDialog::reopen() {
    main_window_.reopen_timer()->stop();
    exec();
}

void RollbackDialog::showEvent(QShowEvent* event) {
    shown_ = true;
    button1_->setFocus();
    QDialog::showEvent(event);
}

void RollbackDialog::done(int result) {
    shown_ = false;
    QDialog::done(result);
}

}  // namespace nt
