#include "tunnel/shell/qt/user_messages.h"

#include <QMessageBox>

namespace nt {

void MessageBoxes::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("Norvane Retail Printer Tunnel"), text);
}

void MessageBoxes::information(QWidget* parent, const QString& text) {
    QMessageBox::information(parent, QStringLiteral("Norvane Retail Printer Tunnel"), text);
}

}  // namespace nt
