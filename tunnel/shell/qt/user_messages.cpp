/*
 * Shows modal message boxes and folds repeated errors into the one already open. Both error calls
 * go through show_counted(), which pairs each first arrival with a closed(); information boxes are
 * not counted.
 */
#include "tunnel/shell/qt/user_messages.h"

namespace nt {

std::unique_ptr<QMessageBox> plain_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Norvane Retail Printer Tunnel"), QString(),
                                             QMessageBox::Ok, parent);
    // The format is set before the text, which is why the constructor gets an empty one.
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    return box;
}

bool MessageBoxes::show_counted(QMessageBox& box, const QString& text) {
    const std::string key = text.toStdString();
    if (!repeated_.arrived(key)) {
        // Shown from a nested event loop of the box that is open: only count.
        if (const auto open = open_errors_.find(key); open != open_errors_.end())
            open->second->setText(QString::fromStdString(repeated_.shown_text(key)));
        return false;
    }
    // The pointer is valid only while exec() runs, so the entry is erased as soon as it returns.
    open_errors_[key] = &box;
    box.exec();
    open_errors_.erase(key);
    repeated_.closed(key);
    return true;
}

void MessageBoxes::error(QWidget* parent, const QString& text) {
    show_counted(*plain_message_box(parent, QMessageBox::Critical, text), text);
}

bool MessageBoxes::error_offering(QWidget* parent, const QString& text, const QString& action) {
    const auto box = plain_message_box(parent, QMessageBox::Critical, text);
    QPushButton* mend = box->addButton(action, QMessageBox::AcceptRole);
    // A repeat that was only counted returns false without looking at its box, which was never
    // shown.
    return show_counted(*box, text) && box->clickedButton() == mend;
}

void MessageBoxes::information(QWidget* parent, const QString& text) {
    plain_message_box(parent, QMessageBox::Information, text)->exec();
}

}  // namespace nt
