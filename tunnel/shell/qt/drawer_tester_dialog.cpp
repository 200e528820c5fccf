#include "tunnel/shell/qt/drawer_tester_dialog.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "tunnel/shell/qt/drawer_settings_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"
#include "tunnel/devices/cash_drawer.h"
#include "tunnel/shell/settings_files.h"
#include "tunnel/shell/station_settings.h"

namespace nt {
namespace {

const char* const kCommandPresets[] = {"27,112,0,48,251",  "27,112,0,50,250", "27,112,1,49,251",  "27,112,1,50,250",
                                       "27,112,48,55,121", "27,112,0,50,250", "27,112,0,25,250",  "27,112,32,55,255",
                                       "27,112,32,25",     "27,120,1",        "27,7,11,55,7"};

}  // namespace

QString DrawerTesterDialog::hint_for(const QString& port) {
    if (port == QLatin1String("DEFAULT"))
        return QStringLiteral(
            "Gunakan ini untuk spool ke default printer, akan terhubung ke settingan default printer di control panel");
    if (port == QLatin1String("Def TMU")) return QStringLiteral("Lebih compatible utk epson TMU menggunakan koneksi USB");
    return QStringLiteral("Untuk koneksi Menggunakan LPT atau COM, dan bukan untuk koneksi ke USB");
}

DrawerTesterDialog::DrawerTesterDialog(ShellContext& context, DrawerSettingsDialog& settings_dialog,
                                       std::function<std::string()> current_printer, QWidget* parent)
    : QDialog(parent), context_(context), settings_dialog_(settings_dialog), current_printer_(std::move(current_printer)) {
    setObjectName(QStringLiteral("f_buka_laci2"));
    setWindowTitle(QStringLiteral("Tes Buka Laci Kasir"));
    setFixedSize(636, 213);
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - QPoint(318, 106));

    named_child<QLabel>(this, "Label1", {16, 20, 80, 24})->setText(QStringLiteral("Port"));
    combo_box1_ = named_child<QComboBox>(this, "ComboBox1", {100, 18, 160, 26});
    combo_box1_->setEditable(true);
    label4_ = named_child<QLabel>(this, "Label4", {272, 14, 350, 36});
    label4_->setText(QStringLiteral("..."));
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
    combo_box1_->addItem(QStringLiteral("DEFAULT"));
    combo_box1_->addItem(QStringLiteral("Def TMU"));
    for (int i = 1; i <= 40; ++i) combo_box1_->addItem(QStringLiteral("LPT%1").arg(i));
    for (int i = 1; i <= 60; ++i) combo_box1_->addItem(QStringLiteral("COM%1").arg(i));
    for (const char* preset : kCommandPresets) combo_box2_->addItem(QString::fromLatin1(preset));
    combo_box1_->setCurrentIndex(-1);
    combo_box2_->setCurrentIndex(-1);
    combo_box1_->setEditText(QString());
    combo_box2_->setEditText(QString());

    const std::string path = settings_path(context_.settings_dir, kDrawerCommandFile);
    if (auto lines = read_settings_lines(path)) {
        combo_box1_->setEditText(QString::fromStdString(settings_line(*lines, 2)));
        combo_box2_->setEditText(QString::fromStdString(settings_line(*lines, 3)));
    } else {
        write_drawer_command_settings(context_.settings_dir, true, std::string(kDrawerPortPrinter), kDefaultDrawerCommand);
    }

    connect(combo_box1_, &QComboBox::editTextChanged, this, [this](const QString& port) { label4_->setText(hint_for(port)); });
    connect(fire_button, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { fire(); }); });
    connect(ok, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { confirm(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DrawerTesterDialog::fire() {
    DeviceSettings& s = *context_.settings;
    s.drawer_command = combo_box2_->currentText().toStdString();
    s.drawer_command_port = combo_box1_->currentText().toStdString();
    context_.devices->open_cash_drawer(s, current_printer_());
}

void DrawerTesterDialog::confirm() {
    const std::string port = combo_box1_->currentText().toStdString();
    const std::string command = combo_box2_->currentText().toStdString();
    write_drawer_command_settings(context_.settings_dir, true, port, command);
    settings_dialog_.clear_drawer_program();
    settings_dialog_.save(DrawerSettingsDialog::SaveFrom::Tester);
    DeviceSettings& s = *context_.settings;
    s.drawer_command_enabled = true;
    s.drawer_command_port = port;
    s.drawer_command = command;
    context_.messages->information(this, QStringLiteral("Data telah disimpan"));
    settings_dialog_.reject();
    accept();
}

}  // namespace nt
