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

// A printer's fault stays in the tooltip and marks the icon until the
// printer is well again; a receipt's own fate is its message box's alone.
TEST(StationGlanceTest, APrintersFaultStaysUntilItIsWellAgain) {
    StationGlance glance;
    glance.set_link_state(LinkState::Connected);
    EXPECT_TRUE(glance.take_spooler_notice({"KASIR1", "", "KASIR1 is out of paper", false}));
    EXPECT_TRUE(glance.take_spooler_notice({"KASIR1", "S-0001", "the receipt \"S-0001\" was canceled", false}));
    EXPECT_FALSE(glance.take_spooler_notice({"KASIR1", "S-0002", "", false}));  // printed
    EXPECT_EQ(glance.tooltip(), "Norvane Retail Printer Tunnel\nlinked to the tunnel server\nKASIR1 is out of paper");
    EXPECT_EQ(glance.fault_colour(), 0xFFA000u);
    EXPECT_EQ(glance.colour(), 0x00FF00u);  // the link's own mark is unchanged
    EXPECT_FALSE(glance.take_spooler_notice({"KASIR1", "", "", false}));  // well again
    EXPECT_EQ(glance.tooltip(), "Norvane Retail Printer Tunnel\nlinked to the tunnel server");
    EXPECT_EQ(glance.fault_colour(), std::nullopt);
}

// An open cash drawer is listed in the tooltip until it closes or can no
// longer be seen; only a change is taken as one.
TEST(StationGlanceTest, AnOpenDrawerIsListedUntilItClosesAndOnlyChangesCount) {
    StationGlance glance;
    glance.set_link_state(LinkState::Connected);
    const std::string base = "Norvane Retail Printer Tunnel\nlinked to the tunnel server";
    struct Step {
        std::string printer;
        DrawerState state;
        bool changed;
        std::string tooltip;
    };
    const std::vector<Step> steps = {
        {"KASIR1", DrawerState::Closed, false, base},
        {"KASIR1", DrawerState::Open, true, base + "\nthe cash drawer of KASIR1 is open"},
        {"KASIR1", DrawerState::Open, false, base + "\nthe cash drawer of KASIR1 is open"},
        {"DAPUR", DrawerState::Open, true,
         base + "\nthe cash drawer of DAPUR is open\nthe cash drawer of KASIR1 is open"},
        {"KASIR1", DrawerState::Closed, true, base + "\nthe cash drawer of DAPUR is open"},
        {"DAPUR", DrawerState::Unknown, true, base},
        {"DAPUR", DrawerState::Unknown, false, base},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tooltip);
        EXPECT_EQ(glance.take_drawer_state(s.printer, s.state), s.changed);
        EXPECT_EQ(glance.tooltip(), s.tooltip);
    }
    EXPECT_EQ(glance.fault_colour(), std::nullopt);  // a drawer is no fault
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
