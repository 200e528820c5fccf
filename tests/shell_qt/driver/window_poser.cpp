// Poses the Qt window's tray icon in each link state and with a printer's
// fault, with its tooltip, the window a click on the icon brought back, the
// station identity's tooltip and its copy menu, and an error box that counted the same error
// coming again, for the screenshots in docs/ (scripts/screenshots). Needs an X server with a
// system tray:
//
//   qt_window_poser
//
// For each pose it writes "POSE NAME LEFT TOP WIDTH HEIGHT" (screen pixels)
// on standard output and waits for a line on standard input: the screen is
// taken meanwhile. For the tray icon it writes "TRAY NAME" and waits the
// same way: the caller rests the pointer on the icon for the tooltip.
// "CLICK" asks the caller to click the tray icon; "POINT NAME LEFT TOP WIDTH
// HEIGHT X Y BUTTON" to rest the pointer at (X, Y), or press BUTTON there
// (0: none), and take that place.
// Printing and the drawer go nowhere; the settings files go to a scratch folder.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThread>
#include <QTimer>
#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "tests/support/fake_station_devices.h"
#include "tests/support/temp_dir.h"
#include "tunnel/shell/qt/main_window.h"
#include "tunnel/shell/qt/shell_context.h"
#include "tunnel/shell/qt/user_messages.h"

namespace {

using namespace nt;

// Runs the event loop for `ms`.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

// Says what is on screen and waits until the caller has taken it. The
// event loop runs meanwhile: the tooltip comes from a timer once the
// pointer rests.
void offer(const std::string& line) {
    settle(400);
    std::cout << line << std::endl;
    pollfd answer{STDIN_FILENO, POLLIN, 0};
    while (poll(&answer, 1, 0) == 0) settle(20);
    std::string taken;
    std::getline(std::cin, taken);
}

void pose(const std::string& name, QRect r) {
    offer("POSE " + name + ' ' + std::to_string(r.x()) + ' ' + std::to_string(r.y()) + ' ' +
          std::to_string(r.width()) + ' ' + std::to_string(r.height()));
}

// The tray icon in one state: the caller rests the pointer on it, so that
// the tray shows its tooltip, and takes the screen.
void pose_tray(const std::string& name) { offer("TRAY " + name); }

// The pointer at the middle of `control`, pressing `button` (0: none), and
// `r` with room below and right for the tooltip or menu it brings.
void point_at(const std::string& name, QWidget* control, int button, QRect r) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    offer("POINT " + name + ' ' + std::to_string(r.x()) + ' ' + std::to_string(r.y()) + ' ' +
          std::to_string(r.width() + 200) + ' ' + std::to_string(r.height() + 80) + ' ' + std::to_string(at.x()) +
          ' ' + std::to_string(at.y()) + ' ' + std::to_string(button));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        std::cerr << "qt_window_poser: the X server has no system tray\n";
        return 2;
    }
    test::TempDir dir("nt-poser");
    FakeDevices devices;
    DeviceSettings settings;
    MessageBoxes messages;
    ShellContext context;
    context.app_dir = dir / "program-folder";
    context.settings_dir = dir.path();
    context.devices = &devices;
    context.settings = &settings;
    context.messages = &messages;
    MainWindow window(context);
    window.set_station_id(QStringLiteral("RIV-EZERODI3F6A9C0E51B24D7A8C19E0F2B3D4A5C6"));
    window.set_printers({"KASIR"});
    settle(1000);  // the tray takes the icon in

    window.show_link_state(LinkState::Connected);
    pose_tray("qt-tray-states.1-linked");
    // Lost: the station links again at once, and says why while it tries.
    window.show_link_trouble("tunnel server 127.0.0.1:9: Connection refused");
    window.show_link_state(LinkState::Disconnected);
    pose_tray("qt-tray-states.2-not-linked");
    window.show_link_state(LinkState::Connecting);
    pose_tray("qt-tray-states.3-linking");
    // Linked, with a printer out of paper: its box closed, the tray still says it.
    window.show_link_trouble("");
    window.show_link_state(LinkState::Connected);
    QTimer::singleShot(300, &window, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    window.show_spooler_notice({"KASIR", "", "KASIR is out of paper", false});
    pose_tray("qt-tray-states.4-printer-fault");

    // Closed to the tray, a click on its icon brings the window back; away
    // from the tray's corner.
    window.show_link_trouble("");
    window.move(160, 120);
    offer("CLICK");
    QElapsedTimer waited;
    waited.start();
    while (!window.isVisible() && waited.elapsed() < 10000) settle(50);
    if (!window.isVisible()) {
        std::cerr << "qt_window_poser: the click on the tray icon did not bring the window\n";
        return 1;
    }
    pose("qt-tray-click", window.frameGeometry());
    // The station identity whole in its tooltip, and its menu that copies it.
    QWidget* id_label = window.findChild<QWidget*>(QStringLiteral("edtMachine"));
    if (!id_label) return 1;
    point_at("qt-station-id-tooltip", id_label, 0, window.frameGeometry());
    point_at("qt-station-id-menu", id_label, 3, window.frameGeometry());
    if (QWidget* menu = QApplication::activePopupWidget()) menu->close();

    // A printer that is off fails every receipt: the box open for the first
    // counts the next ones.
    window.show_link_trouble("");
    window.show_link_state(LinkState::Connected);
    window.show();
    const std::string failure = "KASIR is offline: switched off or not connected?";
    bool posed = false;
    QTimer::singleShot(300, &window, [&] {
        window.show_error(failure);
        window.show_error(failure);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        pose("qt-counted-message", box->frameGeometry());
        posed = true;
        box->accept();
    });
    window.show_error(failure);
    return posed ? 0 : 1;
}
