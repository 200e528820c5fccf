#include <gtest/gtest.h>

#include "tunnel/link/protocol/messages.h"
#include "tunnel/receipt/template_names.h"

using namespace nt;

TEST(LoginMessage, JoinsTheListsInOrder) {
    EXPECT_EQ(build_login_message("RIV-EZERODIABC123", {"Printer A", "Printer B"}, {"T1", "T2"}),
              "LOGIN#RIV-EZERODIABC123#P#Printer A;Printer B#JN#T1;T2");
    EXPECT_EQ(build_login_message("RIV-EZERODIX", {}, {"T1"}), "LOGIN#RIV-EZERODIX#P##JN#T1");
    // Empty printer names are dropped together with their separator, so {"", "", "P"} gives P and
    // not ;;P.
    EXPECT_EQ(build_login_message("S", {"", "", "P"}, {}), "LOGIN#S#P#P#JN#");

    std::vector<std::string> names(kTemplateNames.begin(), kTemplateNames.end());
    const std::string login = build_login_message("RIV-EZERODIABC123", {"Printer A", "Printer B"}, names);
    EXPECT_TRUE(login.starts_with("LOGIN#RIV-EZERODIABC123#P#Printer A;Printer B#JN#FAKTUR CONT FORM EPSON LX "
                                  "DENGAN LOGO;STANDART (Template 1);SMALL;"));
    EXPECT_TRUE(login.ends_with(";CUSTOM NOTA;CONT. FORM 1/2 A4"));
}

TEST(Classify, LinkStageNeedsExactTexts) {
    EXPECT_EQ(classify_link_text("SUKSES#KONEKSI"), LinkText::Greeting);
    EXPECT_EQ(classify_link_text("JANGAN_KONEK_LAGI"), LinkText::NoReconnect);
    EXPECT_EQ(classify_link_text("PONG"), LinkText::Pong);
    // One extra space or lower case is enough to miss the exact match. Such a text still goes to
    // the inbox instead of being dropped.
    for (const char* t : {"PONG ", "pong", " SUKSES#KONEKSI", "EXIT_OKE", ""})
        EXPECT_EQ(classify_link_text(t), LinkText::ToInbox) << t;
}

TEST(Classify, DispatcherStageInItsOrder) {
    struct Case { const char* text; InboxText kind; };
    // CETAK_NOTA at the start, after optional spaces, wins over keywords inside its JSON, so the
    // words on a receipt cannot turn it into a pairing message. EXIT_OKE must be the whole text
    // once the blanks around it are gone.
    const Case cases[] = {
        {"KODE_OTO#1234", InboxText::Pairing},
        {"xx KODE_OTO#", InboxText::Pairing},
        {" EXIT_OKE\r\n", InboxText::Exit},
        {"EXIT_OKE now", InboxText::Ignored},
        {"LINKED#Toko Maju", InboxText::Linked},
        {"CETAK_NOTA#12###=>{}", InboxText::PrintRequest},
        {"  CETAK_NOTA#12###=>{\"keterangan\":\"KODE_OTO#1\"}", InboxText::PrintRequest},
        {"CETAK_NOTA#12###=>{\"keterangan\":\"LINKED#x\"}", InboxText::PrintRequest},
        // not at the start: the keyword order decides
        {"x CETAK_NOTA#12###=>{\"a\":\"KODE_OTO#1\"}", InboxText::Pairing},
        {"x CETAK_NOTA#12###=>{}", InboxText::PrintRequest},
        {"PONG ", InboxText::Ignored},
        {"", InboxText::Ignored},
    };
    for (const auto& c : cases) EXPECT_EQ(classify_inbox_text(c.text), c.kind) << c.text;
}

TEST(Extract, FieldsAndDocument) {
    EXPECT_EQ(extract_field("KODE_OTO#"), "");
    EXPECT_EQ(extract_field("KODE_OTO#AB12"), "AB12");
    // The field runs from the first # to the end, later # signs included.
    EXPECT_EQ(extract_field("x#LINKED#Toko"), "LINKED#Toko");
    EXPECT_EQ(extract_print_document("CETAK_NOTA#7###=>{}"), "{}");
    // The cut is made at the first ###=>, so the same marker inside the JSON survives.
    EXPECT_EQ(extract_print_document("CETAK_NOTA#7###=>{\"a\":\"###=>b\"}"), "{\"a\":\"###=>b\"}");
    EXPECT_EQ(extract_print_document("CETAK_NOTA#7"), "K_NOTA#7");  // from the fifth character on
    // Without the marker four characters are skipped; abc has three, so the result is empty and
    // not an exception.
    EXPECT_EQ(extract_print_document("abc"), "");
}
