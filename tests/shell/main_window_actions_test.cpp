/*
 * Runs the main window's actions against a scratch folder and fake devices, then checks what
 * reached the printer, the settings in memory and logo.ini. The fixture's WindowServices ties
 * these together by pointing at the fixture's own settings and devices, so tests see the effects
 * there. A separate test fixes the look of each link state.
 */
#include "tunnel/shell/main_window_actions.h"

#include <gtest/gtest.h>

#include "tests/support/fake_station_devices.h"
#include "tests/support/scratch_dir.h"

using namespace nt;

namespace {

class MainWindowActionsTest : public ::testing::Test {
protected:
    MainWindowActionsTest() {
        services.settings_dir = dir.path();
        services.settings = &settings;
        services.devices = &devices;
    }
    ScratchDir dir;
    FakeDevices devices;
    DeviceSettings settings;
    WindowServices services;
};

}  // namespace

TEST_F(MainWindowActionsTest, TestPrintWritesTheDigitsOnTheGivenPrinter) {
    MainWindowActions actions(services);
    actions.test_print("GUDANG");
    ASSERT_EQ(devices.jobs.size(), 1u);
    EXPECT_EQ(devices.jobs[0].printer, "GUDANG");
    EXPECT_EQ(devices.jobs[0].bytes, "12345678901234567890123456789012\r\n");
}

TEST_F(MainWindowActionsTest, TakenLogoIsRememberedByItsFullPath) {
    MainWindowActions actions(services);
    EXPECT_EQ(actions.take_logo(dir.path() + "/pictures/.././big.bmp"), dir.file("big.bmp"));
    EXPECT_EQ(settings.logo_path, dir.file("big.bmp"));
    EXPECT_EQ(dir.read("logo.ini"), dir.file("big.bmp") + "\r\n");

    // A file that cannot be written leaves the new path in memory for the run.
    services.settings_dir = dir.file("no such folder");
    MainWindowActions unwritable(services);
    // The path goes into the settings before the file is written, so the exception leaves the two
    // apart: memory has other.bmp, while logo.ini in the first folder still names big.bmp.
    EXPECT_THROW(unwritable.take_logo(dir.file("other.bmp")), std::exception);
    EXPECT_EQ(settings.logo_path, dir.file("other.bmp"));
    EXPECT_EQ(dir.read("logo.ini"), dir.file("big.bmp") + "\r\n");
}

TEST(LinkStateLook, EachStateHasItsCaptionButtonAndColour) {
    struct Case {
        LinkState state;
        const char* caption;
        bool enabled;
        unsigned colour;
    };
    // Disconnected and Connecting share caption and colour; the disabled button is what tells them
    // apart.
    const Case cases[] = {
        {LinkState::Disconnected, "Connect", true, 0xFF0000},
        {LinkState::Connecting, "Connect", false, 0xFF0000},
        {LinkState::Connected, "Connected", false, 0x00FF00},
    };
    for (const Case& c : cases) {
        const LinkStateLook look = link_state_look(c.state);
        EXPECT_STREQ(look.caption, c.caption);
        EXPECT_EQ(look.button_enabled, c.enabled);
        EXPECT_EQ(look.colour, c.colour);
    }
}
