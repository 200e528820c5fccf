/*
 * Checks how an address text is cut into sixteen slots, by line breaks or by width, and how header
 * lines are written to a receipt buffer. The splitters work on a buffer and slots that the caller
 * passes in and reuses, so the tests also look for leftovers of earlier calls. Too many pieces
 * raise JobError.
 */
#include <gtest/gtest.h>

#include "tunnel/receipt/address.h"
#include "tunnel/receipt/job_error.h"

using namespace nt;

TEST(AddressSplit, OneSlotPerLineWithoutLeadingBlanks) {
    ReceiptBuffer buffer;
    buffer.add("left over");
    AddressSlots slots;
    pecah_array("Jl. Merdeka 1\r\n  Blok B\r\n\r\nKota", buffer, slots);
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(slots[0], "Jl. Merdeka 1");
    EXPECT_EQ(slots[1], "Blok B");
    EXPECT_EQ(slots[2], "");
    EXPECT_EQ(slots[3], "Kota");

    pecah_array("Satu baris", buffer, slots);  // a shorter address clears the rest
    EXPECT_EQ(slots[0], "Satu baris");
    EXPECT_EQ(slots[1], "");
    EXPECT_EQ(slots[3], "");

    pecah_array("a\n   ", buffer, slots);  // only blanks after the last LF: no slot
    EXPECT_EQ(slots[0], "a");
    EXPECT_EQ(slots[1], "");
}

TEST(AddressSplit, MoreThanSixteenLinesFailAfterStoringSixteen) {
    ReceiptBuffer buffer;
    AddressSlots slots;
    std::string text;
    for (int i = 0; i < 17; ++i) text += "L" + std::to_string(i) + "\n";
    // L16 is the seventeenth line and has no slot, but the sixteen before it stay stored.
    EXPECT_THROW(pecah_array(text, buffer, slots), JobError);
    EXPECT_EQ(slots[15], "L15");
    text.resize(text.size() - 4);  // "L16\n" gone: exactly sixteen
    EXPECT_NO_THROW(pecah_array(text, buffer, slots));
}

TEST(AddressSplit, StoreAddressPiecesOf34) {
    ReceiptBuffer buffer;
    AddressSlots slots;
    const std::string forty = std::string(34, 'a') + "  bcdef";
    pecah_array_alamat_toko(forty, buffer, slots);
    // The cut falls after 34 characters, and the second piece then loses its two leading blanks.
    EXPECT_EQ(slots[0], std::string(34, 'a'));
    EXPECT_EQ(slots[1], "bcdef");
    EXPECT_EQ(slots[2], "");
    // 34 * 17 characters make seventeen pieces, one more than there are slots.
    EXPECT_THROW(pecah_array_alamat_toko(std::string(34 * 17, 'x'), buffer, slots), JobError);
}

TEST(HeaderWriters, StoreHeaderAndCustomHeader) {
    ReceiptBuffer buffer;
    cetaknamatokomem1(buffer, StoreInfo{"TOKO", "", "Jl. A\r\nJl. B", "Kota"});
    EXPECT_EQ(buffer.lines(), (std::vector<std::string>{"TOKO", "Jl. A", "Jl. B", "Kota"}));
    buffer.clear();
    // An empty address and city still take a line each, whereas the empty second field above gave
    // none.
    cetaknamatokomem1(buffer, StoreInfo{"TOKO", "01.234", "", ""});
    EXPECT_EQ(buffer.lines(), (std::vector<std::string>{"TOKO", "01.234", "", ""}));

    buffer.clear();
    buatheadercustom(buffer, "Budi", "0812", "", "");
    ASSERT_EQ(buffer.size(), 11u);
    const std::string blanks(25, ' ');
    // Only this row has a value after the second run of blanks; the next two end with the blanks
    // because their fields are empty.
    EXPECT_EQ(buffer.lines()[6], blanks + "Budi" + blanks + "0812");
    EXPECT_EQ(buffer.lines()[7], blanks + "Budi" + blanks);
    EXPECT_EQ(buffer.lines()[8], blanks + "Budi" + blanks);
    EXPECT_EQ(buffer.lines()[0], "");
    EXPECT_EQ(buffer.lines()[10], "");
}
