#pragma once
#include <QDialog>
#include <functional>
#include <string>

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
// Created for each opening and shown modally.
class DrawerSettingsDialog : public QDialog {
    Q_OBJECT
public:
    DrawerSettingsDialog(ShellContext& context, std::function<std::string()> current_printer,
                         QWidget* parent = nullptr);

    enum class SaveFrom { OwnButton, Tester };
    // Button1Click. The own button also shows its message and switches the
    // command kick off; the tester's OK does neither. Returns false when the
    // save was refused (drawer on, no port chosen).
    bool save(SaveFrom from);
    void clear_drawer_program();      // the tester's OK clears "Menggunakan Cash Drawer"
    void test_opener();               // Button3Click
    void open_tester();               // Button4Click
    std::string selected_port() const;

    static const char* const kPortOptions[12];

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void select_port(const std::string& text);
    void port_options_follow_check_box();
    void pole_port_follows_check_box();

    ShellContext& context_;
    std::function<std::string()> current_printer_;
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
