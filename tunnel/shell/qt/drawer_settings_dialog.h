#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "tunnel/shell/drawer_settings_form.h"
#include "tunnel/shell/qt/shell_context.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nt {

// "Pengaturan Cash Drawer dan Pole Display" (Tf_atur_cash_drawer): how the
// external drawer opener is chosen and how the pole display is set up.
// Created for each opening and shown modally. The controls show a
// DrawerSettingsForm, which decides what the buttons do.
class DrawerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    DrawerSettingsDialog(ShellContext& context, std::function<std::string()> current_printer,
                         QWidget* parent = nullptr);

    using SaveFrom = DrawerSettingsForm::SaveFrom;
    // Button1Click. Returns false when the save was refused (drawer on, no port chosen).
    bool save(SaveFrom from);
    void test_opener();               // Button3Click
    void open_tester();               // Button4Click
    std::string selected_port() const;

    // The form with the controls' current values, for the tester's OK; show_form()
    // puts what it changed back into the controls.
    DrawerSettingsForm& form_from_controls();
    void show_form();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs a form action between copying the controls into the form and back.
    template <class Action>
    void with_form(Action&& action);

    ShellContext& context_;
    std::function<std::string()> current_printer_;
    DrawerSettingsForm form_;
    QCheckBox* check_box1_ = nullptr;
    QGroupBox* radio_group1_ = nullptr;
    QButtonGroup* ports_ = nullptr;
    QCheckBox* check_box2_ = nullptr;
    QLabel* label2_ = nullptr;
    QComboBox* combo_box1_ = nullptr;
    QComboBox* combo_box2_ = nullptr;
    QLineEdit* edit1_ = nullptr;
    QPushButton* button1_ = nullptr;
};

}  // namespace nt
