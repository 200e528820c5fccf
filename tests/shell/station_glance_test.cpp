#include "tunnel/shell/station_glance.h"

#include <gtest/gtest.h>

#include "tunnel/shell/repeated_messages.h"

namespace nt {
namespace {

TEST(StationGlanceTest, TooltipAndColourFollowTheLinkAndItsTrouble) {
    struct Case {
        LinkState state;
        std::string trouble;
        unsigned colour;
        std::string tooltip;
    };
    const std::string title = "Norvane Retail Printer Tunnel\n";
    const Case cases[] = {
        {LinkState::Disconnected, "", 0xFF0000, title + "not linked to the tunnel server"},
        {LinkState::Connecting, "tunnel server 10.0.0.5:9002: Connection refused", 0xFF0000,
         title + "linking to the tunnel server\ntunnel server 10.0.0.5:9002: Connection refused; trying again"},
        // A trouble said before the link came up is not shown beside it.
        {LinkState::Connected, "tunnel server 10.0.0.5:9002: Connection refused", 0x00FF00,
         title + "linked to the tunnel server"},
    };
    for (const Case& c : cases) {
        StationGlance glance;
        glance.set_link_state(c.state);
        glance.set_link_trouble(c.trouble);
        EXPECT_EQ(glance.colour(), c.colour) << c.tooltip;
        EXPECT_EQ(glance.tooltip(), c.tooltip);
    }
    EXPECT_EQ(link_trouble_text(""), "the tunnel server can be reached again");
}

TEST(RepeatedMessagesTest, AMessageOnScreenCountsItsRepeatsUntilClosed) {
    RepeatedMessages messages;
    EXPECT_TRUE(messages.arrived("Printer \"KASIR\" is not installed"));
    EXPECT_EQ(messages.shown_text("Printer \"KASIR\" is not installed"), "Printer \"KASIR\" is not installed");
    EXPECT_TRUE(messages.arrived("another fault"));  // another kind gets its own box
    EXPECT_FALSE(messages.arrived("Printer \"KASIR\" is not installed"));
    EXPECT_FALSE(messages.arrived("Printer \"KASIR\" is not installed"));
    EXPECT_EQ(messages.shown_text("Printer \"KASIR\" is not installed"),
              "Printer \"KASIR\" is not installed\n\n(this happened 3 times)");
    messages.closed("Printer \"KASIR\" is not installed");
    EXPECT_TRUE(messages.arrived("Printer \"KASIR\" is not installed"));  // counted afresh once closed
    EXPECT_EQ(messages.shown_text("Printer \"KASIR\" is not installed"), "Printer \"KASIR\" is not installed");
}

}  // namespace
}  // namespace nt
