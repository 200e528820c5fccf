/*
 * Lays out the drawer and pole display settings and keeps the controls in step with a form object
 * that holds the values and the rules. User actions mostly take one path: with_form copies the
 * controls into the form, runs the form's action and shows the result. The enabled states flow
 * only from form to controls. The constructor goes the other way round, loading the form first and
 * then filling the controls.
 */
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

#include "tunnel/shell/qt/drawer_tester_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"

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

// All controls must exist before show_form at the end, which writes to them without null checks.
// The printer callback is only kept here, for the tester dialog.
DrawerSettingsDialog::DrawerSettingsDialog(ShellContext& context, std::function<std::string()> current_printer,
                                           QWidget* parent)
    : QDialog(parent), context_(context), current_printer_(std::move(current_printer)), form_(context) {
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
    for (int i = 0; i < static_cast<int>(DrawerSettingsForm::kPortOptions.size()); ++i) {
        const char* text = DrawerSettingsForm::kPortOptions[static_cast<size_t>(i)];
        // The button's text doubles as the port value: selected_port reads it back and show_form
        // compares it with the form's port, so changing the text changes what is stored.
        auto* option = new QRadioButton(QString::fromLatin1(text), radio_group1_);
        option->setObjectName(QStringLiteral("RadioGroup1_%1").arg(QLatin1String(text)));
        // Four options to a row: option 5 lands in row 1, column 1, counted from zero.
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
    for (const char* name : DrawerSettingsForm::kPoleTemplates) combo_box2_->addItem(QString::fromLatin1(name));
    // Qt selects the first item added to an empty combo box. This clears it, so that no template
    // appears chosen before the form says so.
    combo_box2_->setCurrentIndex(-1);
    label(pole, "Label4", QStringLiteral("Tipe Pole Display (Panjang Karakter)"), {16, 116, 240, 24});
    edit1_ = named_child<QLineEdit>(pole, "Edit1", {260, 114, 80, 26});
    // Lets eventFilter see each key before the field does.
    edit1_->installEventFilter(this);

    button1_ = button(this, "Button1", QStringLiteral("Simpan Pengaturan"), {376, 378, 140, 32});
    button1_->setEnabled(false);
    auto* leave = button(this, "Button2", QStringLiteral("Keluar"), {524, 378, 108, 32});

    connect(button1_, &QPushButton::clicked, this,
            [this] { run_guarded(*context_.messages, this, [this] { save(SaveFrom::OwnButton); }); });
    connect(leave, &QPushButton::clicked, this, &QDialog::reject);
    connect(test, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { test_opener(); }); });
    connect(advance, &QPushButton::clicked, this, [this] { run_guarded(*context_.messages, this, [this] { open_tester(); }); });
    // buttonClicked, like clicked on the check boxes below, comes from the user and not from
    // setChecked. show_form can therefore set the controls without starting another form action.
    connect(ports_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* option) {
        with_form([&] { form_.choose_port(option->text().toStdString()); });
    });
    connect(check_box1_, &QCheckBox::clicked, this,
            [this](bool on) { with_form([&] { form_.switch_drawer_program(on); }); });
    connect(check_box2_, &QCheckBox::clicked, this,
            [this](bool on) { with_form([&] { form_.switch_pole_display(on); }); });

    for (const std::string& port : DrawerSettingsForm::pole_ports()) combo_box1_->addItem(QString::fromStdString(port));
    combo_box1_->setCurrentIndex(-1);
    // Not run through with_form, which would first copy the still empty controls into the form.
    // After show_form the controls hold the loaded values, so later copies lose nothing.
    form_.load();
    show_form();
}

template <class Action>
void DrawerSettingsDialog::with_form(Action&& action) {
    // The copy must come first, or the action would work on old values and show_form would then
    // wipe out what the user typed. If the action throws, show_form is skipped and the controls
    // stay as they were.
    form_from_controls();
    action();
    show_form();
}

DrawerSettingsForm& DrawerSettingsDialog::form_from_controls() {
    // Only values are copied. Flags such as save_enabled belong to the form, and the controls
    // never feed them back.
    form_.drawer_program = check_box1_->isChecked();
    form_.drawer_port = selected_port();
    form_.pole_display = check_box2_->isChecked();
    form_.pole_port = combo_box1_->currentText().toStdString();
    form_.pole_template = combo_box2_->currentText().toStdString();
    form_.pole_length = edit1_->text().toStdString();
    return form_;
}

void DrawerSettingsDialog::show_form() {
    check_box1_->setChecked(form_.drawer_program);
    // An exclusive group does not let its checked button be unchecked. Lifting that for the loop
    // allows no option to be checked when the form's port is empty or matches none; it is restored
    // afterwards so that clicks select one at a time.
    ports_->setExclusive(false);
    for (QAbstractButton* option : ports_->buttons()) {
        option->setChecked(option->text().toStdString() == form_.drawer_port);
        option->setEnabled(form_.port_options_enabled);
    }
    ports_->setExclusive(true);
    check_box2_->setChecked(form_.pole_display);
    combo_box1_->setEnabled(form_.pole_port_enabled);
    label2_->setEnabled(form_.pole_port_enabled);
    combo_box1_->setEditText(QString::fromStdString(form_.pole_port));
    combo_box2_->setEditText(QString::fromStdString(form_.pole_template));
    // setText moves the cursor to the end and drops the undo history, so an unchanged text is left
    // alone.
    if (edit1_->text().toStdString() != form_.pole_length) edit1_->setText(QString::fromStdString(form_.pole_length));
    button1_->setEnabled(form_.save_enabled);
}

void DrawerSettingsDialog::showEvent(QShowEvent* event) {
    // The form acts before the base class handles the event. Qt also sends show events when a
    // minimised window is restored; going through with_form keeps what was typed by then.
    with_form([this] { form_.show(); });
    QDialog::showEvent(event);
}

std::string DrawerSettingsDialog::selected_port() const {
    QAbstractButton* option = ports_->checkedButton();
    // Empty when no option is checked, a state the form receives as an empty drawer_port.
    return option ? option->text().toStdString() : std::string();
}

bool DrawerSettingsDialog::save(SaveFrom from) {
    bool saved = false;
    // The form reports through the callback, so it needs no widgets of its own. The result is
    // carried out of the action by reference, and show_form has already run when the caller gets
    // it.
    with_form([&] {
        saved = form_.save(from, [this](const std::string& text) {
            context_.messages->information(this, QString::fromStdString(text));
        });
    });
    return saved;
}

void DrawerSettingsDialog::test_opener() {
    // Through with_form, so the form has the values on screen at the time of the test, saved or
    // not.
    with_form([this] { form_.test_opener(); });
}

void DrawerSettingsDialog::open_tester() {
    DrawerTesterDialog tester(context_, *this, current_printer_, this);
    // exec blocks until the tester closes, so the tester can live on the stack and hold references
    // to this dialog.
    tester.exec();
}

bool DrawerSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit1_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Backspace and both Enter keys are given fixed characters, so the form's rule does not
        // depend on the text the platform supplies. Keys without text, such as the arrows, reach
        // the rule as an empty string.
        std::string typed = key->text().toStdString();
        if (key->key() == Qt::Key_Backspace) typed = "\b";
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) typed = "\r";
        // Returning true consumes the event, so a refused key never reaches the field.
        if (!DrawerSettingsForm::length_key_allowed(typed)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace nt
