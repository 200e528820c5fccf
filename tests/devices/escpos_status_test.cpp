// The printer's real-time status answers, what they mean, and what the cashier is told.
#include "tunnel/devices/escpos_status.h"

#include <gtest/gtest.h>

using namespace nt;

TEST(EscposStatus, TheRequestsAreDleEotOneToFour) {
    // Four requests of three bytes each, 10h 04h n, go out as one string with n from 1 to 4.
    // decode_status takes the answers in that same order.
    EXPECT_EQ(status_requests(), std::string("\x10\x04\x01\x10\x04\x02\x10\x04\x03\x10\x04\x04", 12));
}

// Each answer byte carries bits 1 and 4 set and 0 and 7 clear; 0x12 alone
// says nothing is wrong.
TEST(EscposStatus, DecodesEachBitOfTheFourAnswers) {
    struct Case {
        const char* what;
        // The place of an answer decides what its bits mean. 0x1a is 0x12 plus 0x08: offline in
        // the first answer, the feed button in the second, a cutter error in the third. Likewise
        // 0x32 is paper end in the second and an unrecoverable error in the third.
        std::array<unsigned char, 4> answers;
        EscposStatus expected;
        PrinterFault fault;
    };
    // Builds the expected status from a default one, so a row names only the fields that differ
    // and the comparison also catches a bit that changes a field it should leave alone.
    const auto with = [](auto edit) {
        EscposStatus s;
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"all well", {0x12, 0x12, 0x12, 0x12}, {}, PrinterFault::None},
        {"drawer pin 3 high", {0x16, 0x12, 0x12, 0x12}, with([](auto& s) { s.drawer_signal = true; }), PrinterFault::None},
        {"offline alone", {0x1a, 0x12, 0x12, 0x12}, with([](auto& s) { s.online = false; }), PrinterFault::Offline},
        {"cover open", {0x1a, 0x16, 0x12, 0x12}, with([](auto& s) { s.online = false, s.cover_open = true; }),
         PrinterFault::CoverOpen},
        {"feed button", {0x12, 0x1a, 0x12, 0x12}, with([](auto& s) { s.paper_feed = true; }), PrinterFault::None},
        {"stopped by paper end", {0x1a, 0x32, 0x12, 0x12}, with([](auto& s) { s.online = false, s.paper_end = true; }),
         PrinterFault::PaperEnd},
        {"error", {0x12, 0x52, 0x12, 0x12}, with([](auto& s) { s.error = true; }), PrinterFault::Error},
        {"cutter error", {0x1a, 0x52, 0x1a, 0x12},
         with([](auto& s) { s.online = false, s.error = true, s.cutter_error = true; }), PrinterFault::Error},
        {"unrecoverable error", {0x12, 0x12, 0x32, 0x12}, with([](auto& s) { s.error = true; }), PrinterFault::Error},
        {"near end, both sensor bits", {0x12, 0x12, 0x12, 0x1e}, with([](auto& s) { s.paper_near_end = true; }),
         PrinterFault::None},
        {"roll sensor paper end", {0x12, 0x12, 0x12, 0x72}, with([](auto& s) { s.paper_end = true; }),
         PrinterFault::PaperEnd},
        // Paper end wins over the cover and the offline state it brings.
        {"out of paper, cover open", {0x1a, 0x36, 0x12, 0x7e},
         with([](auto& s) { s.online = false, s.cover_open = true, s.paper_end = true, s.paper_near_end = true; }),
         PrinterFault::PaperEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checks the table's own bytes first: masked with 0x93 (bits 0, 1, 4 and 7) each must
        // leave 0x12, as 0x7e does.
        for (unsigned char b : c.answers) EXPECT_TRUE(is_status_byte(b));
        const EscposStatus s = decode_status(c.answers);
        EXPECT_EQ(s, c.expected);
        // Several fields can be set but one fault is told: an open cover or an error also wins
        // over offline. The drawer pin, the feed button and paper near its end are no fault.
        EXPECT_EQ(fault_of(s), c.fault);
    }
}

TEST(EscposStatus, NoByteOfAProcessIdAnswerLooksLikeAStatus) {
    EXPECT_EQ(process_id_request(42), std::string("\x1d\x28\x48\x06\x00\x30\x30\x30\x30\x34\x32", 11));
    // The id is sent back as four digits, 42 as 0042, between 37h 22h and a closing zero byte. The
    // length of 7 is given so that the zero is part of the expected string.
    EXPECT_EQ(process_id_answer(42), std::string("\x37\x22\x30\x30\x34\x32\x00", 7));
    // Only the last four digits of an id are kept, so ids 10000 apart share an answer.
    EXPECT_EQ(process_id_answer(10007), process_id_answer(7));
    for (unsigned char b : process_id_answer(9999)) EXPECT_FALSE(is_status_byte(b)) << int(b);
}

TEST(EscposStatus, SaysTheFaultAndTheSalesItHolds) {
    EscposStatus paper;
    paper.paper_end = true;
    EscposStatus cover;
    cover.cover_open = true;
    EscposStatus offline;
    offline.online = false;
    EscposStatus cutter;
    cutter.error = cutter.cutter_error = true;
    struct Case {
        EscposStatus status;
        std::vector<std::string> sales;
        std::string said;
    };
    // The count takes in sales without a name, while the brackets list only named ones: "S-0001"
    // and "" make 2 receipts but show one name. Without a fault the sentence is empty, even when
    // sales wait.
    const Case cases[] = {
        {paper, {}, "KASIR1 is out of paper"},
        {paper, {"S-0001"}, "KASIR1 is out of paper: 1 receipt waits (S-0001)"},
        {paper, {"S-0001", "S-0002"}, "KASIR1 is out of paper: 2 receipts wait (S-0001, S-0002)"},
        {paper, {"S-0001", ""}, "KASIR1 is out of paper: 2 receipts wait (S-0001)"},
        {paper, {""}, "KASIR1 is out of paper: 1 receipt waits"},
        {cover, {"S-0003"}, "KASIR1 has its cover open: 1 receipt waits (S-0003)"},
        {offline, {}, "KASIR1 is offline"},
        {cutter, {}, "KASIR1 is in error (its cutter)"},
        {EscposStatus{}, {"S-0001"}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(waiting_sentence("KASIR1", c.status, c.sales), c.said);
}

// The answers as a printer sends them: in any order, cut anywhere, with
// bytes of no answer between them.
TEST(EscposStatus, SortsTheAnswersHoweverTheyCome) {
    struct Case {
        const char* what;
        std::vector<std::string> reads;
        std::vector<unsigned char> statuses;
        bool answered;  // the process-ID answer for 1
    };
    // A process-ID answer is taken as a whole, also across reads. The last digit of 0002 is 32h,
    // which alone has the bits of a status, yet that row counts none. When the pattern breaks, the
    // byte that broke it is judged afresh, so 37h 22h 30h 12h still yields the status 0x12.
    const Case cases[] = {
        {"four statuses", {std::string("\x12\x16\x12\x1e", 4)}, {0x12, 0x16, 0x12, 0x1e}, false},
        {"an answer cut in three, statuses between",
         {std::string("\x12\x37\x22", 3), std::string("00", 2), std::string("01\0\x16\x12\x12", 6)},
         {0x12, 0x16, 0x12, 0x12}, true},
        {"another id", {std::string("\x37\x22" "0002\0", 7)}, {}, false},
        {"bytes of no answer", {std::string("\xff\x00\x12\x41\x12", 5)}, {0x12, 0x12}, false},
        // A stray 37h must not hold the statuses after it.
        {"a stray 37h", {std::string("\x37\x12\x12\x12\x12", 5)}, {0x12, 0x12, 0x12, 0x12}, false},
        {"an answer's start, then no digit", {std::string("\x37\x22\x30\x12", 4)}, {0x12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EscposAnswers answers;
        for (const std::string& read : c.reads) answers.feed(read);
        EXPECT_EQ(answers.has_process_id(1), c.answered);
        // This must stop the test on a wrong count, because take_status below is meant for four
        // held answers.
        ASSERT_EQ(answers.statuses(), c.statuses.size());
        if (c.statuses.size() == 4) {
            // Taking the four removes them, so the next round starts from zero, and they keep the
            // order they came in.
            const auto four = answers.take_status();
            EXPECT_EQ(std::vector<unsigned char>(four.begin(), four.end()), c.statuses);
            EXPECT_EQ(answers.statuses(), 0u);
        }
    }
}
