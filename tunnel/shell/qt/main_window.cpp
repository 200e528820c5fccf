/*
 * Puts the state kept by a MainScreen onto Qt widgets, and turns clicks, tray choices and calls
 * from the rest of the program into changes of that state. Most entry points call a method of
 * screen_, get back a set of change flags and pass it to show_changes, which repaints the flagged
 * parts from the model. The widgets come from a table of specs and are found again by id, so
 * build_controls must run before any lookup, and build_tray before the glance is painted. Work
 * beyond the window goes out through hooks_, actions_ and context_; a hook may be empty and is
 * tested before use.
 */
#include "tunnel/shell/qt/main_window.h"

#include <QAction>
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
#include <QTreeWidget>
#include <optional>
#include <stdexcept>

#include "tunnel/devices/local_time_text.h"
#include "tunnel/devices/logo_file.h"
#include "tunnel/receipt/codepage.h"
#include "tunnel/shell/qt/drawer_settings_dialog.h"
#include "tunnel/shell/qt/rollback_dialog.h"
#include "tunnel/shell/qt/user_messages.h"
#include "tunnel/shell/qt/widget_helpers.h"
#include "tunnel/shell/rollback_prompt.h"

namespace nt {
namespace {

// A designed font; a fixed-pitch face the system lacks becomes its fixed font.
QFont designed_font(ControlFont which, const QFont& message) {
    const FontSpec spec = font_spec(which);
    // The message font keeps the size it came with; every other choice gets its height in pixels
    // from the spec.
    if (which == ControlFont::Message) return message;
    QFont font = spec.face ? pixel_font(QString::fromLatin1(spec.face), spec.pixels, spec.bold) : message;
    font.setPixelSize(spec.pixels);
    if (!spec.fixed_pitch) return font;
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // QFontInfo tells what the system really matched. The font object itself would only repeat the
    // fixed pitch asked for two lines above, and receipt columns would drift apart in a
    // proportional substitute.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The system font brings its own size, so the designed one has to be set again.
        font.setPixelSize(spec.pixels);
    }
    return font;
}

// Left leaves the switch and shares the last return, which also gives a defined result for a value
// outside the enum. Right and left text is centred vertically as well.
Qt::Alignment alignment(TextAlign align) {
    switch (align) {
        case TextAlign::Centre: return Qt::AlignCenter;
        case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case TextAlign::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QRect qrect(const Rect& r) { return {r.left, r.top, r.width, r.height}; }

// The Window colour shows because build_controls turns on autoFillBackground for each panel; on a
// widget without it the change would stay invisible.
void set_panel_colour(QWidget* panel, const QColor& colour) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, colour);
    panel->setPalette(palette);
}

// A small receipt with a tear edge (the program has no picture file of its
// own), marked in the corner with the connection panel's colour.
QIcon station_icon(unsigned colour, std::optional<unsigned> fault_colour) {
    QPixmap pixmap(32, 32);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawRect(7, 3, 18, 26);
    p.setPen(QPen(QColor(0, 160, 0), 2));
    // Four lines of print, at y = 9, 13, 17 and 21, inside the paper that spans 3 to 29.
    for (int y = 9; y <= 21; y += 4) p.drawLine(10, y, 22, y);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    // QColor(QRgb) reads red, green and blue from the low 24 bits and ignores the alpha byte, so a
    // plain 0xRRGGBB value comes out opaque.
    p.setBrush(QColor(QRgb(colour)));
    p.drawEllipse(18, 18, 13, 13);
    // The fault disc sits in the upper left, from 1 to 14, and the link disc in the lower right,
    // from 18 to 31, so both can be seen at once.
    if (fault_colour) {
        p.setBrush(QColor(QRgb(*fault_colour)));
        p.drawEllipse(1, 1, 13, 13);
    }
    return QIcon(pixmap);
}

}  // namespace

// Passes the handler to run_guarded with the message service and this window. The template's body
// is in this source file, so only code here can instantiate it.
template <class Handler>
void MainWindow::guarded(Handler&& handler) {
    run_guarded(*context_.messages, this, std::forward<Handler>(handler));
}

// context is kept by reference here and given to actions_ too, so it must outlive the window.
MainWindow::MainWindow(ShellContext& context, QWidget* parent)
    : QWidget(parent), context_(context), actions_(context), sound_(QString::fromStdString(context.app_dir)) {
    setObjectName(QStringLiteral("Form1"));
    // Passed with its length, so the title text needs no terminating zero.
    setWindowTitle(QString::fromLatin1(kMainWindowTitleText.data(), static_cast<int>(kMainWindowTitleText.size())));
    resize(kMainWindowDesigned.width, kMainWindowDesigned.height);
    const Size least = main_window_minimum_size(96);
    setMinimumSize(least.width, least.height);
    build_controls();
    build_tray();
    // The timer is set up but not started here; reopen_timer() hands it out. A tick that finds no
    // rollback dialog stops it, so it does not go on firing for nothing.
    timer4_ = new QTimer(this);
    timer4_->setObjectName(QStringLiteral("Timer4"));
    timer4_->setInterval(RollbackPrompt::kReopenDelay);
    connect(timer4_, &QTimer::timeout, this, [this] {
        guarded([this] {
            if (rollback_dialog_) rollback_dialog_->reopen();
            else timer4_->stop();
        });
    });
    // With no screen the window stays where the platform puts it. Otherwise it is centred by its
    // designed size: for an 800 by 600 window in a free area of 1920 by 1040 at the origin, the
    // centre is (959, 519) and the corner goes to (559, 219).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kMainWindowDesigned.width / 2, kMainWindowDesigned.height / 2));
    }
}

// Timer, menu, tray icon and file dialog have this window as parent, so Qt deletes them with it.
// rollback_dialog_ is a borrowed pointer that is not deleted here.
MainWindow::~MainWindow() = default;

// Gives null for an id that is not in the table or not built yet. Most callers use the result
// unchecked, so an id they name must keep its row in main_window_controls().
QWidget* MainWindow::widget(MainControlId id) const {
    for (const Control& c : controls_)
        if (c.spec->id == id) return c.widget;
    return nullptr;
}

void MainWindow::build_controls() {
    for (const ControlSpec& c : main_window_controls()) {
        // Zero stands for the window itself. Any other parent is looked up among the controls
        // built so far, so its row must come before those of its children, or the lookup gives
        // null.
        QWidget* parent = c.parent == 0 ? this : widget(c.parent);
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* w = nullptr;
        // Each case must set w, which is used unchecked after the switch; a new ControlKind
        // therefore needs its own case.
        switch (c.kind) {
            case ControlKind::Panel: {
                auto* frame = named_child<QFrame>(parent, c.name);
                frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
                frame->setAutoFillBackground(true);
                w = frame;
                break;
            }
            case ControlKind::Button: {
                auto* b = named_child<QPushButton>(parent, c.name);
                b->setText(caption);
                w = b;
                break;
            }
            case ControlKind::CheckBox: {
                auto* b = named_child<QCheckBox>(parent, c.name);
                b->setText(caption);
                w = b;
                break;
            }
            case ControlKind::Label:
            case ControlKind::Picture: {
                auto* l = named_child<QLabel>(parent, c.name);
                l->setText(caption);
                // Labels show text that arrives at run time. As plain text a "<" in it appears as
                // typed, where Qt might otherwise take the text for markup.
                l->setTextFormat(Qt::PlainText);
                l->setAlignment(c.kind == ControlKind::Picture ? Qt::AlignLeft | Qt::AlignTop : alignment(c.align));
                w = l;
                break;
            }
            case ControlKind::Edit: {
                auto* e = named_child<QLineEdit>(parent, c.name);
                // These fields only display; their text comes from show_changes, though the user
                // can still select and copy it.
                e->setReadOnly(true);
                e->setAlignment(alignment(c.align));
                w = e;
                break;
            }
            case ControlKind::TextView: {
                auto* t = named_child<QPlainTextEdit>(parent, c.name);
                w = t;
                break;
            }
            case ControlKind::DropDown: w = named_child<QComboBox>(parent, c.name); break;
            case ControlKind::List: {
                auto* list = named_child<QTreeWidget>(parent, c.name);
                list->setRootIsDecorated(false);
                list->setUniformRowHeights(true);
                list->setSelectionMode(QAbstractItemView::SingleSelection);
                QStringList captions;
                // Headers and widths follow the order of receipt_columns(), and show_changes adds
                // each row's cells by position, so the cells must keep that same order.
                for (const auto& column : MainScreen::receipt_columns()) captions << QString::fromUtf8(column.caption);
                list->setHeaderLabels(captions);
                for (int i = 0; i < captions.size(); ++i)
                    list->setColumnWidth(i, MainScreen::receipt_columns()[static_cast<size_t>(i)].width);
                w = list;
                break;
            }
        }
        w->setFont(designed_font(c.font, font()));
        w->setVisible(c.visible);
        // Keeps the address of the table row, not a copy: the table must stay in place as long as
        // the window lives, since every resize reads it again.
        controls_.push_back({w, &c});
    }
    // The cast relies on the table giving this id the TextView kind. With another kind it would
    // yield null and the next line would crash; the same goes for the other casts by id.
    memo1_ = qobject_cast<QPlainTextEdit*>(widget(kMemo1));
    memo1_->setReadOnly(true);
    // Each receipt line stays on one row, so its columns line up as on paper even when the view is
    // narrow.
    memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_string_ = qobject_cast<QPlainTextEdit*>(widget(kMemoString));
    image1_ = qobject_cast<QLabel*>(widget(kImage1));
    qobject_cast<QFrame*>(widget(kPanelKode))->setLineWidth(3);
    auto* title = widget(kPanelKodeTitle);
    title->setAutoFillBackground(true);
    title->setStyleSheet(QStringLiteral("background-color: white;"));
    auto* note = qobject_cast<QLabel*>(widget(kStartupNote));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the first lines, the most urgent, stay in sight
    note->setStyleSheet(QStringLiteral("color: rgb(180, 0, 0);"));
    // The entries keep the order of MainScreen::templates(), because show_changes selects one by
    // the number from template_index().
    auto* templates = qobject_cast<QComboBox*>(widget(kComboBox2));
    for (const std::string& name : MainScreen::templates()) templates->addItem(QString::fromStdString(name));

    // Works for whatever derives from QAbstractButton. The signal's checked argument is dropped,
    // and the connection ends with the window.
    const auto on_click = [this](MainControlId id, std::function<void()> action) {
        connect(qobject_cast<QAbstractButton*>(widget(id)), &QAbstractButton::clicked, this, std::move(action));
    };
    // Captures which hook to call, not the hook itself. hooks_ is read at each click, so a hook
    // set through hooks() after construction works from the next click on, and a click on an empty
    // one does nothing.
    const auto hook = [this](std::function<void()> WindowHooks::*which) {
        return [this, which] {
            guarded([this, which] {
                if (hooks_.*which) (hooks_.*which)();
            });
        };
    };
    on_click(kBkoneksi, hook(&WindowHooks::start_link));
    on_click(kButton2, [this] { copyCode(); });
    on_click(kButton5, [this] { openDrawerSettings(); });
    on_click(kButton7, [this] { showLogoPanel(); });
    on_click(kButton8, [this] { loadLogo(); });
    on_click(kButton9, [this] { hideLogoPanel(); });
    on_click(kButton1, [this] { testPrint(); });
    for (MainControlId id : {kButton3, kButton10, kButton11}) on_click(id, hook(&WindowHooks::render_payload));
    // The station identity is copied from its own menu, a right click on it.
    QWidget* id_label = widget(kEdtMachine);
    auto* copy_id = new QAction(QString::fromUtf8(station_id_menu_entry().caption), id_label);
    copy_id->setObjectName(QString::fromLatin1(station_id_menu_entry().name));
    // With ActionsContextMenu, Qt builds the right-click menu from the label's own actions, so
    // adding the action here is all it takes.
    id_label->addAction(copy_id);
    id_label->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy_id, &QAction::triggered, this, [this] { copyStationId(); });
    on_click(kButton4, hook(&WindowHooks::sample_request));
    on_click(kButtonNota, [this] { showReceiptList(); });
    on_click(kButtonCetakUlang, [this] { reprintChosen(); });
    on_click(kButtonTutupNota, [this] { hideReceiptList(); });
    receipt_list_ = qobject_cast<QTreeWidget*>(widget(kListNota));
    qobject_cast<QLabel*>(widget(kLabelNota))->setWordWrap(true);
    connect(receipt_list_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> chosen = receipt_list_->selectedItems();
        // The model gets a row number, or -1 when nothing is selected. The repaint may set the
        // selection again, but with the list's signals blocked, so this handler is not entered a
        // second time.
        show_changes(screen_.choose_receipt(chosen.isEmpty() ? -1 : receipt_list_->indexOfTopLevelItem(chosen.first())));
    });
    connect(qobject_cast<QCheckBox*>(widget(kCheckBox1)), &QCheckBox::toggled, this, [this](bool on) {
        // The model is changed before the hook runs, so a hook that asks sound_enabled() sees the
        // new value.
        screen_.set_sound_enabled(on);
        if (hooks_.sound_switched) hooks_.sound_switched(on);
    });
    connect(qobject_cast<QCheckBox*>(widget(kCheckBox2)), &QCheckBox::toggled, this,
            [this](bool on) { screen_.set_auto_rollback(on); });

    // Positions come before the first paint, because show_station_id cuts its text to the label's
    // width.
    place_controls({width(), height()});
    // The glance is left out because tray_ is still null and show_glance would dereference it;
    // build_tray paints it once the icon exists.
    show_changes(MainScreen::kEverything & ~MainScreen::kGlance);
}

// Qt scales its device-independent pixels itself: the layout is the one at 96 dpi.
void MainWindow::place_controls(Size client) {
    for (const Control& c : controls_) {
        // The hint depends on font and text, so it is asked for anew at each layout.
        // build_controls has set the fonts before the first one.
        const QSize hint = c.widget->sizeHint();
        Rect r = place_control(*c.spec, client, 96, {hint.width(), hint.height()});
        if (c.spec->kind == ControlKind::DropDown) r.height = hint.height();  // Qt's list opens below
        // setGeometry reads the rectangle in the parent's coordinates, which for a control inside
        // a panel are the panel's, while client is the window's size for all of them.
        c.widget->setGeometry(qrect(r));
    }
}

void MainWindow::build_tray() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuEntrySpec& entry : tray_menu_entries()) {
        QAction* action = popup_->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        // The id is captured by value, since entry is only the loop's variable and is gone when
        // the user picks the action.
        connect(action, &QAction::triggered, this, [this, id = entry.id] {
            switch (id) {
                case kMenuItem2ShowForm: restoreFromTray(); break;
                case kMenuItem1Close: closeFromTray(); break;
                default: break;
            }
        });
    }

    tray_ = new QSystemTrayIcon(this);
    tray_->setObjectName(QStringLiteral("TrayIcon1"));
    tray_->setContextMenu(popup_);
    // A click (or a double click) brings the window, as tray programs do.
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Other reasons are ignored. A right click in particular belongs to the context menu and
        // must not bring up the window as well.
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) restoreFromTray();
    });
    // The icon gets its picture before it is shown; Qt warns about a tray icon that has none.
    show_glance();
    tray_->show();
}

LinkState MainWindow::shown_link_state() const { return screen_.link_state(); }

void MainWindow::show_link_state(LinkState state) { show_changes(screen_.set_link_state(state)); }

void MainWindow::show_spooler_notice(const SpoolerNotice& notice) {
    const MainScreen::NoticeBox box = screen_.take_spooler_notice(notice);
    // The window is repainted before any box opens, so foot and icon already tell the new state
    // while the user reads. A notice without text ends here and shows no box.
    show_changes(box.changes);
    if (!box.text) return;
    const QString text = QString::fromStdString(*box.text);
    if (!box.offer_restart) {
        context_.messages->error(this, text);
        return;
    }
    // True means the user accepted the offer. The queue resumed is that of the printer in the
    // notice, which need not be the one now selected.
    if (context_.messages->error_offering(this, text, QString::fromLatin1(MainScreen::kRestartQuestion)))
        guarded([&] { context_.devices->resume_queue(notice.printer); });
}

void MainWindow::show_link_trouble(const std::string& trouble) { show_changes(screen_.set_link_trouble(trouble)); }

// The tray icon, its tooltip and the window's icon: the same picture everywhere.
void MainWindow::show_glance() {
    const StationGlance& glance = screen_.glance();
    const QIcon icon = station_icon(glance.colour(), glance.fault_colour());
    tray_->setIcon(icon);
    tray_->setToolTip(QString::fromStdString(glance.tooltip()));
    setWindowIcon(icon);
}

void MainWindow::show_pairing_code(const std::string& code) { show_changes(screen_.show_pairing_code(code)); }

void MainWindow::show_linked(const std::string& link_text) { show_changes(screen_.show_linked(link_text)); }

void MainWindow::play_notification_sound() { sound_.play(); }

void MainWindow::show_error(const std::string& message) {
    context_.messages->error(this, QString::fromStdString(message));
}

// quit() would first ask the windows to close, which the main window refuses.
void MainWindow::end_program() { QCoreApplication::exit(0); }

// Does nothing until set_rollback_dialog has supplied a dialog.
void MainWindow::paper_rollback() {
    if (rollback_dialog_) rollback_dialog_->show_after_print();
}

QString MainWindow::station_id() const { return QString::fromStdString(screen_.station_id()); }
void MainWindow::set_station_id(const QString& id) { show_changes(screen_.set_station_id(id.toStdString())); }

// Shown whole when it fits, else cut in the middle; the tooltip has it all.
void MainWindow::show_station_id() {
    QWidget* label = widget(kEdtMachine);
    const QFontMetrics metrics = label->fontMetrics();
    // elide_middle knows no fonts; this test tells it whether a text fits. Widths are measured in
    // pixels with the label's own font, because in a proportional font the number of letters says
    // little.
    const std::string shown = elide_middle(screen_.station_id(), [&](const std::string& text) {
        return metrics.horizontalAdvance(QString::fromStdString(text)) <= label->width();
    });
    qobject_cast<QLabel*>(label)->setText(QString::fromStdString(shown));
    label->setToolTip(QString::fromStdString(screen_.station_id()));
}

void MainWindow::set_printers(const std::vector<std::string>& printers) { show_changes(screen_.set_printers(printers)); }

std::vector<std::string> MainWindow::printer_names() const { return screen_.printers(); }

std::vector<std::string> MainWindow::template_names() const { return MainScreen::templates(); }

std::string MainWindow::current_printer() const { return screen_.current_printer(); }

void MainWindow::show_job_selection(const std::string& template_name, const std::string& printer) {
    show_changes(screen_.show_job_selection(template_name, printer));
}

void MainWindow::show_receipt(const std::vector<std::string>& lines, const CodePage& code_page) {
    show_changes(screen_.show_receipt(lines, code_page));
}

void MainWindow::clear_receipt() { show_changes(screen_.clear_receipt()); }

// The inbox text lives in the widget itself and not in screen_, so reading and setting it needs no
// show_changes.
QString MainWindow::inbox() const { return memo_string_->toPlainText(); }
void MainWindow::set_inbox(const QString& text) { memo_string_->setPlainText(text); }
bool MainWindow::sound_enabled() const { return screen_.sound_enabled(); }
bool MainWindow::auto_rollback() const { return screen_.auto_rollback(); }

// The picture at `path`, read as the image library reads a logo: a file no
// logo can be is not read at all (LogoFileError says why).
static bool load_logo_picture(QPixmap& picture, const std::string& path) {
    // There are two ways to fail: read_logo_file throws LogoFileError for a file it refuses, while
    // bytes that Qt cannot decode give false. A caller has to deal with both.
    const std::string bytes = read_logo_file(path);
    // No format is named, so Qt tells it from the bytes and the file's extension does not matter.
    return picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()));
}

// Turns both kinds of failure into false, and clears the preview so that an earlier picture does
// not pass for the current logo. Exceptions other than LogoFileError go on to the caller.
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

void MainWindow::add_note(const QString& note) { show_changes(screen_.add_note(note.toStdString())); }

void MainWindow::show_sale_notices(const std::vector<std::string>& notices) {
    show_changes(screen_.set_sale_notices(notices));
}

void MainWindow::set_logo_missing(bool missing) { show_changes(screen_.set_logo_missing(missing)); }

// Everything is read from screen_, so the model must be changed first; a flag too many costs a
// repaint but shows nothing wrong. The order matters in places: the receipt rows are rebuilt
// before the choice, which is a position among the new rows.
void MainWindow::show_changes(MainScreen::Changes changes) {
    if (changes & MainScreen::kLink) {
        const LinkStateLook look = screen_.link_look();
        auto* button = qobject_cast<QPushButton*>(widget(kBkoneksi));
        button->setText(QString::fromLatin1(look.caption));
        button->setEnabled(look.button_enabled);
        set_panel_colour(widget(kPkoneksi), QColor(QRgb(look.colour)));
    }
    if (changes & MainScreen::kGlance) show_glance();
    if (changes & MainScreen::kFoot) {
        auto* foot = qobject_cast<QLabel*>(widget(kStartupNote));
        const QString text = QString::fromStdString(screen_.foot_text("\n"));
        foot->setText(text);
        // A long text can run past the label's lower edge; the tooltip holds all of it.
        foot->setToolTip(text);
        foot->setVisible(!text.isEmpty());
    }
    if (changes & MainScreen::kPairing)
        qobject_cast<QLineEdit*>(widget(kKodeOto))->setText(QString::fromStdString(screen_.pairing_code()));
    if (changes & MainScreen::kLinkText)
        qobject_cast<QLineEdit*>(widget(kEdit1))->setText(QString::fromStdString(screen_.link_text()));
    if (changes & MainScreen::kStationId) show_station_id();
    if (changes & MainScreen::kReceipt) memo1_->setPlainText(QString::fromStdString(screen_.receipt_text("\n")));
    if (changes & MainScreen::kPrinters) {
        auto* printers = qobject_cast<QComboBox*>(widget(kComboBox1));
        printers->clear();
        for (const std::string& name : screen_.printers()) printers->addItem(QString::fromStdString(name));
        // The first addItem on an empty box selects row 0 by itself, so the model's index goes in
        // last. An index of -1 leaves nothing selected.
        printers->setCurrentIndex(screen_.printer_index());
    }
    if (changes & MainScreen::kTemplate) qobject_cast<QComboBox*>(widget(kComboBox2))->setCurrentIndex(screen_.template_index());
    if (changes & MainScreen::kPanels) {
        // A panel shown comes over the receipt view.
        for (const auto& [id, shown] : {std::pair{kPanelKode, screen_.pairing_shown()}, std::pair{kPanel1, screen_.logo_panel_shown()},
                                        std::pair{kPanelNota, screen_.receipt_list_shown()}}) {
            widget(id)->setVisible(shown);
            // Raising follows the order of the list above, so if several panels were shown
            // together, the receipt list would end on top.
            if (shown) widget(id)->raise();
        }
        memo1_->setVisible(screen_.receipt_shown());
    }
    if (changes & MainScreen::kReceiptRows) {
        // Clearing the list drops its selection. Unblocked, that could reach the selection
        // handler, which would tell the model -1 and lose the choice it holds.
        const QSignalBlocker quiet(receipt_list_);
        receipt_list_->clear();
        for (const MainScreen::ReceiptRow& row : screen_.receipt_rows()) {
            QStringList cells;
            for (const std::string& cell : row.cells) cells << QString::fromStdString(cell);
            // The list takes ownership of the new item, and clear() deletes it at the next
            // rebuild.
            receipt_list_->addTopLevelItem(new QTreeWidgetItem(cells));
        }
    }
    if (changes & MainScreen::kReceiptChoice) {
        const QSignalBlocker quiet(receipt_list_);
        const int chosen = screen_.chosen_receipt();
        // topLevelItem gives null for a row past the end, so a stale number clears the selection
        // just as -1 does.
        if (QTreeWidgetItem* item = chosen >= 0 ? receipt_list_->topLevelItem(chosen) : nullptr)
            receipt_list_->setCurrentItem(item);
        else
            receipt_list_->clearSelection();
        widget(kButtonCetakUlang)->setEnabled(screen_.reprint_enabled());
        qobject_cast<QLabel*>(widget(kLabelNota))->setText(QString::fromStdString(screen_.receipt_list_text()));
    }
    if (changes & MainScreen::kChecks) {
        // The model already knows: a repaint sets no hook going.
        const QSignalBlocker sound(widget(kCheckBox1));
        const QSignalBlocker rollback(widget(kCheckBox2));
        qobject_cast<QCheckBox*>(widget(kCheckBox1))->setChecked(screen_.sound_enabled());
        qobject_cast<QCheckBox*>(widget(kCheckBox2))->setChecked(screen_.auto_rollback());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window and the program alive; the tray's close entry ends the
    // program instead.
    event->ignore();
    // Without a tray there would be no way back to a hidden window.
    if (QSystemTrayIcon::isSystemTrayAvailable()) hide();
    else showMinimized();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    // Place first, then fit the station id: the cut depends on the label's new width, so the
    // reverse order would measure the old one.
    place_controls({event->size().width(), event->size().height()});
    show_station_id();
    QWidget::resizeEvent(event);
}

void MainWindow::restoreFromTray() {
    // The window may have been minimised or hidden by closeEvent. Clearing the state undoes the
    // first and show() the second; a maximised window also comes back at normal size.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    show();
    raise();
    activateWindow();
}

void MainWindow::closeFromTray() {
    // before_exit gets its turn before the event loop is told to stop. Without the hook the
    // program simply ends.
    guarded([this] {
        if (hooks_.before_exit) hooks_.before_exit();
    });
    end_program();
}

void MainWindow::testPrint() {
    guarded([this] { actions_.test_print(current_printer()); });
}

void MainWindow::copyCode() { QGuiApplication::clipboard()->setText(QString::fromStdString(screen_.pairing_code())); }

// Copies from the model, not from the label, whose text may be cut in the middle.
void MainWindow::copyStationId() { QGuiApplication::clipboard()->setText(QString::fromStdString(screen_.station_id())); }

void MainWindow::openDrawerSettings() {
    guarded([this] {
        // The dialog receives a function, not a name, so it can ask for the printer selected at
        // the moment it needs one. exec() returns only when the dialog is closed, so the captured
        // window and the local dialog both last long enough.
        DrawerSettingsDialog dialog(context_, [this] { return current_printer(); }, this);
        dialog.exec();
    });
}

void MainWindow::showLogoPanel() { show_changes(screen_.show_logo_panel()); }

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
        // A chooser that has been set replaces the file dialog altogether, so the dialog is not
        // even created.
        if (logo_chooser_) {
            file = logo_chooser_();
        } else if (picture_dialog().exec() == QDialog::Accepted && !open_picture_dialog_->selectedFiles().isEmpty()) {
            // picture_dialog() in the condition has created the dialog by now, so the plain
            // pointer is valid here.
            file = open_picture_dialog_->selectedFiles().first();
        }
        // An empty name means the user cancelled; picture and settings stay as they are.
        if (file.isEmpty()) return;
        // The file is read into a local picture first. If it is refused or cannot be decoded, an
        // exception leaves before the next steps, and the preview, the note about a missing logo
        // and the logo in use stay unchanged.
        QPixmap picture;
        if (!load_logo_picture(picture, file.toStdString()))
            throw std::runtime_error("cannot load the picture " + file.toStdString());
        image1_->setPixmap(picture);
        set_logo_missing(false);
        actions_.take_logo(file.toStdString());
    });
}

void MainWindow::hideLogoPanel() { show_changes(screen_.hide_logo_panel()); }

void MainWindow::showReceiptList() {
    // The panel is shown before the journal is read, so it opens even when the reading fails.
    show_changes(screen_.show_receipt_list());
    reread_receipt_list();
}

void MainWindow::hideReceiptList() { show_changes(screen_.hide_receipt_list()); }

// A latest-50 query of the journal takes a few milliseconds: read at once.
void MainWindow::reread_receipt_list() {
    guarded([this] {
        // Without the hook, or when it throws, set_latest_receipts is not reached and the list
        // keeps its earlier rows.
        if (hooks_.latest_receipts) show_changes(screen_.set_latest_receipts(hooks_.latest_receipts(), local_time_text));
    });
}

void MainWindow::reprintChosen() {
    // Tested before screen_.start_reprint(), so the model is not told of a reprint that nobody
    // would carry out.
    if (!hooks_.reprint) return;
    if (const std::optional<std::string> code = screen_.start_reprint()) {
        // The started state is painted before the hook runs. A start that fails reports its
        // outcome at once, and painting afterwards would come too late.
        show_changes(MainScreen::kReceiptChoice);
        start_reprint(*code);
    }
}

// Both callers have checked that the hook is set. An exception from it becomes a failed outcome
// and takes the same path as any other result; a normal return shows nothing, since the outcome
// arrives through show_reprint_outcome.
void MainWindow::start_reprint(const std::string& code) {
    try {
        hooks_.reprint(code);
    } catch (const std::exception& e) {
        show_reprint_outcome({false, e.what()});
    }
}

void MainWindow::show_queue_notice(const QueueNotice& notice) {
    const MainScreen::QueueNoticeBox box = screen_.take_queue_notice(notice);
    const QString text = QString::fromStdString(box.text);
    // The offer needs both a sale code to print again and a hook to do it; if either is missing,
    // the user gets a plain error box.
    if (!box.reprint_code || !hooks_.reprint) {
        context_.messages->error(this, text);
        return;
    }
    if (context_.messages->error_offering(this, text, QString::fromUtf8(box.action.c_str()))) {
        // The model learns of the start first. In the other order, a start that fails at once
        // would have its outcome followed by the news that the reprint had begun.
        show_changes(screen_.start_offered_reprint(*box.reprint_code));
        start_reprint(*box.reprint_code);
    }
}

void MainWindow::show_reprint_outcome(const ReprintOutcome& outcome) {
    const MainScreen::ReprintShown shown = screen_.take_reprint_outcome(outcome);
    // The window and, where asked for, the list are brought up to date before the box opens, so
    // what lies behind it is current. An outcome without box text is told in the window alone.
    show_changes(shown.changes);
    if (shown.reread_list) reread_receipt_list();
    if (!shown.box) return;
    const QString text = QString::fromStdString(*shown.box);
    if (shown.box_is_error) context_.messages->error(this, text);
    else context_.messages->information(this, text);
}

}  // namespace nt
