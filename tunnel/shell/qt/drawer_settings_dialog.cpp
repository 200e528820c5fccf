#include "tunnel/shell/qt/drawer_settings_dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "tunnel/receipt/layout.h"
#include "tunnel/shell/qt/drawer_tester_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"
#include "tunnel/shell/settings_files.h"
#include "tunnel/shell/station_settings.h"

namespace nt {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* l = named_child<QLabel>(parent, name, geometry);
    l->setText(text);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* b = named_child<QPushButton>(parent, name, geometry);
    b->setText(text);
    return b;
}

}  // namespace

const char* const DrawerSettingsDialog::kPortOptions[12] = {"ECOM1",  "ECOM2",  "ECOM3",  "ELPT1",
                                                            "ELPT2",  "ELPT3",  "EECOM1", "EECOM2",
                                                            "EECOM3", "RJ11",   "OPEN",   "TILLKICK"};

DrawerSettingsDialog::DrawerSettingsDialog(ShellContext& context, std::function<std::string()> current_printer,
                                           QWidget* parent)
    : QDialog(parent), context_(context), current_printer_(std::move(current_printer)) {
    setObjectName(QStringLiteral("f_atur_cash_drawer"));
    setWindowTitle(QStringLiteral("Pengaturan Cash Drawer dan Pole Display"));
    setFixedSize(640, 418);

    auto* drawer = named_child<QGroupBox>(this, "GroupBox2", {8, 8, 624, 204});
    drawer->setTitle(QStringLiteral("Pengaturan Cash Drawer (Laci Uang)"));
    check_box1_ = named_child<QCheckBox>(drawer, "CheckBox1", {16, 24, 400, 22});
    check_box1_->setText(QStringLiteral("Menggunakan Cash Drawer (Laci Uang)"));
    radio_group1_ = named_child<QGroupBox>(drawer, "RadioGroup1", {16, 50, 592, 108});
    radio_group1_->setTitle(QStringLiteral("Port yang digunakan"));
    auto* grid = new QGridLayout(radio_group1_);
    ports_ = new QButtonGroup(this);
    for (int i = 0; i < 12; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(kPortOptions[i]), radio_group1_);
        option->setObjectName(QStringLiteral("RadioGroup1_%1").arg(kPortOptions[i]));
        grid->addWidget(option, i / 4, i % 4);
        ports_->addButton(option, i);
    }
    label(drawer, "Label1", QStringLiteral("Execute File : "), {16, 170, 90, 24});
    auto* test = button(drawer, "Button3", QStringLiteral("Tes Open Drawer"), {110, 166, 140, 30});
    auto* advance = button(drawer, "Button4", QStringLiteral("Jika tidak bisa klik Advance Mode"), {260, 166, 250, 30});

    auto* pole = named_child<QGroupBox>(this, "GroupBox1", {8, 218, 624, 150});
    pole->setTitle(QStringLiteral("Pengaturan Pole Display"));
    check_box2_ = named_child<QCheckBox>(pole, "CheckBox2", {16, 24, 300, 22});
    check_box2_->setText(QStringLiteral("Menggunakan Pole Display"));
    label2_ = label(pole, "Label2", QStringLiteral("PORT"), {16, 56, 240, 24});
    combo_box1_ = named_child<QComboBox>(pole, "ComboBox1", {260, 54, 140, 26});
    combo_box1_->setEditable(true);
    label(pole, "Label3", QStringLiteral("Template"), {16, 86, 240, 24});
    combo_box2_ = named_child<QComboBox>(pole, "ComboBox2", {260, 84, 140, 26});
    combo_box2_->setEditable(true);
    combo_box2_->addItems({QStringLiteral("Template 1"), QStringLiteral("Template 2"), QStringLiteral("Template 3")});
    combo_box2_->setCurrentIndex(-1);
    label(pole, "Label4", QStringLiteral("Tipe Pole Display (Panjang Karakter)"), {16, 116, 240, 24});
    edit1_ = named_child<QLineEdit>(pole, "Edit1", {260, 114, 80, 26});
    edit1_->installEventFilter(this);

    button1_ = button(this, "Button1", QStringLiteral("Simpan Pengaturan"), {376, 378, 140, 32});
    button1_->setEnabled(false);
    auto* leave = button(this, "Button2", QStringLiteral("Keluar"), {524, 378, 108, 32});

    connect(button1_, &QPushButton::clicked, this,
            [this] { run_guarded(*context_.messages, this, [this] { save(SaveFrom::OwnButton); }); });
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { test_opener(); }); });
    connect(advance, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { open_tester(); }); });
    connect(ports_, &QButtonGroup::buttonClicked, this, [this] { button1_->setEnabled(true); });
    connect(check_box1_, &QCheckBox::clicked, this, [this] {
        button1_->setEnabled(true);
        port_options_follow_check_box();
    });
    connect(check_box2_, &QCheckBox::clicked, this, [this] { pole_port_follows_check_box(); });

    load();
}

void DrawerSettingsDialog::load() {
    // The command kick settings are read again, so a hand-edited file counts from now on.
    DeviceSettings& s = *context_.settings;
    auto command = read_settings_lines(settings_path(context_.settings_dir, kDrawerCommandFile));
    std::optional<bool> command_enabled;
    if (command) {
        command_enabled = parse_settings_bool(settings_line(*command, 1));
        if (command_enabled) {
            s.drawer_command_enabled = *command_enabled;
            s.drawer_command_port = settings_line(*command, 2);
            s.drawer_command = settings_line(*command, 3);
        }
    }
    if (!command_enabled) s.drawer_command_enabled = false;

    combo_box1_->clear();
    for (int i = 1; i <= 100; ++i) combo_box1_->addItem(QStringLiteral("COM%1").arg(i));
    combo_box1_->setCurrentIndex(-1);

    if (auto lines = read_settings_lines(settings_path(context_.settings_dir, kDrawerSettingsFile))) {
        if (auto on = parse_settings_bool(settings_line(*lines, 1))) check_box1_->setChecked(*on);
        select_port(settings_line(*lines, 2));
        button1_->setEnabled(true);  // the port option's click rule
        if (auto on = parse_settings_bool(settings_line(*lines, 3))) check_box2_->setChecked(*on);
        pole_port_follows_check_box();
        combo_box1_->setEditText(QString::fromStdString(settings_line(*lines, 4)));
        combo_box2_->setEditText(QString::fromStdString(settings_line(*lines, 5)));
        edit1_->setText(QString::fromStdString(settings_line(*lines, 6)));
    }
    port_options_follow_check_box();
    if (bersihkan_angka(edit1_->text().toStdString(), context_.regional) == "0") edit1_->setText(QStringLiteral("20"));
}

void DrawerSettingsDialog::showEvent(QShowEvent* event) {
    combo_box2_->setEditText(QString::fromStdString(context_.settings->pole_display_template));
    QDialog::showEvent(event);
}

void DrawerSettingsDialog::select_port(const std::string& text) {
    ports_->setExclusive(false);
    for (QAbstractButton* option : ports_->buttons()) option->setChecked(option->text().toStdString() == text);
    ports_->setExclusive(true);
}

std::string DrawerSettingsDialog::selected_port() const {
    QAbstractButton* option = ports_->checkedButton();
    return option ? option->text().toStdString() : std::string();
}

void DrawerSettingsDialog::port_options_follow_check_box() {
    for (QAbstractButton* option : ports_->buttons()) option->setEnabled(check_box1_->isChecked());
}

void DrawerSettingsDialog::pole_port_follows_check_box() {
    combo_box1_->setEnabled(check_box2_->isChecked());
    label2_->setEnabled(check_box2_->isChecked());
}

void DrawerSettingsDialog::clear_drawer_program() {
    check_box1_->setChecked(false);
    port_options_follow_check_box();
}

bool DrawerSettingsDialog::save(SaveFrom from) {
    const std::string port = selected_port();
    // An opener that is switched on must name its file; an empty line would
    // only show up later as a drawer that never opens.
    if (check_box1_->isChecked() && port.empty()) {
        context_.messages->information(this, QStringLiteral("Pilih port cash drawer terlebih dahulu"));
        return false;
    }
    const std::string pole_port = combo_box1_->currentText().toStdString();
    const std::string pole_template = combo_box2_->currentText().toStdString();
    const std::string length = edit1_->text().toStdString();
    write_drawer_settings(context_.settings_dir, check_box1_->isChecked(), port, check_box2_->isChecked(), pole_port,
                          pole_template, length);
    DeviceSettings& s = *context_.settings;
    if (from == SaveFrom::OwnButton) {
        context_.messages->information(this, QStringLiteral("Pengaturan Telah Disimpan"));
        s.drawer_command_enabled = false;
        write_drawer_command_settings(context_.settings_dir, false, "", "");
    }
    button1_->setEnabled(false);
    s.drawer_program_enabled = check_box1_->isChecked();
    s.pole_display_enabled = check_box2_->isChecked();
    s.drawer_program_port = port;
    s.pole_display_port = pole_port;
    s.pole_display_template = pole_template;
    s.pole_display_length = bersihkan_angka(length, context_.regional);
    return true;
}

void DrawerSettingsDialog::test_opener() {
    const std::string port = selected_port();
    if (!port.empty()) {
        try {
            context_.devices->run_drawer_program(port);
        } catch (...) {
            // A missing opener is no error here: the test simply does nothing.
        }
    }
    button1_->setEnabled(true);
}

void DrawerSettingsDialog::open_tester() {
    DrawerTesterDialog tester(context_, *this, current_printer_, this);
    tester.exec();
}

bool DrawerSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool allowed = text.isEmpty() || (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) ||
                             key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!allowed) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nt
