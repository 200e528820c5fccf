#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "tunnel/shell/drawer_tester_form.h"
#include "tunnel/shell/qt/shell_context.h"

class QComboBox;
class QLabel;

namespace nt {

class DrawerSettingsDialog;

// "Tes Buka Laci Kasir" (Tf_buka_laci2): picks where the drawer kick command
// goes and which bytes it holds, fires it, and with OK makes the command
// kick the way the drawer opens after every print. The controls show a
// DrawerTesterForm, which decides what the buttons do.
class DrawerTesterDialog : public QDialog {
    Q_OBJECT
public:
    DrawerTesterDialog(ShellContext& context, DrawerSettingsDialog& settings_dialog,
                       std::function<std::string()> current_printer, QWidget* parent = nullptr);

    void fire();     // Button3Click, "TES BUKA"
    void confirm();  // Button1Click, "OK"

private:
    void form_from_boxes();

    ShellContext& context_;
    DrawerSettingsDialog& settings_dialog_;
    DrawerTesterForm form_;
    QComboBox* combo_box1_ = nullptr;
    QComboBox* combo_box2_ = nullptr;
    QLabel* label4_ = nullptr;
};

}  // namespace nt
