#include <gtest/gtest.h>

#include <thread>

#include "tunnel/link/protocol/outbox.h"

using namespace nt;
using namespace std::chrono_literals;

TEST(Outbox, QueueInOrderPingOnlyWhenEmptyAndOnlyTheCurrentLinkTakes) {
    Outbox outbox;
    std::atomic<bool> stop{false};
    outbox.put("CETAK_NOTA_SUKSES");
    outbox.put("CETAK_NOTA_SUKSES");  // a second acknowledgement does not replace the first
    EXPECT_FALSE(outbox.put_if_empty("PING"));
    outbox.put("EXIT");

    outbox.set_taker(7);
    std::atomic<bool> stale_stop{false};
    // The starting value is neither a queued text nor nullopt, so the check after the join proves
    // that take itself returned nullopt.
    std::optional<std::string> stale_took = "unset";
    std::thread stale([&] { stale_took = outbox.take(6, stale_stop); });  // an older link waits
    EXPECT_EQ(outbox.take(7, stop), "CETAK_NOTA_SUKSES");
    EXPECT_EQ(outbox.take(7, stop), "CETAK_NOTA_SUKSES");
    EXPECT_EQ(outbox.take(7, stop), "EXIT");
    EXPECT_TRUE(outbox.put_if_empty("PING"));
    EXPECT_EQ(outbox.take(7, stop), "PING");

    stale_stop = true;
    // The flag is set before the wake, so a waiting take that looks again finds it true.
    outbox.wake();
    stale.join();
    EXPECT_EQ(stale_took, std::nullopt);

    outbox.put("PING");
    stop = true;
    EXPECT_EQ(outbox.take(7, stop), std::nullopt);  // a stopped link takes nothing more
    EXPECT_FALSE(outbox.empty());
    EXPECT_FALSE(outbox.wait_empty(10ms));
}
