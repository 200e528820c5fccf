#include "tunnel/shell/main_window_controls.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace nt {
namespace {

// Where the rows under the receipt view go as the window grows, at 96 and
// at 144 dpi (every designed pixel is 1.5 there).
TEST(MainWindowLayoutTest, RowsFollowTheirEdgesAndTheReceiptViewGrowsAtEveryDpi) {
    struct Case {
        MainControlId id;
        int dpi;
        Size client;
        Rect expected;
    };
    const Case cases[] = {
        // As designed.
        {kMemo1, 96, {708, 554}, {8, 8, 688, 440}},
        {kButton5, 96, {708, 554}, {110, 449, 101, 25}},
        {kEdtMachine, 96, {708, 554}, {407, 477, 289, 15}},
        // Larger by 292 x 246: the view grows, the rows keep their distance to the bottom (and right) edge.
        {kMemo1, 96, {1000, 800}, {8, 8, 980, 686}},
        {kBkoneksi, 96, {1000, 800}, {31, 695, 75, 25}},
        {kButton5, 96, {1000, 800}, {110, 695, 101, 25}},
        {kButton7, 96, {1000, 800}, {213, 695, 75, 25}},
        {kStartupNote, 96, {1000, 800}, {294, 693, 294, 30}},
        {kEdtMachine, 96, {1000, 800}, {699, 723, 289, 15}},
        {kEdit1, 96, {1000, 800}, {880, 742, 108, 27}},
        {kPanelKode, 96, {1000, 800}, {128, 120, 256, 144}},  // over the view, where it was
        {kPanel1, 96, {1000, 800}, {176, 280, 176, 168}},
        // At 144 dpi: 1062 x 831 as designed.
        {kMemo1, 144, {1062, 831}, {12, 12, 1032, 660}},
        {kButton5, 144, {1062, 831}, {165, 674, 152, 38}},  // 673.5 and 151.5 rounded up
        {kEdit1, 144, {1062, 831}, {882, 744, 162, 41}},
        {kMemo1, 144, {1500, 1000}, {12, 12, 1470, 829}},
        {kButton5, 144, {1500, 1000}, {165, 843, 152, 38}},
        {kEdit1, 144, {1500, 1000}, {1320, 913, 162, 41}},
        // Smaller than the least: placed as at the least.
        {kMemo1, 96, {300, 200}, {8, 8, 688, 440}},
        {kEdit1, 96, {300, 200}, {588, 496, 108, 27}},
        {kButton5, 144, {500, 400}, {165, 674, 152, 38}},
        // Inside a panel, at its place.
        {kButton8, 144, {1500, 1000}, {6, 207, 96, 39}},
    };
    for (const Case& c : cases) {
        const Rect r = place_control(main_window_control(c.id), c.client, c.dpi);
        EXPECT_EQ(r, c.expected) << main_window_control(c.id).name << " at " << c.dpi << " dpi in " << c.client.width
                                 << " x " << c.client.height << ": " << r.left << "," << r.top << " " << r.width
                                 << " x " << r.height;
    }
}

TEST(MainWindowLayoutTest, AControlAsWideAsItsCaptionTakesItsMeasuredSize) {
    const ControlSpec& box = main_window_control(kCheckBox1);
    EXPECT_EQ(place_control(box, {708, 554}, 96, {110, 17}), (Rect{592, 449, 110, 17}));
    EXPECT_EQ(place_control(box, {1062, 831}, 144, {160, 25}), (Rect{888, 674, 160, 25}));
    EXPECT_EQ(place_control(box, {1162, 931}, 144, {160, 25}), (Rect{988, 774, 160, 25}));
}

TEST(MainWindowLayoutTest, TheLeastSizeIsTheDesignedOneAtEachDpi) {
    EXPECT_EQ(main_window_designed_size(96), (Size{708, 554}));
    EXPECT_EQ(main_window_minimum_size(96), (Size{708, 554}));
    EXPECT_EQ(main_window_minimum_size(144), (Size{1062, 831}));
    EXPECT_EQ(main_window_minimum_size(120), (Size{885, 693}));  // 692.5 rounded up
}

// Shown controls that lie apart as designed stay apart at the least size
// and larger, at 96 and 144 dpi, and every one lies inside the client area.
TEST(MainWindowLayoutTest, ShownControlsStayApartAndInside) {
    // Caption widths a little over what the system font needs at 96 dpi.
    const auto natural = [](const ControlSpec& c, int dpi) {
        const int chars = static_cast<int>(std::string(c.caption).size());
        const int width = c.kind == ControlKind::CheckBox ? 6 * chars + 20 : 6 * chars;
        return Size{scaled(width, dpi), scaled(17, dpi)};
    };
    const auto placed = [&](Size client, int dpi) {
        std::vector<std::pair<const ControlSpec*, Rect>> shown;
        for (const ControlSpec& c : main_window_controls())
            if (c.parent == 0 && (c.visible || c.id == kStartupNote))
                shown.emplace_back(&c, place_control(c, client, dpi, natural(c, dpi)));
        return shown;
    };
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.right() <= b.left || b.right() <= a.left || a.bottom() <= b.top || b.bottom() <= a.top;
    };
    const auto designed = placed(kMainWindowDesigned, 96);
    for (const int dpi : {96, 144}) {
        for (const Size client : {main_window_minimum_size(dpi), Size{scaled(1200, dpi), scaled(900, dpi)}}) {
            const auto shown = placed(client, dpi);
            for (size_t i = 0; i < shown.size(); ++i) {
                const Rect& a = shown[i].second;
                EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right() <= client.width && a.bottom() <= client.height)
                    << shown[i].first->name << " at " << dpi << " dpi";
                for (size_t j = i + 1; j < shown.size(); ++j) {
                    if (!apart(designed[i].second, designed[j].second)) continue;  // they touch as designed
                    EXPECT_TRUE(apart(a, shown[j].second))
                        << shown[i].first->name << " and " << shown[j].first->name << " at " << dpi << " dpi in "
                        << client.width << " x " << client.height;
                }
            }
        }
    }
}

TEST(MainWindowControlsTest, EachControlHasOneIdAndNameAndItsParentComesFirst) {
    std::set<int> ids;
    std::set<std::string> names;
    for (const ControlSpec& c : main_window_controls()) {
        EXPECT_TRUE(ids.insert(c.id).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
        if (c.parent != 0) {
            EXPECT_TRUE(ids.count(c.parent)) << c.name;
            EXPECT_EQ(main_window_control(c.parent).kind, ControlKind::Panel) << c.name;
        }
    }
    EXPECT_THROW(main_window_control(static_cast<MainControlId>(999)), std::out_of_range);
}

}  // namespace
}  // namespace nt
