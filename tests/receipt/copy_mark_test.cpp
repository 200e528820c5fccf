// A receipt printed again carries one centred line at its top that says it
// is a copy; the lines below are worked out from the centring rule: left
// margin (width - 7) / 2 rounded down, the odd blank to the right.
#include "tunnel/receipt/copy_mark.h"

#include <gtest/gtest.h>

#include "tunnel/receipt/template_table.h"
#include "tunnel/receipt/template_widths.h"

using namespace nt;

namespace {

const std::string kInit = "\x1B\x40";
const std::string kCut = "\x1D\x56\x01";
const std::string kBody = "NO : S-0001\r\nTOTAL 15,000\r\n\r\n\r\n" + kCut;

std::string blanks(size_t n) { return std::string(n, ' '); }

TEST(CopyMarkTest, TheMarkIsCentredByTheTemplatesWidthAfterTheInitialisingBytes) {
    struct Case {
        const char* template_name;
        std::string mark;
        std::string job;
        std::string copy;
    };
    const Case cases[] = {
        // 32 columns: 12 blanks, the 7 letters, 13 blanks.
        {"STANDART (Template 1)", "SALINAN", kInit + kBody, kInit + blanks(12) + "SALINAN" + blanks(13) + "\r\n" + kBody},
        // 40 columns: 16, 7, 17.
        {"STANDART (Template 9)", "SALINAN", kInit + kBody, kInit + blanks(16) + "SALINAN" + blanks(17) + "\r\n" + kBody},
        // 48 columns: 20, 7, 21.
        {"STANDART (Template 11)", "SALINAN", kInit + kBody, kInit + blanks(20) + "SALINAN" + blanks(21) + "\r\n" + kBody},
        // An even surplus splits evenly: "COPY" in 28 columns is 12, 4, 12.
        {"SMALL", "COPY", kInit + kBody, kInit + blanks(12) + "COPY" + blanks(12) + "\r\n" + kBody},
        // After the code page's ESC t 16 as well, so the mark prints in it.
        {"STANDART (Template 1)", "SALINAN", kInit + "\x1Bt\x10" + kBody,
         kInit + "\x1Bt\x10" + blanks(12) + "SALINAN" + blanks(13) + "\r\n" + kBody},
        // No layout, no width: the widest line of the receipt (12, "TOTAL 15,000") is its width: 2, 7, 3.
        {"BIG", "SALINAN", kInit + kBody, kInit + blanks(2) + "SALINAN" + blanks(3) + "\r\n" + kBody},
    };
    for (const Case& c : cases) {
        const MarkedCopy copy = marked_copy(c.job, c.template_name, c.mark);
        EXPECT_EQ(copy.job, c.copy) << c.template_name << " " << c.mark;
        EXPECT_TRUE(copy.marked) << c.template_name;
    }
}

TEST(CopyMarkTest, WithoutAMarkOrWithoutTheStationsFramingTheCopyIsTheSameBytes) {
    struct Case {
        const char* why;
        std::string job;
        std::string mark;
    };
    const Case cases[] = {
        {"an empty mark", kInit + kBody, ""},
        {"bytes the image library made", "\x1B(something of its own)", "SALINAN"},
        {"an empty job", "", "SALINAN"},
    };
    for (const Case& c : cases) {
        const MarkedCopy copy = marked_copy(c.job, "STANDART (Template 1)", c.mark);
        EXPECT_EQ(copy.job, c.job) << c.why;
        EXPECT_FALSE(copy.marked) << c.why;
    }
}

// A template added to the table without a width would centre its copies by
// their widest line instead of by the paper.
TEST(CopyMarkTest, EveryTemplateWithALayoutHasAWidth) {
    for (const auto& [name, layout] : template_table()) EXPECT_TRUE(template_width(name).has_value()) << name;
    EXPECT_EQ(template_width("STANDART (Template 10)"), 51);
    EXPECT_EQ(template_width("FAKTUR9"), 61);
    EXPECT_FALSE(template_width("BIG").has_value());
}

}  // namespace
