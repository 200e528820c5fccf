#pragma once
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <exception>
#include <map>
#include <memory>
#include <string>

#include "tunnel/shell/repeated_messages.h"

class QWidget;

namespace nt {

// Messages to the user. The program shows message boxes; tests record them.
class UserMessages {
public:
    virtual ~UserMessages() = default;
    virtual void error(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    // An error with a button that mends it; true when the user chose it.
    virtual bool error_offering(QWidget* parent, const QString& text, const QString& action) = 0;
};

// Modal boxes; an error that comes again while its box is open is counted
// into that box instead of opening another on top.
class MessageBoxes : public UserMessages {
public:
    void error(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    bool error_offering(QWidget* parent, const QString& text, const QString& action) override;

private:
    // Shows `box` unless an error of its text is on screen, which counts
    // it instead; false then.
    bool show_counted(QMessageBox& box, const QString& text);

    RepeatedMessages repeated_;
    std::map<std::string, QMessageBox*> open_errors_;
};

// A message box showing `text` as it is: a printer name the server chose, or
// a file name, is never taken for markup.
std::unique_ptr<QMessageBox> plain_message_box(QWidget* parent, QMessageBox::Icon icon, const QString& text);

// Runs a handler; an error escaping it is shown with its own text and the
// program goes on (exceptions must not cross Qt's event loop).
template <class Handler>
void run_guarded(UserMessages& messages, QWidget* parent, Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        messages.error(parent, QString::fromStdString(e.what()));
    } catch (...) {
        messages.error(parent, QStringLiteral("unknown error"));
    }
}

}  // namespace nt
