// The QtCore event loop: hand-offs from other threads, nested timer
// firings under a modal-style nested loop, and the whole link in real time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

#include "recording_view.h"
#include "tunnel/link/loop/qt/qt_event_loop.h"
#include "tunnel/link/protocol/server_link.h"
#include "tunnel/link/transport/ws_client.h"
#include "ws_peer_process.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;

namespace {

// The first call builds the application and later calls return the same one, since Qt allows a
// single instance per process. argc and argv are static because QCoreApplication keeps using them
// for as long as it lives.
QCoreApplication& app() {
    static int argc = 1;
    static char name[] = "test_link";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

// Runs the Qt loop until done() holds or timeout passes.
bool run_qt_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Asked again, so a condition met during the last pass counts even when the deadline has gone
    // by.
    return done();
}

TEST(QtEventLoop, HandOffsRunOnTheMainThreadInOrder) {
    app();
    QtEventLoop loop;
    const auto main_id = std::this_thread::get_id();
    std::vector<int> order;
    bool on_main = true;
    std::atomic<bool> waited_result{false};
    std::thread worker([&] {
        // order and on_main need no lock: the posted tasks run on the main thread, which also
        // reads them.
        loop.post([&] { order.push_back(1); on_main &= std::this_thread::get_id() == main_id; });
        waited_result = loop.post_and_wait([&] { order.push_back(2); on_main &= std::this_thread::get_id() == main_id; });
        loop.post([&] { order.push_back(3); });
    });
    // The wait comes before the join because the worker stays blocked in post_and_wait until this
    // thread has run its task; joining first would deadlock.
    ASSERT_TRUE(run_qt_until([&] { return order.size() == 3; }));
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(on_main);
    EXPECT_TRUE(waited_result);

    // Shutdown releases a thread whose task can no longer run.
    std::atomic<int> released{-1};
    // released stays at -1 until the call returns, then turns 0 for a task that was refused or 1
    // for one that ran.
    std::thread late([&] { released = loop.post_and_wait([] { ADD_FAILURE() << "ran after shutdown"; }) ? 1 : 0; });
    // Time for the thread to queue its task and block. No events are processed meanwhile, so the
    // task cannot run before the shutdown.
    std::this_thread::sleep_for(50ms);
    loop.shutdown();
    late.join();
    EXPECT_EQ(released, 0);
    QCoreApplication::processEvents();
}

TEST(QtEventLoop, TimerFiresNestedWhileItsHandlerRunsANestedLoop) {
    app();
    QtEventLoop loop;
    int fired = 0;
    int fired_inside = -1;
    std::unique_ptr<RepeatingTimer> timer;
    timer = loop.make_timer(20ms, [&] {
        // Later firings only count; the first is still inside modal.exec() below.
        if (++fired != 1) return;
        QEventLoop modal;  // as a modal dialog does
        QTimer::singleShot(300, &modal, &QEventLoop::quit);
        modal.exec();
        // The first firing is left out: 15 in total give 14 inside. A value of 0 or more also ends
        // the wait below.
        fired_inside = fired - 1;
        timer->stop();
    });
    timer->start();
    EXPECT_TRUE(timer->active());
    ASSERT_TRUE(run_qt_until([&] { return fired_inside >= 0; }));
    // 300 ms hold about fifteen periods of 20 ms; asking for three leaves room for a slow machine.
    EXPECT_GE(fired_inside, 3);
    EXPECT_FALSE(timer->active());
}

TEST(QtEventLoop, LinkRunsOnRealTimers) {
    app();
    WsPeerProcess peer({"--greet", "--answer-login", "LINKED#Toko Maju"});
    QtEventLoop loop;
    WsClient client(parse_ws_url(peer.url()));
    RecordingView view;
    RecordingPrinter printer;
    ServerLink link(loop, client, view, printer, LinkIdentity{"RIV-EZERODIQ", {}, {"STRUK"}});
    link.start();
    ASSERT_TRUE(run_qt_until([&] { return link.state() == LinkState::Connected; }));
    peer.command({{"send", "CETAK_NOTA#1###=>{}"}});
    ASSERT_TRUE(run_qt_until([&] { return printer.documents.size() == 1; }));
    EXPECT_EQ(printer.documents[0], "{}");
    EXPECT_TRUE(peer.wait_event([](const auto& e) { return e["event"] == "recv" && e["text"] == "CETAK_NOTA_SUKSES"; }));

    peer.command({{"close", 1000}});
    ASSERT_TRUE(run_qt_until([&] { return view.linked_texts.size() == 2; }));  // a new link logged in again
}

}  // namespace
