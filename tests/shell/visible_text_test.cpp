#include "tunnel/common/visible_text.h"

#include <gtest/gtest.h>

namespace nt {
namespace {

TEST(VisibleTextTest, ControlsAndBytesOutsideUtf8BecomeEscapes) {
    struct Case {
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"TOKO MAJU", "TOKO MAJU"},
        {"\\\\SERVER\\KASIR", "\\\\SERVER\\KASIR"},  // a Windows printer's name stays readable
        {"12\x1b[2J34", "12\\x1b[2J34"},
        {"TOKO\r\n2026-01-01 00:00:00 printed", "TOKO\\r\\n2026-01-01 00:00:00 printed"},
        {"a\tb\x07" "c\x7f" "d", "a\\tb\\x07c\\x7fd"},
        {std::string("x\0y", 3), "x\\x00y"},
        {"Jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "Jos\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},  // é € and an emoji
        {"\xc2\x9b" "31m \xc2\x85", "\\u009b31m \\u0085"},  // C1 controls written in UTF-8
        {"\xc2\xa0", "\xc2\xa0"},                            // the first character past them
        {"\x9b" "31m", "\\x9b31m"},                          // a C1 control as a bare byte
        {"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80", "\\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},    // cut short
        {"\xe2\x82\x1b", "\\xe2\\x82\\x1b"},
    };
    for (const Case& c : cases) EXPECT_EQ(visible_text(c.text), c.shown) << c.shown;
}

}  // namespace
}  // namespace nt
