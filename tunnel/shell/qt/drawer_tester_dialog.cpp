/*
 * Lets the user pick a port and a drawer command, try the command out, and hand both over to the
 * drawer settings. The constructor fills the two editable lists and shows what form_ loaded; each
 * button press then copies the typed texts back into form_ before form_ acts on them. Confirming
 * also works on the settings dialog's form, refreshes that dialog and closes both. The context and
 * the settings dialog are held by reference, so both must outlive this dialog.
 */
#include "tunnel/shell/qt/drawer_tester_dialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "tunnel/shell/qt/drawer_settings_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"

namespace nt {
DrawerTesterDialog::DrawerTesterDialog(ShellContext& context, DrawerSettingsDialog& settings_dialog,
                                       std::function<std::string()> current_printer, QWidget* parent)
    : QDialog(parent), context_(context), settings_dialog_(settings_dialog), form_(context, std::move(current_printer)) {
    setObjectName(QStringLiteral("f_buka_laci2"));
    setWindowTitle(QStringLiteral("Tes Buka Laci Kasir"));
    setFixedSize(636, 213);
    // The offset is half the fixed size of 636 x 213, rounded down, so the dialog's middle lands
    // on the screen's middle. It has to change together with setFixedSize().
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - QPoint(318, 106));

    named_child<QLabel>(this, "Label1", {16, 20, 80, 24})->setText(QStringLiteral("Port"));
    combo_box1_ = named_child<QComboBox>(this, "ComboBox1", {100, 18, 160, 26});
    combo_box1_->setEditable(true);
    label4_ = named_child<QLabel>(this, "Label4", {272, 14, 350, 36});
    label4_->setWordWrap(true);
    named_child<QLabel>(this, "Label2", {16, 60, 80, 24})->setText(QStringLiteral("Perintah"));
    combo_box2_ = named_child<QComboBox>(this, "ComboBox2", {100, 58, 160, 26});
    combo_box2_->setEditable(true);
    auto* help = named_child<QLabel>(this, "Label3", {272, 54, 350, 52});
    help->setText(QStringLiteral("JIka tidak ada didalam list, bisa di ketik sendiri, kode perintah biasanya ada didalam "
                                 "manual book cash drawer"));
    help->setWordWrap(true);
    auto* fire_button = named_child<QPushButton>(this, "Button3", {100, 110, 160, 36});
    fire_button->setText(QStringLiteral("TES BUKA"));
    auto* ok = named_child<QPushButton>(this, "Button1", {380, 166, 116, 32});
    ok->setText(QStringLiteral("OK"));
    auto* cancel = named_child<QPushButton>(this, "Button2", {504, 166, 116, 32});
    cancel->setText(QStringLiteral("BATAL"));

    // The lists come first so that adding them does not replace the loaded texts.
    for (const std::string& port : DrawerTesterForm::port_list()) combo_box1_->addItem(QString::fromStdString(port));
    for (const char* preset : DrawerTesterForm::kCommandPresets) combo_box2_->addItem(QString::fromLatin1(preset));
    // The first item added to an empty combo box becomes the current one. Index -1 drops that
    // choice, so the text shown next comes from form_ and not from the top of the list.
    combo_box1_->setCurrentIndex(-1);
    combo_box2_->setCurrentIndex(-1);
    form_.load();
    // setEditText() also takes a text that is not in the list, so a port or command typed by hand
    // earlier can be shown again.
    combo_box1_->setEditText(QString::fromStdString(form_.port));
    combo_box2_->setEditText(QString::fromStdString(form_.command));
    label4_->setText(QString::fromLatin1(DrawerTesterForm::kNoHint));

    // Connected only after the loaded port is in the box, so loading does not replace kNoHint.
    // From then on both typing and picking from the list change the hint.
    connect(combo_box1_, &QComboBox::editTextChanged, this, [this](const QString& port) {
        label4_->setText(QString::fromStdString(DrawerTesterForm::hint_for(port.toStdString())));
    });
    connect(fire_button, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { fire(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DrawerTesterDialog::form_from_boxes() {
    form_.port = combo_box1_->currentText().toStdString();
    form_.command = combo_box2_->currentText().toStdString();
}

void DrawerTesterDialog::fire() {
    form_from_boxes();
    form_.fire();
}

void DrawerTesterDialog::confirm() {
    form_from_boxes();
    // settings_form is a reference, so what form_.confirm() changes in it is changed in the
    // settings dialog's own form.
    DrawerSettingsForm& settings_form = settings_dialog_.form_from_controls();
    form_.confirm(settings_form, [this](const std::string& text) {
        // The settings dialog's controls show what its save did before the message.
        settings_dialog_.show_form();
        context_.messages->information(this, QString::fromStdString(text));
    });
    // Reached only when form_.confirm() returns. If it throws, neither dialog is closed by the
    // lines below and the user can correct the entry.
    settings_dialog_.show_form();
    settings_dialog_.reject();
    accept();
}

}  // namespace nt
