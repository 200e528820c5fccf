// The printer box of the output stage: the previous printer for a request
// that names none, names checked against the start-up list, which is read
// again for a name not on it.
#include "tunnel/devices/printer_choice.h"

#include <gtest/gtest.h>

#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

using List = std::vector<std::string>;

TEST(PrinterChoice, ANameNotOnTheStartUpListIsLookedForAgain) {
    // The return type is spelled out because a lambda that only throws would be deduced as void
    // and would not fit a reader that returns a list.
    const auto unreachable = []() -> List { throw SpoolerUnavailable("the print spooler is not running (test)"); };
    const struct {
        const char* what;
        // No value means the list could not be read at the start, which differs from an empty
        // list: "GUDANG" is then taken unchecked if the second read fails too.
        std::optional<List> listed;
        PrinterChoice::ReadList read_again;
        std::string asked;
        std::optional<std::string> chosen;  // none: not installed
    } cases[] = {
        {"on the list, in its own spelling", List{"KASIR", "GUDANG"}, nullptr, "gudang", "GUDANG"},
        {"installed since the start", List{"KASIR"}, [] { return List{"KASIR", "GUDANG"}; }, "GUDANG", "GUDANG"},
        {"not installed now either", List{"KASIR"}, [] { return List{"KASIR"}; }, "GUDANG", std::nullopt},
        {"the spooler cannot say: the list known", List{"KASIR"}, unreachable, "GUDANG", std::nullopt},
        {"never listed, and not now", std::nullopt, unreachable, "GUDANG", "GUDANG"},
        {"never listed, checked now", std::nullopt, [] { return List{"KASIR"}; }, "GUDANG", std::nullopt},
    };
    for (const auto& c : cases) {
        PrinterChoice choice(c.listed, c.read_again);
        // Taken before the call, so that a refused name can be shown to leave the current printer
        // as it was.
        const std::string before = choice.current();
        if (c.chosen) {
            EXPECT_EQ(choice.choose(c.asked), *c.chosen) << c.what;
            EXPECT_EQ(choice.current(), *c.chosen) << c.what;
        } else {
            EXPECT_THROW(choice.choose(c.asked), PrinterError) << c.what;
            EXPECT_EQ(choice.current(), before) << c.what;
        }
    }
}

TEST(PrinterChoice, NoNameIsThePreviousPrinterAndTheFirstBeforeAny) {
    // Neither name needs a second read, so no reader is given.
    PrinterChoice choice(List{"KASIR", "GUDANG"}, nullptr);
    EXPECT_EQ(choice.choose(""), "KASIR");
    // Called for its effect on the current printer: the next empty name gives "GUDANG", no longer
    // the first, "KASIR".
    choice.choose("GUDANG");
    EXPECT_EQ(choice.choose(""), "GUDANG");
    // With an empty list there is neither a previous printer nor a first one to fall back on.
    PrinterChoice none(List{}, nullptr);
    EXPECT_THROW(none.choose(""), PrinterError);
}

// What the cashier reads about a name that is not installed: which are.
TEST(InstalledPrinter, AnUnknownNameIsToldWithThePrintersThatAre) {
    EXPECT_EQ(installed_printer({"KASIR", "GUDANG"}, "kasir"), "KASIR");
    const struct {
        List installed;
        std::string said;
    } cases[] = {
        {{"KASIR", "GUDANG"}, "Printer \"DAPUR\" is not installed; the installed printers are \"KASIR\", \"GUDANG\""},
        {{}, "Printer \"DAPUR\" is not installed; no printer is installed"},
    };
    for (const auto& c : cases) {
        try {
            installed_printer(c.installed, "DAPUR");
            // Reached only when nothing was thrown; it records the failure without ending the
            // test, so the other case still runs.
            ADD_FAILURE() << "no error";
        } catch (const PrinterError& e) {
            EXPECT_EQ(std::string(e.what()), c.said);
        }
    }
}

}  // namespace
}  // namespace nt
