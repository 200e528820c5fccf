// The link's state, timers and dispatcher on the virtual clock, against an
// in-memory server. Real threads run the links; each wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "fake_transport.h"
#include "recording_view.h"
#include "tests/support/manual_event_loop.h"
#include "tunnel/link/protocol/messages.h"
#include "tunnel/link/protocol/server_link.h"

using namespace nt;
using namespace nt::test;
using namespace std::chrono_literals;

namespace {

// The document is what follows ###=>, so these two reach the printer as {"nota":1} and {"nota":2}.
const std::string kRequest1 = "CETAK_NOTA#T1###=>{\"nota\":1}";
const std::string kRequest2 = "CETAK_NOTA#T2###=>{\"nota\":2}";

class ServerLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        link_ = std::make_unique<ServerLink>(loop_, transport_, view_, printer_,
                                             LinkIdentity{"RIV-EZERODIM1", {"Kasir"}, {"STRUK", "FAKTUR"}});
        link_->start();
    }
    // The link calls into the loop, the transport, the view and the printer, so it has to be gone
    // before they are destroyed.
    void TearDown() override { link_.reset(); }

    // Lets the loop run what other threads hand over until done holds, and gives false after 5 s.
    // It leaves the virtual clock alone, so no timer fires while a test waits here.
    bool until(const std::function<bool()>& done) { return loop_.run_until(done, 5s); }

    // Runs the first tick and waits for the connection it opens.
    std::shared_ptr<FakePeer> open_link() {
        // Taken before the tick, so the new peer's index is this count, for a second link as well
        // as for the first.
        const size_t before = transport_.peer_count();
        loop_.advance(100ms);
        EXPECT_EQ(link_->state(), LinkState::Connecting);
        EXPECT_TRUE(until([&] { return transport_.peer_count() > before; }));
        return transport_.peer(before);
    }

    // The server's text has been handed to the main thread (and, as it
    // arrives, handled).
    void server_says(FakePeer& peer, const std::string& text) {
        // Read before sending: read afterwards, it might already include this text, and the wait
        // would be for one that does not come.
        const uint64_t before = link_->received_count();
        peer.server_send(text);
        ASSERT_TRUE(until([&] { return link_->received_count() > before; })) << text;
    }

    std::shared_ptr<FakePeer> connected_link() {
        auto peer = open_link();
        // LINKED is what moves the link from Connecting to Connected. It also leaves an entry in
        // the view's linked_texts, which tests that compare that list have to allow for.
        server_says(*peer, "LINKED#Toko Maju");
        loop_.advance(100ms);
        EXPECT_EQ(link_->state(), LinkState::Connected);
        return peer;
    }

    size_t attempts_shown() const {
        return static_cast<size_t>(std::count(view_.states.begin(), view_.states.end(), LinkState::Connecting));
    }

    // Moves the clock a tick at a time until the next attempt starts; its
    // time. Counted as shown: an attempt may fail within the tick.
    std::chrono::milliseconds next_attempt() {
        const size_t before = attempts_shown();
        for (int i = 0; i < 1000 && attempts_shown() == before; ++i) loop_.advance(100ms);
        EXPECT_EQ(attempts_shown(), before + 1);
        return loop_.now();
    }

    // The next attempt, which fails; when it started.
    std::chrono::milliseconds next_failed_attempt() {
        const auto at = next_attempt();
        EXPECT_TRUE(until([&] { return link_->state() == LinkState::Disconnected; }));
        return at;
    }

    // The next attempt gets through and the server links it.
    std::shared_ptr<FakePeer> next_link_up() {
        const size_t before = transport_.peer_count();
        next_attempt();
        EXPECT_TRUE(until([&] { return transport_.peer_count() > before; }));
        auto peer = transport_.peer(before);
        if (!peer) return peer;
        server_says(*peer, "LINKED#Toko Maju");
        EXPECT_TRUE(until([&] { return link_->state() == LinkState::Connected; }));
        return peer;
    }

    bool closed_and_shown(FakePeer& peer) {
        // Both are awaited together because the connection may be closed a moment before the main
        // thread has changed the state.
        return until([&] { return peer.client_closed() && link_->state() == LinkState::Disconnected; });
    }

    ManualEventLoop loop_;
    FakeTransport transport_;
    RecordingView view_;
    RecordingPrinter printer_;
    std::unique_ptr<ServerLink> link_;
};

TEST_F(ServerLinkTest, FirstTickStartsALinkAndLeavesTheInbox) {
    // Put in before there is a link. The first tick opens the connection instead of handling the
    // text, so it is still in the inbox afterwards and no code has been shown.
    link_->receive("KODE_OTO#1234");
    // One millisecond short of the 100 ms tick, so nothing may have started yet.
    loop_.advance(99ms);
    EXPECT_EQ(link_->state(), LinkState::Disconnected);
    auto peer = open_link();
    ASSERT_TRUE(peer);
    EXPECT_EQ(link_->inbox_size(), 1u);
    EXPECT_TRUE(view_.pairing_codes.empty());
    EXPECT_TRUE(link_->watchdog_active());
    EXPECT_EQ(view_.states, (std::vector{LinkState::Connecting}));
}

TEST_F(ServerLinkTest, LoginAnswersEveryGreeting) {
    auto peer = open_link();
    // Sent directly and not through server_says: the link answers a greeting itself without
    // putting it in the inbox, so the test waits for the logins instead.
    peer->server_send("SUKSES#KONEKSI");
    peer->server_send("SUKSES#KONEKSI");
    ASSERT_TRUE(peer->wait_sent(2));
    const std::string login = "LOGIN#RIV-EZERODIM1#P#Kasir#JN#STRUK;FAKTUR";
    EXPECT_EQ(peer->sent(), (std::vector{login, login}));
    EXPECT_EQ(link_->inbox_size(), 0u);
}

TEST_F(ServerLinkTest, PairingAndLinkedMessagesConnectAndShow) {
    auto peer = open_link();
    server_says(*peer, "KODE_OTO#AB12");
    loop_.advance(100ms);
    EXPECT_EQ(link_->state(), LinkState::Connected);
    // Pairing ends the watchdog's work; left running, it would close a healthy link at its tenth
    // tick.
    EXPECT_FALSE(link_->watchdog_active());
    EXPECT_EQ(view_.pairing_codes, (std::vector<std::string>{"AB12"}));

    server_says(*peer, "LINKED#Toko Maju");
    server_says(*peer, "halo");  // matches nothing: dropped
    // A code message with nothing after the # is still shown, as an empty code, and is not dropped
    // like the unknown text before it.
    server_says(*peer, "KODE_OTO#");
    loop_.advance(100ms);
    EXPECT_EQ(view_.linked_texts, (std::vector<std::string>{"Toko Maju"}));
    EXPECT_EQ(view_.pairing_codes, (std::vector<std::string>{"AB12", ""}));
    EXPECT_EQ(link_->state(), LinkState::Connected);
    EXPECT_EQ(link_->inbox_size(), 0u);
    EXPECT_TRUE(printer_.documents.empty());
}

TEST_F(ServerLinkTest, WatchdogClosesALinkThatNeverPairsAfterTenTicks) {
    auto peer = open_link();  // at 100 ms; the watchdog ticks from 1100 ms on
    // Moves the clock from 100 to 9100 ms, which is the ninth watchdog tick (1100, 2100 and so
    // on). The tenth falls at 10100 ms.
    loop_.advance(9000ms);
    EXPECT_TRUE(link_->watchdog_active());
    EXPECT_FALSE(peer->client_closed());
    EXPECT_EQ(link_->state(), LinkState::Connecting);

    loop_.advance(1000ms);  // tenth tick
    ASSERT_TRUE(closed_and_shown(*peer));
    EXPECT_FALSE(link_->watchdog_active());
    auto next = open_link();
    EXPECT_EQ(transport_.attempts(), 2);
    // A link that did not pair is simply replaced by a new one; the user gets no error for it.
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(ServerLinkTest, TwoPingsWithoutPongDropTheLinkWithinATick) {
    auto peer = connected_link();
    // connected_link leaves the clock at 200 ms, so this moves it 19800 ms and lands exactly on
    // the ping tick at 20000.
    loop_.advance(20000ms - loop_.now());  // first ping tick
    ASSERT_TRUE(peer->wait_sent(1));
    EXPECT_EQ(peer->sent().back(), "PING");
    EXPECT_EQ(link_->pending_pings(), 1);

    loop_.advance(20000ms);
    ASSERT_TRUE(peer->wait_sent(2));
    ASSERT_TRUE(until([&] { return link_->pending_pings() == 2; }));
    // Two unanswered pings do not close the link by themselves. That happens at the dispatcher's
    // next turn, which is either its next tick or, as below, an arriving text.
    EXPECT_FALSE(peer->client_closed());

    // The message that arrives then drops the link at once and waits for the next one.
    server_says(*peer, kRequest1);
    ASSERT_TRUE(closed_and_shown(*peer));
    EXPECT_EQ(link_->pending_pings(), 0);
    // The request was neither printed nor acknowledged, so it has to stay in the inbox or the
    // receipt would be lost with the link.
    EXPECT_EQ(link_->inbox_size(), 1u);
    EXPECT_TRUE(printer_.documents.empty());

    auto next = open_link();
    // The tick inside open_link just starts the connection; this next one handles the kept
    // request. Its acknowledgement goes out on the new connection although the request came in on
    // the old one.
    loop_.advance(100ms);
    EXPECT_EQ(printer_.documents, (std::vector<std::string>{"{\"nota\":1}"}));
    ASSERT_TRUE(next->wait_sent(1));
    EXPECT_EQ(next->sent(), (std::vector<std::string>{"CETAK_NOTA_SUKSES"}));
}

TEST_F(ServerLinkTest, PongResetsThePingCount) {
    auto peer = connected_link();
    loop_.advance(20000ms - loop_.now());
    ASSERT_TRUE(peer->wait_sent(1));
    // PONG puts the count back to 0, so the ping at 40000 ms makes it 1 and not 2. The 500 ms
    // after that are five ticks' time in which the link must stay open.
    peer->server_send("PONG");
    ASSERT_TRUE(until([&] { return link_->pending_pings() == 0; }));
    loop_.advance(20000ms);
    ASSERT_TRUE(peer->wait_sent(2));
    ASSERT_TRUE(until([&] { return link_->pending_pings() == 1; }));
    loop_.advance(500ms);
    EXPECT_FALSE(peer->client_closed());
    EXPECT_EQ(link_->state(), LinkState::Connected);
    EXPECT_EQ(link_->inbox_size(), 0u);  // "PONG" never reaches the Inbox
}

// Linked and idle, nothing is due before the next ping: the dispatcher
// rests, and the program does not wake ten times a second.
TEST_F(ServerLinkTest, TheDispatcherRestsWhileLinkedUntilAPingGoesUnanswered) {
    auto peer = connected_link();
    EXPECT_FALSE(link_->dispatcher_active());
    server_says(*peer, kRequest1);  // handled as it arrives
    EXPECT_EQ(printer_.documents.size(), 1u);
    ASSERT_TRUE(peer->wait_sent(1));  // the acknowledgement

    loop_.advance(20000ms - loop_.now());  // first ping tick
    ASSERT_TRUE(peer->wait_sent(2));
    // One open ping may still be answered, so the dispatcher goes on resting. The second ping
    // wakes it, and the tick 100 ms later drops the link.
    EXPECT_FALSE(link_->dispatcher_active());
    loop_.advance(20000ms);  // the second, with the first unanswered
    // Three texts by now: the acknowledgement and two pings.
    ASSERT_TRUE(peer->wait_sent(3));
    EXPECT_TRUE(link_->dispatcher_active());
    ASSERT_TRUE(until([&] { return link_->pending_pings() == 2; }));
    loop_.advance(100ms);
    ASSERT_TRUE(closed_and_shown(*peer));

    // Down, it ticks again and a new link starts within a tick.
    EXPECT_TRUE(link_->dispatcher_active());
    open_link();
}

// What rides on the ping timer runs at each tick, while linked and while not.
TEST_F(ServerLinkTest, ThePingListenerRunsAtEveryPingTickLinkedOrNot) {
    int ticks = 0;
    link_->set_ping_listener([&] { ++ticks; });
    link_->ping_tick();  // before any link
    EXPECT_EQ(ticks, 1);
    connected_link();
    loop_.advance(20000ms - loop_.now() - 1ms);
    EXPECT_EQ(ticks, 1);
    loop_.advance(1ms);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ServerLinkTest, NoReconnectThenCloseKeepsTheStateAndStartsNothing) {
    auto peer = connected_link();
    peer->server_send("JANGAN_KONEK_LAGI");
    peer->server_close();
    // The state stays Connected through this close, so it offers nothing to wait for; the end of
    // receiving is awaited instead.
    ASSERT_TRUE(until([&] { return peer->receive_ended(); }));  // its closing has been handled
    loop_.advance(1000ms);
    // The clock goes from 200 over 1200 to 21200 ms, past the ping tick at 20000 and many
    // dispatcher ticks, yet the single connection attempt remains the only one.
    loop_.advance(20000ms);  // a ping is queued but nothing takes it
    EXPECT_EQ(link_->state(), LinkState::Connected);
    EXPECT_EQ(transport_.attempts(), 1);
    EXPECT_TRUE(peer->sent().empty());
}

TEST_F(ServerLinkTest, ServerClosingLeadsToANewLinkOnTheNextTick) {
    auto peer = connected_link();
    peer->server_close();
    ASSERT_TRUE(closed_and_shown(*peer));
    auto next = open_link();
    EXPECT_EQ(transport_.attempts(), 2);
    // The whole history is compared, so a state shown twice in a row would fail here as well.
    EXPECT_EQ(view_.states, (std::vector{LinkState::Connecting, LinkState::Connected, LinkState::Disconnected,
                                         LinkState::Connecting}));
}

// No message to close; why it fails is said beside the state, once, and
// that it works again when a link gets through.
TEST_F(ServerLinkTest, RefusedConnectionsAreRetriedWithoutAMessage) {
    transport_.refuse(true);
    for (int i = 1; i <= 4; ++i) {
        next_failed_attempt();
        EXPECT_EQ(transport_.attempts(), i);
    }
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(view_.states.size(), 8u);  // Connecting, Disconnected, four times
    ASSERT_TRUE(until([&] { return view_.troubles.size() == 1; }));
    EXPECT_EQ(view_.troubles, std::vector<std::string>{"connection refused"});

    transport_.refuse(false);
    next_link_up();
    EXPECT_EQ(view_.troubles, (std::vector<std::string>{"connection refused", ""}));
}

TEST_F(ServerLinkTest, CertificateRefusalIsSaidOnceUntilALinkGetsThrough) {
    const std::string why = "tunnel server t:443: its certificate is not trusted: certificate has expired";
    transport_.refuse(true, why);
    for (int i = 1; i <= 4; ++i) next_failed_attempt();
    EXPECT_EQ(transport_.attempts(), 4);
    EXPECT_EQ(view_.errors, std::vector{why});
    EXPECT_EQ(view_.states.size(), 8u);  // Connecting, Disconnected, four times

    transport_.refuse(false);
    auto peer = next_link_up();
    ASSERT_TRUE(peer);
    transport_.refuse(true, why);
    peer->server_close();
    ASSERT_TRUE(until([&] { return link_->state() == LinkState::Disconnected; }));
    next_failed_attempt();
    next_failed_attempt();
    EXPECT_EQ(transport_.attempts(), 7);
    EXPECT_EQ(view_.errors, (std::vector{why, why}));  // said again after a link got through
}

// A server that keeps refusing before the link is up, in each way it can,
// is tried again one tick after the first failure, then twice as late each
// time up to 30 s. A link that comes up and drops is made again at once.
class ServerLinkBackOff : public ServerLinkTest, public ::testing::WithParamInterface<int> {
protected:
    void refuse() {
        switch (GetParam()) {
        case 0: transport_.refuse(true); break;
        case 1: transport_.refuse(true, "tunnel server t:443: its certificate is not trusted"); break;
        default: transport_.refuse(true, "", "tunnel server t:9002: handshake refused: server answered 403 Forbidden instead of 101");
        }
    }
};

INSTANTIATE_TEST_SUITE_P(RefusedConnectionCertificateOrHttpAnswer, ServerLinkBackOff, ::testing::Values(0, 1, 2));

TEST_P(ServerLinkBackOff, AttemptsThatKeepFailingWaitTwiceAsLongUpToThirtySeconds) {
    refuse();
    std::vector<std::chrono::milliseconds> at;
    for (int i = 0; i < 11; ++i) at.push_back(next_failed_attempt());
    EXPECT_EQ(at, (std::vector<std::chrono::milliseconds>{100ms, 200ms, 400ms, 800ms, 1600ms, 3200ms, 6400ms,
                                                          12800ms, 25600ms, 51200ms, 81200ms}));

    transport_.refuse(false);
    auto peer = next_link_up();
    ASSERT_TRUE(peer);
    EXPECT_EQ(loop_.now(), 111200ms);

    // Up and dropped: at once, and the count of failures begins afresh.
    refuse();
    peer->server_close();
    ASSERT_TRUE(until([&] { return link_->state() == LinkState::Disconnected; }));
    const auto dropped = loop_.now();
    std::vector<std::chrono::milliseconds> after;
    for (int i = 0; i < 3; ++i) after.push_back(next_failed_attempt() - dropped);
    EXPECT_EQ(after, (std::vector<std::chrono::milliseconds>{100ms, 200ms, 400ms}));
}

TEST_F(ServerLinkTest, ARequestIsAcknowledgedAndPrintedAsItArrivesWithoutATick) {
    auto peer = connected_link();
    std::vector<bool> acknowledged_before_printing;
    // This runs inside print, when documents already holds the current receipt: the first waits
    // for one sent text, the second for two. A true therefore means that the acknowledgement went
    // out before print returned.
    printer_.on_print = [&](const std::string&) {
        // The acknowledgement leaves while the receipt prints.
        acknowledged_before_printing.push_back(peer->wait_sent(printer_.documents.size()));
    };
    const auto at = loop_.now();
    server_says(*peer, kRequest1);
    server_says(*peer, kRequest2);
    EXPECT_EQ(loop_.now(), at);  // no timer fired
    EXPECT_EQ(printer_.documents, (std::vector<std::string>{"{\"nota\":1}", "{\"nota\":2}"}));
    ASSERT_TRUE(peer->wait_sent(2));
    EXPECT_EQ(acknowledged_before_printing, (std::vector<bool>{true, true}));
    EXPECT_EQ(peer->count_sent("CETAK_NOTA_SUKSES"), 2u);
    EXPECT_EQ(link_->inbox_size(), 0u);
}

// The print path says when a request is safe (its receipt on disk): only
// then does the acknowledgement leave, in the order of the requests.
TEST_F(ServerLinkTest, TheAcknowledgementWaitsForThePrintPathToKeepTheReceipt) {
    auto peer = connected_link();
    printer_.hold_acknowledgements = true;
    server_says(*peer, kRequest1);
    server_says(*peer, kRequest2);
    ASSERT_EQ(printer_.held.size(), 2u);
    // That nothing is sent can be shown just by waiting a while: both requests have reached the
    // printer, but neither acknowledgement has been given.
    EXPECT_FALSE(peer->wait_sent(1, 50ms));
    // From another thread, as the spool's writer does.
    std::thread([&] { printer_.held[0](); }).join();
    ASSERT_TRUE(peer->wait_sent(1));
    // The second is given on the main thread, so an acknowledgement works from either side and
    // after print has long returned.
    printer_.held[1]();
    ASSERT_TRUE(peer->wait_sent(2));
    EXPECT_EQ(peer->sent(), (std::vector<std::string>{"CETAK_NOTA_SUKSES", "CETAK_NOTA_SUKSES"}));
}

// A receipt that takes long to render does not hold the receive thread:
// a "PONG" behind a later request is still taken while it renders.
TEST_F(ServerLinkTest, APongIsTakenWhileALongReceiptRenders) {
    auto peer = connected_link();
    loop_.advance(20000ms - loop_.now());  // first ping tick
    ASSERT_TRUE(peer->wait_sent(1));
    ASSERT_TRUE(until([&] { return link_->pending_pings() == 1; }));
    bool pong_taken_while_rendering = false;
    printer_.on_print = [&](const std::string& document) {
        if (document != "{\"nota\":1}") return;
        peer->server_send(kRequest2);
        peer->server_send("PONG");
        const auto give_up = std::chrono::steady_clock::now() + 5s;
        while (link_->pending_pings() != 0 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(1ms);
        pong_taken_while_rendering = link_->pending_pings() == 0;
    };
    server_says(*peer, kRequest1);
    EXPECT_TRUE(pong_taken_while_rendering);
    ASSERT_TRUE(until([&] { return printer_.documents.size() == 2; }));
    EXPECT_EQ(printer_.documents, (std::vector<std::string>{"{\"nota\":1}", "{\"nota\":2}"}));
    EXPECT_EQ(link_->state(), LinkState::Connected);
}

TEST_F(ServerLinkTest, TwoPrintRequestsInOneTickAreBothAcknowledgedAndPrinted) {
    auto peer = connected_link();
    server_says(*peer, kRequest1);
    server_says(*peer, kRequest2);
    // Both requests were already handled as they arrived, so this tick must not print or
    // acknowledge them again.
    loop_.advance(100ms);
    EXPECT_EQ(printer_.documents, (std::vector<std::string>{"{\"nota\":1}", "{\"nota\":2}"}));
    // The payload is that of the latest request; the earlier one has been replaced.
    EXPECT_EQ(link_->print_payload(), "{\"nota\":2}");
    EXPECT_EQ(view_.sounds, 2);
    ASSERT_TRUE(peer->wait_sent(2));
    EXPECT_EQ(peer->count_sent("CETAK_NOTA_SUKSES"), 2u);
}

TEST_F(ServerLinkTest, NestedTicksDuringALongPrintHandleLaterMessages) {
    auto peer = connected_link();
    std::vector<std::string> printed_inside;
    printer_.on_print = [&](const std::string& document) {
        // The second receipt comes through this same handler, so without this line it would send
        // the messages again and nest deeper.
        if (document != "{\"nota\":1}") return;
        // A modal dialog while the first receipt prints: the loop runs on.
        server_says(*peer, kRequest2);
        server_says(*peer, "KODE_OTO#99");
        loop_.advance(100ms);
        // Copied while the first print call is still running. The comparison at the end then shows
        // that the second receipt did not wait for the first to return and that nothing was
        // printed afterwards.
        printed_inside = printer_.documents;
    };
    server_says(*peer, kRequest1);
    loop_.advance(100ms);
    EXPECT_EQ(printed_inside, (std::vector<std::string>{"{\"nota\":1}", "{\"nota\":2}"}));
    EXPECT_EQ(printer_.documents, printed_inside);
    EXPECT_EQ(view_.pairing_codes, (std::vector<std::string>{"99"}));
    ASSERT_TRUE(peer->wait_sent(2));
    EXPECT_EQ(peer->count_sent("CETAK_NOTA_SUKSES"), 2u);
}

TEST_F(ServerLinkTest, FailedPrintIsShownAcknowledgedAndTheLinkGoesOn) {
    auto peer = connected_link();
    // The sound fails for both requests, but the errors below list the print failure alone: a
    // missing sound neither bothers the user nor stops the receipt.
    view_.sound_fails = true;
    // RecordingPrinter acknowledges before it calls this, so the exception comes after the
    // acknowledgement. The count of exactly two below shows that the failure does not cause
    // another one.
    printer_.on_print = [](const std::string& document) {
        if (document == "{\"nota\":1}") throw std::runtime_error("printer \"Kasir 2\" does not exist");
    };
    server_says(*peer, kRequest1);
    server_says(*peer, kRequest2);
    loop_.advance(100ms);
    EXPECT_EQ(view_.errors, (std::vector<std::string>{"printer \"Kasir 2\" does not exist"}));
    EXPECT_EQ(printer_.documents.size(), 2u);
    ASSERT_TRUE(peer->wait_sent(2));
    EXPECT_EQ(peer->count_sent("CETAK_NOTA_SUKSES"), 2u);
}

TEST_F(ServerLinkTest, SoundOnlyWhenSwitchedOn) {
    auto peer = connected_link();
    // Sound is on from the start; other tests hear it without calling this.
    link_->set_notification_sound(false);
    server_says(*peer, kRequest1);
    loop_.advance(100ms);
    EXPECT_EQ(view_.sounds, 0);
    EXPECT_EQ(printer_.documents.size(), 1u);
}

TEST_F(ServerLinkTest, ExitOkeRequestsTheEndWithoutClosingTheLink) {
    auto peer = connected_link();
    server_says(*peer, " EXIT_OKE\r\n");
    loop_.advance(100ms);
    EXPECT_EQ(view_.end_requests, 1);
    // The link just passes the request to the view and stays open, so ending the program is left
    // to whoever receives end_program.
    EXPECT_FALSE(peer->client_closed());
}

TEST_F(ServerLinkTest, ExitIsSentOnlyWhenConnected) {
    // Refused before there is a connection and not kept for later: the single EXIT below comes
    // from the second call.
    EXPECT_FALSE(link_->queue_exit());
    auto peer = connected_link();
    EXPECT_TRUE(link_->queue_exit());
    EXPECT_TRUE(link_->wait_outbox_sent(5s));
    ASSERT_TRUE(peer->wait_sent(1));
    EXPECT_EQ(peer->sent(), (std::vector<std::string>{"EXIT"}));
}

TEST_F(ServerLinkTest, AcknowledgementMeetingABrokenConnectionIsLostAndTheLinkDropped) {
    auto peer = connected_link();
    // Sending fails from here on while receiving still works, so the request is read and printed
    // and its acknowledgement is the first text to fail.
    peer->break_sending();
    server_says(*peer, kRequest1);
    ASSERT_TRUE(closed_and_shown(*peer));
    EXPECT_EQ(printer_.documents.size(), 1u);
    auto next = open_link();
    server_says(*next, "LINKED#Toko Maju");
    loop_.advance(100ms);
    // An empty outbox shows that the lost acknowledgement was not put back. A request still
    // unhandled when its link drops is different: it stays in the inbox and is acknowledged on the
    // next link.
    EXPECT_TRUE(link_->wait_outbox_sent(1s));
    EXPECT_TRUE(next->sent().empty());  // not repeated on the next connection
}

}  // namespace
