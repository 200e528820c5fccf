#include "tunnel/shell/qt/main_window.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>

#include "tests/support/listed_receipt.h"
#include "qt_fixture.h"
#include "tunnel/receipt/codepage.h"

using namespace nt;

namespace {

class MainWindowTest : public ShellTest {
protected:
    // The context belongs to the base class, so it exists before the window is built from it and
    // outlives the window.
    MainWindowTest() : window(context) {}
    // Reads the palette and not the screen, so it also works while the window is hidden.
    QColor colour(const char* name) { return child<QFrame>(window, name)->palette().color(QPalette::Window); }
    MainWindow window;
};

}  // namespace

TEST_F(MainWindowTest, StartsWithTheDesignedControlsAndLooks) {
    EXPECT_EQ(window.windowTitle(), "Norvane Retail Printer Tunnel");
    EXPECT_EQ(window.size(), QSize(708, 554));

    struct Control {
        const char* name;
        QRect geometry;  // empty: only the position is fixed
        bool visible;
        const char* caption;
    };
    const Control controls[] = {
        {"Memo1", {8, 8, 688, 440}, false, nullptr},
        {"MemoString", {48, 168, 590, 80}, false, nullptr},
        {"panelkode", {128, 120, 256, 144}, false, nullptr},
        {"pkoneksi", {8, 449, 24, 24}, true, nullptr},
        {"bkoneksi", {31, 449, 75, 25}, true, "Connect"},
        {"Button5", {110, 449, 101, 25}, true, "Cash Drawer"},
        {"Button7", {213, 449, 75, 25}, true, "Logo"},
        {"CheckBox1", {592, 449, 0, 0}, true, "Suara Notifikasi"},
        {"edtMachine", {407, 477, 289, 15}, true, ""},
        {"Label1", {500, 504, 0, 0}, true, "Kode Otorisasi"},
        {"Edit1", {588, 496, 108, 27}, true, ""},
        {"CheckBox2", {11, 512, 0, 0}, true,
         "Auto Rollback Kertas Setelah Print selesai dan Setelah menekan keyboard ENTER"},
        {"Label4", {12, 532, 0, 0}, true, "v3"},
        {"ComboBox1", {11, 477, 0, 0}, false, nullptr},
        {"ComboBox2", {219, 477, 0, 0}, false, nullptr},
        {"Panel1", {176, 280, 176, 168}, false, nullptr},
        {"ButtonNota", {8, 478, 101, 25}, true, "Nota Terakhir"},
        {"PanelNota", {8, 8, 688, 440}, false, nullptr},
        {"ButtonCetakUlang", {}, true, "Cetak Ulang"},
        {"ButtonTutupNota", {}, true, "Tutup"},
        {"Button2", {}, true, "COPY"},
        {"Button8", {}, true, "load bmp"},
        {"Button9", {}, true, "OK"},
        {"Label3", {}, true, "128 x 128 px"},
        {"Button1", {}, false, "Print"},
        {"Button3", {}, false, "Print"},
        {"Button4", {}, false, "Print"},
        {"Button6", {}, false, "Button6"},
        {"Button10", {}, false, "tes"},
        {"Button11", {}, false, "Button11"},
    };
    window.show();
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        auto* w = child<QWidget>(window, c.name);
        if (c.geometry.width() > 0) {
            EXPECT_EQ(w->geometry(), c.geometry);
        } else if (!c.geometry.isNull()) {
            EXPECT_EQ(w->pos(), c.geometry.topLeft());
        }
        if (w->parentWidget() == &window) {
            EXPECT_EQ(w->isVisible(), c.visible);
        }
        if (!c.caption) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        EXPECT_EQ(text, QString::fromUtf8(c.caption));
    }
    EXPECT_EQ(child<QLineEdit>(window, "kode_oto")->font().pixelSize(), 48);
    EXPECT_TRUE(child<QLineEdit>(window, "kode_oto")->isReadOnly());
    EXPECT_TRUE(child<QPlainTextEdit>(window, "Memo1")->isReadOnly());
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->font().pixelSize(), 12);
    EXPECT_EQ(colour("pkoneksi"), QColor(255, 0, 0));
    EXPECT_TRUE(child<QCheckBox>(window, "CheckBox1")->isChecked());
    EXPECT_TRUE(window.sound_enabled());
    EXPECT_TRUE(window.auto_rollback());

    auto* templates = child<QComboBox>(window, "ComboBox2");
    EXPECT_EQ(templates->count(), 52);
    EXPECT_EQ(templates->currentIndex(), 20);
    EXPECT_EQ(templates->currentText(), "FAKTUR");

    EXPECT_EQ(window.reopen_timer()->interval(), 1000);
    EXPECT_FALSE(window.reopen_timer()->isActive());
    auto* menu = child<QMenu>(window, "PopupMenu1");
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->objectName(), "MenuItem2");
    EXPECT_EQ(menu->actions()[0]->text(), "Show Form");
    EXPECT_EQ(menu->actions()[1]->objectName(), "MenuItem1");
    EXPECT_EQ(menu->actions()[1]->text(), "Close");
}

// A larger window grows the receipt view; the rows under it move along and
// never cover it, and the station identity is never cut at its start.
TEST_F(MainWindowTest, ALargerWindowKeepsTheBottomRowsClearOfTheReceiptView) {
    const QString id = QStringLiteral("RIV-EZERODI") + QString(32, QLatin1Char('F')) + QStringLiteral("1234");
    window.set_station_id(id);
    window.show();
    window.resize(1000, 800);
    const QRect memo = child<QWidget>(window, "Memo1")->geometry();
    EXPECT_EQ(memo, QRect(8, 8, 688 + 292, 440 + 246));
    struct Row {
        const char* name;
        QPoint designed;
        bool right;
    };
    const Row rows[] = {{"pkoneksi", {8, 449}, false},  {"bkoneksi", {31, 449}, false}, {"Button5", {110, 449}, false},
                        {"Button7", {213, 449}, false}, {"CheckBox2", {11, 512}, false}, {"Label4", {12, 532}, false},
                        {"CheckBox1", {592, 449}, true}, {"edtMachine", {407, 477}, true}, {"Label1", {500, 504}, true},
                        {"Edit1", {588, 496}, true}, {"ButtonNota", {8, 478}, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QRect g = child<QWidget>(window, r.name)->geometry();
        EXPECT_EQ(g.topLeft(), r.designed + QPoint(r.right ? 292 : 0, 246));
        EXPECT_FALSE(g.intersects(memo));
    }

    // Never smaller than designed: the rows would run into each other.
    window.resize(400, 300);
    EXPECT_EQ(window.size(), QSize(708, 554));
    EXPECT_EQ(child<QWidget>(window, "Memo1")->geometry(), QRect(8, 8, 688, 440));
    EXPECT_EQ(child<QWidget>(window, "Edit1")->geometry(), QRect(588, 496, 108, 27));

    window.resize(708, 554);
    auto* label = child<QLabel>(window, "edtMachine");
    EXPECT_EQ(window.station_id(), id);
    EXPECT_EQ(label->toolTip(), id);
    EXPECT_TRUE(label->text().startsWith("RIV-")) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith("1234")) << label->text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
}

TEST_F(MainWindowTest, LinkStateDisplay) {
    auto* button = child<QPushButton>(window, "bkoneksi");
    int started = 0;
    // The hook answers the way a link would, reporting Connecting back while the click is still
    // being handled.
    window.hooks().start_link = [&] {
        ++started;
        window.show_link_state(LinkState::Connecting);
    };
    EXPECT_EQ(window.shown_link_state(), LinkState::Disconnected);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(window.shown_link_state(), LinkState::Connecting);
    // While connecting, the caption and the red colour are those of the unlinked state; only the
    // disabled button differs. It keeps a second click from starting a second attempt.
    EXPECT_EQ(button->text(), "Connect");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(colour("pkoneksi"), QColor(255, 0, 0));

    window.show_link_state(LinkState::Connected);
    EXPECT_EQ(window.shown_link_state(), LinkState::Connected);
    EXPECT_EQ(button->text(), "Connected");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(colour("pkoneksi"), QColor(0, 255, 0));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(started, 1);  // a disabled button starts nothing

    // Losing the link enables the button again, so the user can reconnect by hand.
    window.show_link_state(LinkState::Disconnected);
    EXPECT_EQ(window.shown_link_state(), LinkState::Disconnected);
    EXPECT_EQ(button->text(), "Connect");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(colour("pkoneksi"), QColor(255, 0, 0));
}

TEST_F(MainWindowTest, PairingPanelThenLinked) {
    window.show();
    auto* panel = child<QFrame>(window, "panelkode");
    auto* memo = child<QPlainTextEdit>(window, "Memo1");
    // The pairing panel and the receipt view take turns: showing one hides the other.
    window.show_pairing_code("482913");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(child<QLineEdit>(window, "kode_oto")->text(), "482913");

    QTest::mouseClick(child<QPushButton>(window, "Button2"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "482913");

    // Linking puts the shop name in Edit1 and brings the receipt view back. The code stays in its
    // hidden field until another one replaces it.
    window.show_linked("TOKO MAJU");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(memo->isVisible());
    EXPECT_EQ(child<QLineEdit>(window, "Edit1")->text(), "TOKO MAJU");
    EXPECT_EQ(child<QLineEdit>(window, "kode_oto")->text(), "482913");

    // A new code may arrive after the window was linked, and the panel must then open again.
    window.show_pairing_code("111");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(memo->isVisible());
}

TEST_F(MainWindowTest, ClosingKeepsTheProgramAndShowFormBringsItBack) {
    window.show();
    // This text serves as a witness that closing and restoring leaves the window's contents alone.
    window.set_inbox("waiting");
    EXPECT_FALSE(window.close());  // the close is refused: the window only goes out of sight
    EXPECT_TRUE(window.isHidden() || window.isMinimized());
    window.restoreFromTray();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(window.inbox(), "waiting");
}

// A click on the tray icon brings the hidden window back, as "Show Form"
// does. The station identity's own menu copies it whole, as its tooltip
// shows it.
TEST_F(MainWindowTest, ATrayClickShowsTheWindowAndTheMenuCopiesTheStationId) {
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"));
    ASSERT_NE(tray, nullptr);
    window.show();
    window.close();
    ASSERT_FALSE(window.isVisible() && !window.isMinimized());
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    window.close();
    emit tray->activated(QSystemTrayIcon::Context);  // the menu's, not a show
    EXPECT_FALSE(window.isVisible() && !window.isMinimized());

    const QString id = QStringLiteral("RIV-EZERODI") + QString(40, QLatin1Char('F')) + QStringLiteral("1234");
    window.set_station_id(id);
    auto* label = child<QLabel>(window, "edtMachine");
    EXPECT_EQ(label->toolTip(), id);
    EXPECT_EQ(label->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(label->actions().size(), 1);
    EXPECT_EQ(label->actions()[0]->text(), "Copy Station ID");
    label->actions()[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), id);
}

TEST_F(MainWindowTest, TrayCloseRunsTheExitHookThenEndsTheEventLoop) {
    int exits = 0;
    window.hooks().before_exit = [&] { ++exits; };
    // "Close" ends the application's event loop even though the window refuses to close.
    // (Running the application's own loop also leaves it ready for the next test.)
    bool timed_out = false;
    // Queued with no delay, so that it fires once exec() below is running. Triggered earlier, the
    // request to quit would find no loop to end.
    QTimer::singleShot(0, [&] { child<QMenu>(window, "PopupMenu1")->actions()[1]->trigger(); });
    QTimer limit;  // stopped with the test, so it cannot end a later one
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] {
        timed_out = true;
        QCoreApplication::exit(1);
    });
    // If "Close" fails to end the loop, this turns a hang into a failure after three seconds:
    // exec() then returns 1 and `timed_out` is set.
    limit.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(exits, 1);
}

// A printer name is the server's choice: shown as written, never as markup.
TEST_F(MainWindowTest, MessageBoxesShowTheirTextAsPlainText) {
    const QString text = QStringLiteral("Printer \"<b>KASIR</b> & <i>2</i>\" is not installed");
    const auto box = plain_message_box(&window, QMessageBox::Critical, text);
    // The format is the check that matters. text() returns the same string either way, but Qt's
    // default setting guesses, and could render the tags in a printer name as bold or italic.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->windowTitle(), "Norvane Retail Printer Tunnel");
}

// A printer that is off fails every request: the box on screen counts them.
TEST_F(MainWindowTest, AnErrorThatComesAgainIsCountedIntoTheBoxOnScreen) {
    MessageBoxes boxes;
    const QString text = QStringLiteral("Printer \"KASIR 9\" is not installed");
    QString shown;
    int nested_boxes = 0;
    // error() below blocks in its box, so this callback runs while that box is open. The first
    // call and the two repeats made here add up to the 3 in the expected text.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        boxes.error(&window, text);  // return at once: no second box
        boxes.error(&window, text);
        const QWidgetList tops = QApplication::topLevelWidgets();
        // Only visible boxes count, so one that is hidden but not yet destroyed does not spoil the
        // result.
        nested_boxes = static_cast<int>(std::count_if(tops.begin(), tops.end(), [](QWidget* w) {
            return qobject_cast<QMessageBox*>(w) && w->isVisible();
        }));
        // The text has to be copied before accept(), which lets the blocked call finish with its
        // box.
        shown = box->text();
        box->accept();
    });
    boxes.error(&window, text);
    EXPECT_EQ(nested_boxes, 1);
    EXPECT_EQ(shown, text + "\n\n(this happened 3 times)");

    // Once closed, the next one is a box of its own, counted afresh.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    boxes.error(&window, text);
    EXPECT_EQ(shown, text);
}

TEST_F(MainWindowTest, LinkTroubleIsSaidAtTheFootAndOnTheTrayIcon) {
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"));
    ASSERT_NE(tray, nullptr);
    auto* foot = child<QLabel>(window, "startupNote");
    // Samples the link mark in the lower right part of the icon: green when connected, red
    // otherwise. Moving or shrinking the mark in the drawing code means changing this point.
    const auto mark = [&] { return tray->icon().pixmap(32, 32).toImage().pixelColor(24, 24); };

    window.show_link_state(LinkState::Connecting);
    // The window adds "; trying again" itself, so callers pass the bare reason.
    window.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    EXPECT_FALSE(foot->isHidden());
    EXPECT_EQ(foot->text(), "tunnel server 10.0.0.5:9002: Connection refused; trying again");
    // Either wording is accepted for the connecting state; the reason behind it is what must be
    // there.
    EXPECT_TRUE(tray->toolTip().contains("not linked") || tray->toolTip().contains("linking"));
    EXPECT_TRUE(tray->toolTip().contains("Connection refused; trying again"));
    EXPECT_EQ(mark(), QColor(255, 0, 0));

    // An empty text withdraws the trouble. Connecting again then leaves two lines in the tooltip
    // and nothing at the foot.
    window.show_link_trouble("");
    window.show_link_state(LinkState::Connected);
    EXPECT_TRUE(foot->isHidden());
    EXPECT_EQ(tray->toolTip(), "Norvane Retail Printer Tunnel\nlinked to the tunnel server");
    EXPECT_EQ(mark(), QColor(0, 255, 0));
    // The window's own icon carries the same mark as the tray icon.
    EXPECT_EQ(window.windowIcon().pixmap(32, 32).toImage().pixelColor(24, 24), QColor(0, 255, 0));
}

// The foot as every window says it: the link's trouble, the printers'
// faults, the start-up notes, the missing logo.
TEST_F(MainWindowTest, TheFootSaysTroubleFaultsNotesAndTheMissingLogoInThatOrder) {
    auto* foot = child<QLabel>(window, "startupNote");
    window.add_note("No printer is installed");
    window.set_logo_missing(true);
    window.show_spooler_notice({"GUDANG", "S-0001", "", false});  // printed: nothing to say
    window.show_link_trouble("tunnel server 10.0.0.5:9002: Connection refused");
    EXPECT_EQ(foot->text(), "tunnel server 10.0.0.5:9002: Connection refused; trying again\n"
                            "No printer is installed\n"
                            "No logo picture yet: choose one under \"Logo\".");
    EXPECT_EQ(foot->toolTip(), foot->text());
}

// An open cash drawer stands at the foot and in the tray's tooltip, with no box, until it closes.
TEST_F(MainWindowTest, AnOpenDrawerIsAtTheFootAndInTheTrayUntilItCloses) {
    auto* foot = child<QLabel>(window, "startupNote");
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"));
    ASSERT_NE(tray, nullptr);
    window.show_drawer_state("KASIR1", DrawerState::Open);
    EXPECT_FALSE(foot->isHidden());
    EXPECT_EQ(foot->text(), "the cash drawer of KASIR1 is open");
    EXPECT_EQ(tray->toolTip(), "Norvane Retail Printer Tunnel\nnot linked to the tunnel server\n"
                               "the cash drawer of KASIR1 is open");
    EXPECT_TRUE(messages.errors.empty());
    window.show_drawer_state("KASIR1", DrawerState::Closed);
    EXPECT_TRUE(foot->isHidden());
    EXPECT_EQ(tray->toolTip(), "Norvane Retail Printer Tunnel\nnot linked to the tunnel server");
}

TEST_F(MainWindowTest, AStoppedQueueIsOfferedToStartAgainAndStaysAtTheFootUntilReady) {
    auto* foot = child<QLabel>(window, "startupNote");
    auto* tray = window.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"));
    ASSERT_NE(tray, nullptr);
    // The fault mark sits in the upper left, apart from the link mark at (24, 24), so one icon can
    // show a stopped queue and the link state together.
    const auto fault_mark = [&] { return tray->icon().pixmap(32, 32).toImage().pixelColor(7, 7); };
    const QColor amber(0xFF, 0xA0, 0x00);
    EXPECT_NE(fault_mark(), amber);
    // Makes the recorded message box accept the offer, which is what sends KASIR1 to the list of
    // resumed queues. The notice holds the queue, the receipt (empty when the queue itself is
    // meant), the text and whether starting again is offered.
    messages.choose_offer = true;
    window.show_spooler_notice({"KASIR1", "", "the queue KASIR1 is stopped: receipts wait in the spooler", true});
    EXPECT_EQ(messages.offers, std::vector<QString>{"Start the queue again"});
    EXPECT_EQ(messages.errors, std::vector<QString>{"the queue KASIR1 is stopped: receipts wait in the spooler"});
    EXPECT_EQ(devices.resumed, std::vector<std::string>{"KASIR1"});
    EXPECT_EQ(foot->text(), "the queue KASIR1 is stopped: receipts wait in the spooler");
    // The hidden window's tray says it too.
    EXPECT_EQ(tray->toolTip(), "Norvane Retail Printer Tunnel\nnot linked to the tunnel server\n"
                               "the queue KASIR1 is stopped: receipts wait in the spooler");
    EXPECT_EQ(fault_mark(), amber);

    // A receipt the spooler gave up is its box's alone.
    window.show_spooler_notice({"KASIR1", "S-0001", "the receipt \"S-0001\" was canceled on KASIR1 and not printed", false});
    EXPECT_EQ(messages.errors.back(), "the receipt \"S-0001\" was canceled on KASIR1 and not printed");
    EXPECT_EQ(foot->text(), "the queue KASIR1 is stopped: receipts wait in the spooler");

    // An empty text means that the matter is settled, but this one names a receipt, so the note
    // about the queue stays.
    window.show_spooler_notice({"KASIR1", "S-0002", "", false});  // printed: nothing to show
    EXPECT_EQ(foot->text(), "the queue KASIR1 is stopped: receipts wait in the spooler");
    // With neither receipt nor text, the queue itself is reported ready. That clears the foot, the
    // tooltip line and the amber mark.
    window.show_spooler_notice({"KASIR1", "", "", false});
    EXPECT_TRUE(foot->isHidden());
    EXPECT_EQ(messages.errors.size(), 2u);  // ready again: no box to close
    EXPECT_EQ(tray->toolTip(), "Norvane Retail Printer Tunnel\nnot linked to the tunnel server");
    EXPECT_NE(fault_mark(), amber);
}

TEST_F(MainWindowTest, ErrorsEscapingHandlersAreShownAndTheWindowGoesOn) {
    // The exception starts inside a click handler and must be caught before it reaches Qt, whose
    // event loop does not support exceptions passing through it. The window shows its text as an
    // error instead.
    window.hooks().render_payload = [] { throw std::runtime_error("Printer \"KASIR 9\" is not installed"); };
    QTest::mouseClick(child<QPushButton>(window, "Button3"), Qt::LeftButton);
    window.show_error("jumlah kolom baris 2 salah");
    ASSERT_EQ(messages.errors.size(), 2u);
    EXPECT_EQ(messages.errors[0], "Printer \"KASIR 9\" is not installed");
    EXPECT_EQ(messages.errors[1], "jumlah kolom baris 2 salah");
    // A second click must fail and be shown in the same way, which proves that the first exception
    // left the button working.
    QTest::mouseClick(child<QPushButton>(window, "Button3"), Qt::LeftButton);
    EXPECT_EQ(messages.errors.size(), 3u);
}

TEST_F(MainWindowTest, SoundSwitchReachesTheLink) {
    std::vector<bool> switched;
    window.hooks().sound_switched = [&](bool on) { switched.push_back(on); };
    // The box starts checked, so the two clicks report off and then on. The hook receives the new
    // state, not the old one.
    QTest::mouseClick(child<QCheckBox>(window, "CheckBox1"), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(window, "CheckBox1"), Qt::LeftButton);
    EXPECT_EQ(switched, (std::vector<bool>{false, true}));
    EXPECT_TRUE(window.sound_enabled());
}

TEST_F(MainWindowTest, ReceiptViewShowsTheBufferDecodedFromItsCodePage) {
    CodePage cp1252("CP1252");
    // In CP1252 the bytes C9 and CB are É and Ë, which the expected UTF-8 text spells as C3 89 and
    // C3 8B. The empty third line gives the final line feed, as lines are joined by line feeds and
    // not each ended with one.
    window.show_receipt({"CAF\xC9 NO\xCBL", "TOTAL   12,500", ""}, cp1252);
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->toPlainText(),
              QString::fromUtf8("CAF\xC3\x89 NO\xC3\x8BL\nTOTAL   12,500\n"));
    window.clear_receipt();
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->toPlainText(), "");
}

TEST_F(MainWindowTest, JobSelectsTemplateAndPrinterAndAnEmptyPrinterKeepsTheLastOne) {
    window.set_printers({"KASIR", "GUDANG"});
    // Filling the list makes its first name the current printer without any job having chosen it.
    EXPECT_EQ(window.current_printer(), "KASIR");
    EXPECT_EQ(window.printer_names(), (std::vector<std::string>{"KASIR", "GUDANG"}));
    window.show_job_selection("SMALL", "GUDANG");
    EXPECT_EQ(child<QComboBox>(window, "ComboBox2")->currentText(), "SMALL");
    EXPECT_EQ(window.current_printer(), "GUDANG");
    // A job without a printer still changes the template; only the printer choice is left as it
    // was.
    window.show_job_selection("FAKTUR2", "");
    EXPECT_EQ(window.current_printer(), "GUDANG");

    // With no printers left, the old choice must not linger: the index is -1 and the name is
    // empty.
    window.set_printers({});
    EXPECT_EQ(window.current_printer(), "");
    EXPECT_EQ(child<QComboBox>(window, "ComboBox1")->currentIndex(), -1);
}

TEST_F(MainWindowTest, HiddenTestPrintWritesTheDigitsOnTheCurrentPrinter) {
    window.set_printers({"KASIR", "GUDANG"});
    // Choosing the second printer shows that the print follows the selection and not merely the
    // head of the list.
    window.show_job_selection("FAKTUR", "GUDANG");
    QTest::mouseClick(child<QPushButton>(window, "Button1"), Qt::LeftButton);
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_EQ(devices.jobs[0].printer, "GUDANG");
    // The line is 32 digits long and ends in a carriage return and line feed.
    EXPECT_EQ(devices.jobs[0].bytes, "12345678901234567890123456789012\r\n");
}

TEST_F(MainWindowTest, LogoPanelLoadsABitmapOfAnySizeAndRemembersIt) {
    window.show();
    auto* panel = child<QFrame>(window, "Panel1");
    auto* memo = child<QPlainTextEdit>(window, "Memo1");
    QTest::mouseClick(child<QPushButton>(window, "Button7"), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(memo->isVisible());

    // Larger than the 128 x 128 named on the panel, to show that the size is no limit; the picture
    // is later expected at its full 300 x 300.
    QImage big(300, 300, QImage::Format_RGB32);
    big.fill(Qt::red);
    ASSERT_TRUE(big.save(QString::fromStdString(dir.file("big.bmp")), "BMP"));
    // A known starting path, so that each failed attempt below can be shown to leave it alone.
    settings.logo_path = dir.path() + "/tes.bmp";
    window.set_logo_missing(true);
    auto* note = child<QLabel>(window, "startupNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), "No logo picture yet: choose one under \"Logo\".");

    // An empty name means that the user cancelled: no error is shown, and neither the path nor
    // logo.ini changes.
    window.set_logo_chooser([] { return QString(); });  // cancelled
    QTest::mouseClick(child<QPushButton>(window, "Button8"), Qt::LeftButton);
    EXPECT_EQ(settings.logo_path, dir.path() + "/tes.bmp");
    EXPECT_FALSE(dir.exists("logo.ini"));

    // The name ends in .bmp but the content is no picture. The error must come before anything is
    // stored, or the next start would use a logo that cannot be loaded.
    dir.write("broken.bmp", "not a picture");
    window.set_logo_chooser([&] { return QString::fromStdString(dir.file("broken.bmp")); });
    QTest::mouseClick(child<QPushButton>(window, "Button8"), Qt::LeftButton);
    ASSERT_EQ(messages.errors.size(), 1u);
    EXPECT_EQ(settings.logo_path, dir.path() + "/tes.bmp");
    EXPECT_FALSE(dir.exists("logo.ini"));
    // A device is not read at all: it would hold the window for ever.
    window.set_logo_chooser([] { return QStringLiteral("/dev/zero"); });
    QTest::mouseClick(child<QPushButton>(window, "Button8"), Qt::LeftButton);
    ASSERT_EQ(messages.errors.size(), 2u);
    EXPECT_TRUE(messages.errors[1].contains("not a bitmap file")) << messages.errors[1].toStdString();
    EXPECT_FALSE(dir.exists("logo.ini"));

    // A picture that loads is taken into memory and written to logo.ini, so the choice lasts
    // beyond this run.
    window.set_logo_chooser([&] { return QString::fromStdString(dir.file("big.bmp")); });
    QTest::mouseClick(child<QPushButton>(window, "Button8"), Qt::LeftButton);
    EXPECT_EQ(settings.logo_path, dir.file("big.bmp"));
    EXPECT_EQ(dir.read("logo.ini"), dir.file("big.bmp") + "\r\n");
    EXPECT_EQ(child<QLabel>(window, "Image1")->pixmap().size(), QSize(300, 300));
    EXPECT_FALSE(note->isVisible());  // said until a logo came

    QTest::mouseClick(child<QPushButton>(window, "Button9"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(memo->isVisible());
}

TEST_F(MainWindowTest, ThePictureDialogIsMadeAtItsFirstUseAndKept) {
    EXPECT_EQ(window.findChild<QFileDialog*>(), nullptr);  // nothing of it at start-up
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.file("small.bmp")), "BMP"));

    QFileDialog* seen = nullptr;
    // The second round checks that the dialog of the first is used again; `seen` is null in the
    // first, when there is nothing to compare with.
    for (int round = 0; round < 2; ++round) {
        // Button8 blocks while the dialog is open, so the file is chosen from within the dialog's
        // event loop. Passing the window as context drops the timer if the window goes first.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (seen) {
                EXPECT_EQ(dialog, seen);
            }
            seen = dialog;
            dialog->selectFile(QString::fromStdString(dir.file("small.bmp")));
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own is protected
        });
        QTest::mouseClick(child<QPushButton>(window, "Button8"), Qt::LeftButton);
    }
    EXPECT_EQ(settings.logo_path, dir.file("small.bmp"));
    // The dialog stays a child of the window after use, and a second one would be counted here.
    EXPECT_EQ(window.findChildren<QFileDialog*>().size(), 1);
    EXPECT_TRUE(messages.errors.empty());
}

namespace {


std::vector<QString> row_cells(QTreeWidget* list, int row) {
    std::vector<QString> cells;
    for (int column = 1; column < list->columnCount(); ++column) cells.push_back(list->topLevelItem(row)->text(column));
    return cells;
}

}  // namespace

// "Nota Terakhir" lists the journal's latest receipts over the receipt view;
// the chosen one is printed again once, and its outcome is said beside the
// list, which is read again with the copy on top.
TEST_F(MainWindowTest, TheLatestReceiptsAreListedAndTheChosenOnePrintedAgain) {
    std::vector<JournalReceipt> journal = {test::listed_receipt(2, "S-0002"), test::listed_receipt(1, "S-0001")};
    std::vector<std::string> asked;
    window.hooks().latest_receipts = [&] { return journal; };
    window.hooks().reprint = [&](const std::string& code) { asked.push_back(code); };
    window.show();
    child<QPushButton>(window, "ButtonNota")->click();
    EXPECT_TRUE(child<QWidget>(window, "PanelNota")->isVisible());
    EXPECT_FALSE(child<QWidget>(window, "Memo1")->isVisible());

    auto* list = child<QTreeWidget>(window, "ListNota");
    auto* print = child<QPushButton>(window, "ButtonCetakUlang");
    auto* words = child<QLabel>(window, "LabelNota");
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), "Waktu");
    EXPECT_EQ(list->headerItem()->text(4), "Status");
    EXPECT_EQ(row_cells(list, 1), (std::vector<QString>{"S-0001", "SMALL", "KASIR", "tercetak"}));
    EXPECT_FALSE(print->isEnabled());

    list->setCurrentItem(list->topLevelItem(1));
    EXPECT_TRUE(print->isEnabled());
    print->click();
    print->click();  // disabled while the copy is on its way
    EXPECT_EQ(asked, std::vector<std::string>{"REQ-1"});
    EXPECT_EQ(words->text(), QString::fromUtf8("Mencetak ulang S-0001\xE2\x80\xA6"));

    JournalReceipt copy = test::listed_receipt(3, "S-0001");
    copy.state = ReceiptState::AtSpooler;
    copy.reprint_of = 1;
    journal.insert(journal.begin(), copy);
    window.show_reprint_outcome({true, "The copy of the receipt of S-0001 went to the printer \"KASIR\""});
    EXPECT_EQ(words->text(), "The copy of the receipt of S-0001 went to the printer \"KASIR\"");
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(row_cells(list, 0), (std::vector<QString>{"S-0001", "SMALL", "KASIR", "di spooler (salinan)"}));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(2));  // still the one chosen
    EXPECT_TRUE(print->isEnabled());
    EXPECT_TRUE(messages.errors.empty());
    EXPECT_TRUE(messages.informations.empty());

    child<QPushButton>(window, "ButtonTutupNota")->click();
    EXPECT_FALSE(child<QWidget>(window, "PanelNota")->isVisible());
    EXPECT_TRUE(child<QWidget>(window, "Memo1")->isVisible());
}

// The queue's notice offers to print its sale again; only the offer taken
// prints, and with the list closed the outcome comes in a box.
TEST_F(MainWindowTest, AQueueNoticeOffersToPrintTheSaleAgain) {
    std::vector<std::string> asked;
    window.hooks().reprint = [&](const std::string& code) { asked.push_back(code); };
    const QueueNotice unconfirmed{"the receipt of S-0001 may not have printed", "S-0001", true};
    window.show_queue_notice(unconfirmed);  // declined
    messages.choose_offer = true;
    window.show_queue_notice(unconfirmed);
    window.show_queue_notice({"the receipt of S-0002 was given up", "S-0002", false});  // nothing offered
    EXPECT_EQ(messages.offers, (std::vector<QString>{"Cetak Ulang", "Cetak Ulang"}));
    EXPECT_EQ(messages.errors, (std::vector<QString>{"the receipt of S-0001 may not have printed",
                                                     "the receipt of S-0001 may not have printed",
                                                     "the receipt of S-0002 was given up"}));
    EXPECT_EQ(asked, std::vector<std::string>{"S-0001"});

    window.show_reprint_outcome({true, "The copy of the receipt of S-0001 went to the default printer"});
    EXPECT_EQ(messages.informations, std::vector<QString>{"The copy of the receipt of S-0001 went to the default printer"});
    window.show_reprint_outcome({false, "No receipt of \"S-0001\" is in the journal"});
    EXPECT_EQ(messages.errors.back(), "No receipt of \"S-0001\" is in the journal");
}
