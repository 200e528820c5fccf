#include "tunnel/shell/qt/user_messages.h"

namespace nt {

std::unique_ptr<QMessageBox> plain_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Norvane Retail Printer Tunnel"), QString(),
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

void MessageBoxes::error(QWidget* parent, const QString& text) {
    plain_message_box(parent, QMessageBox::Critical, text)->exec();
}

void MessageBoxes::information(QWidget* parent, const QString& text) {
    plain_message_box(parent, QMessageBox::Information, text)->exec();
}

}  // namespace nt
