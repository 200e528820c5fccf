// The cash drawer's state from the printer's drawer connector and the level
// its switch gives while open.
#include "tunnel/devices/drawer_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace nt;

// The drawer is open when the connector's level equals the level set as open, so the same signal
// reads both ways: a high pin is Open under "high" and Closed under "LOW".
TEST(DrawerState, ComesFromTheConnectorLevelAndTheLevelThatMeansOpen) {
    struct Case {
        std::optional<bool> signal;  // none: the printer gave no status
        std::string open_level;
        DrawerState state;
        std::string said;
    };
    const std::vector<Case> cases = {
        {true, "high", DrawerState::Open, "the cash drawer of KASIR1 is open"},
        {false, "high", DrawerState::Closed, "the cash drawer of KASIR1 is closed"},
        {true, "LOW", DrawerState::Closed, "the cash drawer of KASIR1 is closed"},
        {false, "Low", DrawerState::Open, "the cash drawer of KASIR1 is open"},
        {std::nullopt, "high", DrawerState::Unknown, "the cash drawer of KASIR1 cannot be seen"},
        {std::nullopt, "low", DrawerState::Unknown, "the cash drawer of KASIR1 cannot be seen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open_level + (c.signal ? (*c.signal ? " pin high" : " pin low") : " no status"));
        std::optional<EscposStatus> status;
        // Without a signal the status stays empty. A default EscposStatus would carry a pin level
        // of its own and so read as open or closed instead of Unknown.
        if (c.signal) status = EscposStatus{.drawer_signal = *c.signal};
        const DrawerState state = drawer_state(status, parse_drawer_open_level(c.open_level));
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(drawer_sentence("KASIR1", state), c.said);
    }
    // Another printer fault leaves the drawer's reading alone.
    EXPECT_EQ(drawer_state(EscposStatus{.online = false, .drawer_signal = true, .paper_end = true}, DrawerOpenLevel::High),
              DrawerState::Open);
    // Upper and lower case are alike, as "LOW" and "Low" show above, but the whole word must
    // match: "highh" throws and is not taken for high.
    for (const std::string bad : {"", "open", "1", "highh"}) EXPECT_THROW(parse_drawer_open_level(bad), std::invalid_argument) << bad;
}
