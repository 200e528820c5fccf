#include "tunnel/shell/qt/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <stdexcept>

#include "tunnel/devices/spooler_words.h"
#include "tunnel/devices/logo_file.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/receipt/template_names.h"
#include "tunnel/shell/qt/drawer_settings_dialog.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"
#include "tunnel/shell/rollback_prompt.h"

namespace nt {
namespace {

constexpr int kDesignedWidth = 708;
constexpr int kDesignedHeight = 554;
constexpr int kDefaultTemplateIndex = 20;  // "FAKTUR"

// "Lucida Console" where the system has it, else the system's fixed font.
QFont receipt_font() {
    QFont font(QStringLiteral("Lucida Console"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(12);
    }
    return font;
}

// A small receipt with a tear edge (the program has no picture file of its
// own), marked in the corner with the connection panel's colour.
QIcon station_icon(unsigned colour, std::optional<unsigned> fault_colour) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawRect(7, 3, 18, 26);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    for (int y = 9; y <= 21; y += 4) p.drawLine(10, y, 22, y);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(QRgb(colour)));
    p.drawEllipse(18, 18, 13, 13);
    if (fault_colour) {
        p.setBrush(QColor(QRgb(*fault_colour)));
        p.drawEllipse(1, 1, 13, 13);
    }
    return QIcon(pixmap);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* b = named_child<QPushButton>(parent, name);
    b->setText(caption);
    b->setGeometry(geometry);
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QPoint at) {
    auto* l = named_child<QLabel>(parent, name);
    l->setText(caption);
    l->move(at);
    l->adjustSize();
    return l;
}

}  // namespace

template <class Handler>
void MainWindow::guarded(Handler&& handler) {
    run_guarded(*context_.messages, this, std::forward<Handler>(handler));
}

MainWindow::MainWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent), context_(context), actions_(context), sound_(QString::fromStdString(context.app_dir)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Norvane Retail Printer Tunnel"));
    resize(kDesignedWidth, kDesignedHeight);
    build_controls();
    build_tray();
    timer4_ = new QTimer(this);
    timer4_->setObjectName(QStringLiteral("Timer4"));
    timer4_->setInterval(RollbackPrompt::kReopenDelay);
    connect(timer4_, &QTimer::timeout, this, [this] {
        guarded([this] {
            if (rollback_dialog_) rollback_dialog_->reopen();
            else timer4_->stop();
        });
    });
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kDesignedWidth / 2, kDesignedHeight / 2));
    }
}

MainWindow::~MainWindow() = default;

void MainWindow::build_controls() {
    memo1_ = named_child<QPlainTextEdit>(this, "Memo1");
    memo1_->setGeometry(8, 8, 688, 440);
    memo1_->setReadOnly(true);
    memo1_->setFont(receipt_font());
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo1_->hide();
    anchored_.push_back({memo1_, memo1_->geometry(), false, false, true});

    memo_string_ = named_child<QPlainTextEdit>(this, "MemoString");
    memo_string_->setGeometry(48, 168, 590, 80);
    memo_string_->hide();

    panelkode_ = named_child<QFrame>(this, "panelkode");
    panelkode_->setGeometry(128, 120, 256, 144);
    panelkode_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panelkode_->setLineWidth(3);
    auto* layout = new QVBoxLayout(panelkode_);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    auto* title = named_child<QLabel>(panelkode_, "panelkodeTitle");
    title->setText(QStringLiteral("KODE OTORISASI"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(pixel_font(QStringLiteral("Tahoma"), 13, true));
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral("background-color: white;"));
    title->setFixedHeight(22);
    kode_oto_ = named_child<QLineEdit>(panelkode_, "kode_oto");
    kode_oto_->setReadOnly(true);
    kode_oto_->setAlignment(Qt::AlignCenter);
    kode_oto_->setFont(pixel_font(QStringLiteral("Tahoma"), 48, true));
    kode_oto_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* copy = named_child<QPushButton>(panelkode_, "Button2");
    copy->setText(QStringLiteral("COPY"));
    layout->addWidget(title);
    layout->addWidget(kode_oto_, 1);
    layout->addWidget(copy);
    connect(copy, &QPushButton::clicked, this, [this] { copyCode(); });
    panelkode_->hide();

    pkoneksi_ = named_child<QFrame>(this, "pkoneksi");
    pkoneksi_->setGeometry(8, 449, 24, 24);
    pkoneksi_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pkoneksi_->setAutoFillBackground(true);
    set_panel_colour(pkoneksi_, QColor(255, 0, 0));
    anchored_.push_back({pkoneksi_, pkoneksi_->geometry(), false, true, false});

    bkoneksi_ = button(this, "bkoneksi", QStringLiteral("Connect"), {31, 449, 75, 25});
    connect(bkoneksi_, &QPushButton::clicked, this, [this] {
        guarded([this] {
            if (hooks_.start_link) hooks_.start_link();
        });
    });
    anchored_.push_back({bkoneksi_, bkoneksi_->geometry(), false, true, false});

    connect(button(this, "Button5", QStringLiteral("Cash Drawer"), {110, 449, 101, 25}), &QPushButton::clicked, this,
            [this] { openDrawerSettings(); });
    connect(button(this, "Button7", QStringLiteral("Logo"), {213, 449, 75, 25}), &QPushButton::clicked, this,
            [this] { showLogoPanel(); });

    check_box1_ = named_child<QCheckBox>(this, "CheckBox1");
    check_box1_->setText(QStringLiteral("Suara Notifikasi"));
    check_box1_->setChecked(true);
    check_box1_->move(592, 449);
    check_box1_->adjustSize();
    connect(check_box1_, &QCheckBox::toggled, this, [this](bool on) {
        if (hooks_.sound_switched) hooks_.sound_switched(on);
    });

    edt_machine_ = named_child<QLabel>(this, "edtMachine");
    edt_machine_->setGeometry(407, 477, 289, 15);
    edt_machine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    anchored_.push_back({edt_machine_, edt_machine_->geometry(), true, true, false});

    label(this, "Label1", QStringLiteral("Kode Otorisasi"), {500, 504});
    edit1_ = named_child<QLineEdit>(this, "Edit1");
    edit1_->setGeometry(588, 496, 108, 27);
    edit1_->setReadOnly(true);
    edit1_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit1_->setFont(pixel_font(QStringLiteral("Tahoma"), 16, true));

    check_box2_ = named_child<QCheckBox>(this, "CheckBox2");
    check_box2_->setText(
        QStringLiteral("Auto Rollback Kertas Setelah Print selesai dan Setelah menekan keyboard ENTER"));
    check_box2_->setChecked(true);
    check_box2_->move(11, 512);
    check_box2_->adjustSize();

    label(this, "Label4", QStringLiteral("v3"), {12, 532});

    // Start-up problems (no machinetag, no logo) are written here, clear of the other controls.
    note_ = named_child<QLabel>(this, "startupNote");
    note_->setGeometry(294, 447, 294, 30);
    note_->setWordWrap(true);
    note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the first lines, the most urgent, stay in sight
    note_->setStyleSheet(QStringLiteral("color: rgb(180, 0, 0);"));
    QFont note_font = note_->font();
    note_font.setPixelSize(10);
    note_->setFont(note_font);
    note_->hide();

    combo_box1_ = named_child<QComboBox>(this, "ComboBox1");
    combo_box1_->move(11, 477);
    combo_box1_->hide();
    combo_box2_ = named_child<QComboBox>(this, "ComboBox2");
    combo_box2_->move(219, 477);
    for (std::string_view name : kTemplateNames)
        combo_box2_->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    combo_box2_->setCurrentIndex(kDefaultTemplateIndex);
    combo_box2_->hide();

    // The rows under the receipt view follow the window's bottom edge, those
    // on the right its right edge too, so a larger window never draws them
    // over the receipt.
    for (const char* name : {"Button5", "Button7", "CheckBox2", "Label4", "startupNote", "ComboBox1", "ComboBox2"}) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(name));
        anchored_.push_back({w, w->geometry(), false, true, false});
    }
    for (const char* name : {"CheckBox1", "Label1", "Edit1"}) {
        auto* w = findChild<QWidget*>(QString::fromLatin1(name));
        anchored_.push_back({w, w->geometry(), true, true, false});
    }

    panel1_ = named_child<QFrame>(this, "Panel1");
    panel1_->setGeometry(176, 280, 176, 168);
    panel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel1_->setAutoFillBackground(true);
    image1_ = named_child<QLabel>(panel1_, "Image1");
    image1_->setGeometry(25, 4, 126, 128);
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(button(panel1_, "Button8", QStringLiteral("load bmp"), {4, 138, 64, 26}), &QPushButton::clicked, this,
            [this] { loadLogo(); });
    auto* size_hint = label(panel1_, "Label3", QStringLiteral("128 x 128 px"), {0, 0});
    size_hint->setGeometry(70, 138, 64, 26);
    size_hint->setAlignment(Qt::AlignCenter);
    QFont small = size_hint->font();
    small.setPixelSize(10);
    size_hint->setFont(small);
    connect(button(panel1_, "Button9", QStringLiteral("OK"), {136, 138, 36, 26}), &QPushButton::clicked, this,
            [this] { hideLogoPanel(); });
    panel1_->hide();

    // Test controls the user never sees.
    auto hidden = [this](const char* name, const QString& caption, std::function<void()> action) {
        QPushButton* b = button(this, name, caption, {0, 0, 75, 25});
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, action] { guarded(action); });
    };
    auto render = [this] {
        if (hooks_.render_payload) hooks_.render_payload();
    };
    hidden("Button1", QStringLiteral("Print"), [this] { testPrint(); });
    hidden("Button3", QStringLiteral("Print"), render);
    hidden("Button10", QStringLiteral("tes"), render);
    hidden("Button11", QStringLiteral("Button11"), render);
    hidden("Button4", QStringLiteral("Print"), [this] {
        if (hooks_.sample_request) hooks_.sample_request();
    });
    hidden("Button6", QStringLiteral("Button6"), [] {});
}

void MainWindow::build_tray() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* show_form = popup_->addAction(QStringLiteral("Show Form"));
    show_form->setObjectName(QStringLiteral("MenuItem2"));
    QAction* close = popup_->addAction(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("MenuItem1"));
    connect(show_form, &QAction::triggered, this, [this] { restoreFromTray(); });
    connect(close, &QAction::triggered, this, [this] { closeFromTray(); });

    tray_ = new QSystemTrayIcon(this);
    tray_->setObjectName(QStringLiteral("TrayIcon1"));
    tray_->setContextMenu(popup_);
    show_glance();
    tray_->show();
}

void MainWindow::set_panel_colour(QFrame* panel, const QColor& colour) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

LinkState MainWindow::shown_link_state() const {
    return nt::shown_link_state(bkoneksi_->text().toStdString(), bkoneksi_->isEnabled());
}

void MainWindow::show_link_state(LinkState state) {
    const LinkStateLook look = link_state_look(state);
    bkoneksi_->setText(QString::fromLatin1(look.caption));
    bkoneksi_->setEnabled(look.button_enabled);
    set_panel_colour(pkoneksi_, QColor(QRgb(look.colour)));
    glance_.set_link_state(state);
    show_glance();
}

void MainWindow::show_spooler_notice(const SpoolerNotice& notice) {
    const bool boxed = glance_.take_spooler_notice(notice);
    show_notes();
    show_glance();
    if (!boxed) return;
    const QString text = QString::fromStdString(spooler_notice_text(notice));
    if (!notice.queue_stopped) {
        context_.messages->error(this, text);
        return;
    }
    const QString stopped = QString::fromStdString(notice.message);
    if (context_.messages->error_offering(this, stopped, QStringLiteral("Start the queue again")))
        guarded([&] { context_.devices->resume_queue(notice.printer); });
}

void MainWindow::show_link_trouble(const std::string& trouble) {
    link_trouble_ = QString::fromStdString(trouble);
    glance_.set_link_trouble(trouble);
    show_notes();
    show_glance();
}

// The tray icon, its tooltip and the window's icon: the same picture everywhere.
void MainWindow::show_glance() {
    const QIcon icon = station_icon(glance_.colour(), glance_.fault_colour());
    tray_->setIcon(icon);
    tray_->setToolTip(QString::fromStdString(glance_.tooltip()));
    setWindowIcon(icon);
}

void MainWindow::show_pairing_code(const std::string& code) {
    panelkode_->show();
    panelkode_->raise();
    kode_oto_->setText(QString::fromStdString(code));
    memo1_->hide();
}

void MainWindow::show_linked(const std::string& link_text) {
    memo1_->show();
    panelkode_->hide();
    edit1_->setText(QString::fromStdString(link_text));
}

void MainWindow::play_notification_sound() { sound_.play(); }

void MainWindow::show_error(const std::string& message) {
    context_.messages->error(this, QString::fromStdString(message));
}

// quit() would first ask the windows to close, which the main window refuses.
void MainWindow::end_program() { QCoreApplication::exit(0); }

void MainWindow::paper_rollback() {
    if (rollback_dialog_) rollback_dialog_->show_after_print();
}

QString MainWindow::station_id() const { return station_id_; }
void MainWindow::set_station_id(const QString& id) {
    station_id_ = id;
    show_station_id();
}

// Shown whole when it fits, else cut in the middle, where a cut loses the
// least: the prefix and the end still tell stations apart. The tooltip has it all.
void MainWindow::show_station_id() {
    edt_machine_->setText(edt_machine_->fontMetrics().elidedText(station_id_, Qt::ElideMiddle, edt_machine_->width()));
    edt_machine_->setToolTip(station_id_);
}

void MainWindow::set_printers(const std::vector<std::string>& printers) {
    combo_box1_->clear();
    for (const std::string& name : printers) combo_box1_->addItem(QString::fromStdString(name));
    combo_box1_->setCurrentIndex(printers.empty() ? -1 : 0);
}

std::vector<std::string> MainWindow::printer_names() const {
    std::vector<std::string> names;
    for (int i = 0; i < combo_box1_->count(); ++i) names.push_back(combo_box1_->itemText(i).toStdString());
    return names;
}

std::vector<std::string> MainWindow::template_names() const {
    std::vector<std::string> names;
    for (int i = 0; i < combo_box2_->count(); ++i) names.push_back(combo_box2_->itemText(i).toStdString());
    return names;
}

std::string MainWindow::current_printer() const { return combo_box1_->currentText().toStdString(); }

void MainWindow::show_job_selection(const std::string& template_name, const std::string& printer) {
    int t = combo_box2_->findText(QString::fromStdString(template_name), Qt::MatchExactly);
    combo_box2_->setCurrentIndex(t);
    if (t < 0) combo_box2_->setCurrentText(QString::fromStdString(template_name));
    if (printer.empty()) return;  // the printer of the previous job stays
    int p = combo_box1_->findText(QString::fromStdString(printer), Qt::MatchExactly);
    if (p >= 0) combo_box1_->setCurrentIndex(p);
}

void MainWindow::show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) {
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) text += QLatin1Char('\n');
        text += QString::fromStdString(code_page.to_utf8(lines[i]));
    }
    memo1_->setPlainText(text);
}

void MainWindow::clear_receipt() { memo1_->clear(); }

QString MainWindow::inbox() const { return memo_string_->toPlainText(); }
void MainWindow::set_inbox(const QString& text) { memo_string_->setPlainText(text); }
bool MainWindow::sound_enabled() const { return check_box1_->isChecked(); }
bool MainWindow::auto_rollback() const { return check_box2_->isChecked(); }

// The picture at `path`, read as the image library reads a logo: a file no
// logo can be is not read at all (LogoFileError says why).
static bool load_logo_picture(QPixmap& picture, const std::string& path) {
    const std::string bytes = read_logo_file(path);
    return picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
}

bool MainWindow::load_logo_preview() {
    QPixmap picture;
    bool loaded = false;
    try {
        loaded = load_logo_picture(picture, context_.settings->logo_path);
    } catch (const LogoFileError&) {
    }
    if (!loaded) {
        image1_->clear();
        return false;
    }
    image1_->setPixmap(picture);
    return true;
}

void MainWindow::add_note(const QString& note) {
    notes_.push_back(note);
    show_notes();
}

void MainWindow::show_sale_notices(const std::vector<std::string>& notices) {
    sale_notes_.clear();
    for (const std::string& notice : notices) sale_notes_.push_back(QString::fromStdString(notice));
    show_notes();
}

void MainWindow::set_logo_missing(bool missing) {
    logo_missing_ = missing;
    show_notes();
}

void MainWindow::show_notes() {
    QStringList lines = notes_ + sale_notes_;
    for (const auto& [printer, fault] : glance_.printer_faults()) lines.push_front(QString::fromStdString(fault));
    if (!link_trouble_.isEmpty()) lines.push_front(QString::fromStdString(link_trouble_text(link_trouble_.toStdString())));
    if (logo_missing_) lines.push_back(QStringLiteral("No logo picture yet: choose one under \"Logo\"."));
    note_->setText(lines.join(QLatin1Char('\n')));
    note_->setToolTip(note_->text());
    note_->setVisible(!lines.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Without a tray there would be no way back to a hidden window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) hide();
    else showMinimized();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    const int dx = event->size().width() - kDesignedWidth;
    const int dy = event->size().height() - kDesignedHeight;
    for (const Anchored& a : anchored_) {
        QRect r = a.designed;
        if (a.stretch) r.setSize(QSize(std::max(0, r.width() + dx), std::max(0, r.height() + dy)));
        if (a.right) r.moveLeft(r.left() + dx);
        if (a.bottom) r.moveTop(r.top() + dy);
        a.widget->setGeometry(r);
    }
    show_station_id();
    QWidget::resizeEvent(event);
}

void MainWindow::restoreFromTray() {
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
}

void MainWindow::closeFromTray() {
    guarded([this] {
        if (hooks_.before_exit) hooks_.before_exit();
    });
    end_program();
}

void MainWindow::testPrint() {
    guarded([this] { actions_.test_print(current_printer()); });
}

void MainWindow::copyCode() { QGuiApplication::clipboard()->setText(kode_oto_->text()); }

void MainWindow::openDrawerSettings() {
    guarded([this] {
        DrawerSettingsDialog dialog(context_, [this] { return current_printer(); }, this);
        dialog.exec();
    });
}

void MainWindow::showLogoPanel() {
    panel1_->show();
    panel1_->raise();
    memo1_->hide();
}

// Made when first needed and kept, so it opens where the last picture was
// chosen; a file dialog at start-up would cost a folder-watching thread,
// the MIME database and icons that most stations never use.
QFileDialog& MainWindow::picture_dialog() {
    if (!open_picture_dialog_) {
        open_picture_dialog_ = new QFileDialog(this);
        open_picture_dialog_->setObjectName(QStringLiteral("OpenPictureDialog1"));
        open_picture_dialog_->setNameFilter(QStringLiteral("BMP File (*.bmp)"));
        open_picture_dialog_->setFileMode(QFileDialog::ExistingFile);
    }
    return *open_picture_dialog_;
}

void MainWindow::loadLogo() {
    guarded([this] {
        QString file;
        if (logo_chooser_) {
            file = logo_chooser_();
        } else if (picture_dialog().exec() == QDialog::Accepted && !open_picture_dialog_->selectedFiles().isEmpty()) {
            file = open_picture_dialog_->selectedFiles().first();
        }
        if (file.isEmpty()) return;
        QPixmap picture;
        if (!load_logo_picture(picture, file.toStdString()))
            throw std::runtime_error("cannot load the picture " + file.toStdString());
        image1_->setPixmap(picture);
        set_logo_missing(false);
        actions_.take_logo(file.toStdString());
    });
}

void MainWindow::hideLogoPanel() {
    panel1_->hide();
    memo1_->show();
}

}  // namespace nt
