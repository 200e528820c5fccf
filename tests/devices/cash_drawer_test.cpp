#include "tunnel/devices/cash_drawer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/memory_spooler.h"
#include "tunnel/devices/printer_choice.h"

namespace nt {
namespace {


const char kKick[] = "27,112,0,48,251";
// The length is given because the third byte is NUL; without it the string would end after two
// bytes.
const std::string kKickBytes("\x1B\x70\x00\x30\xFB", 5);

TEST(DrawerCommand, FieldsBecomeBytes) {
    struct Case {
        const char* text;
        std::string bytes;
    };
    // The kick has five values and four commas. A trailing fifth comma is accepted but empties the
    // whole result, not just the last field.
    for (const Case& c : {Case{kKick, kKickBytes}, Case{"27,120,1", "\x1B\x78\x01"}, Case{"7", "\x07"},
                          Case{"0,255", std::string("\x00\xFF", 2)},
                          Case{"27,112,0,48,251,", ""},  // five commas: nothing is sent
                          Case{"27,112,0,48,251,,", ""}}) {
        EXPECT_EQ(parse_drawer_command(c.text).bytes(), c.bytes) << c.text;
    }
}

TEST(DrawerCommand, MalformedCommandsAreRejectedWhenParsed) {
    for (const char* text : {"27,112,0,48,251,7",  // a sixth value
                             "27,,0", ",7", "7,", "",   // a byte that would be undefined
                             "27,x", "1b", "2 7", "27.5"}) {
        EXPECT_THROW(parse_drawer_command(text), DrawerCommandError) << "'" << text << "'";
    }
}

// Parsing accepts any whole number, even one too long for a 64-bit integer; the 0 to 255 check
// waits for bytes().
TEST(DrawerCommand, ValueOutsideAByteIsRejectedWhenItsByteIsProduced) {
    for (const char* text : {"300", "27,-1", "27,112,0,48,256", "99999999999999999999999"}) {
        DrawerCommand command = parse_drawer_command(text);
        EXPECT_THROW(command.bytes(), DrawerCommandError) << text;
    }
}

TEST(DrawerCommand, DevicePortNames) {
    struct Case {
        const char* port;
        const char* path;
    };
    // Numbers shift down by one, so COM60 becomes ttyS59, and case is ignored. COM0 has no device
    // below it and, like other names that don't fit the pattern, comes back unchanged.
    for (const Case& c : {Case{"COM1", "/dev/ttyS0"}, Case{"COM60", "/dev/ttyS59"}, Case{"com2", "/dev/ttyS1"},
                          Case{"LPT1", "/dev/lp0"}, Case{"LPT40", "/dev/lp39"}, Case{"/dev/usb/lp0", "/dev/usb/lp0"},
                          Case{"COM0", "COM0"}, Case{"COM", "COM"}, Case{"COM1x", "COM1x"}, Case{"LPT+1", "LPT+1"}}) {
        EXPECT_EQ(device_port_path(c.port), c.path) << c.port;
    }
}

// The kick on the receipt printer, as the output stage sends it: the
// printer box's choice, then one job.
PrintDrawerKick kick_on(MemorySpooler& spooler, PrinterChoice& choice, const std::string& printer) {
    return [&spooler, &choice, printer](std::string bytes) { spooler.submit({choice.choose(printer), std::move(bytes)}); };
}

class OpenCashDrawerOnPrinter : public ::testing::Test {
protected:
    MemorySpooler spooler{{"receipt", "kitchen"}};
    PrinterChoice choice{spooler.printers(), {}};
    DeviceSettings settings;
    void open(const char* port, const char* command, const std::string& printer = "") {
        settings.drawer_command_port = port;
        settings.drawer_command = command;
        open_cash_drawer(settings, kick_on(spooler, choice, printer));
    }
};

TEST_F(OpenCashDrawerOnPrinter, DefaultPortSendsExactlyTheCommandAsOneJob) {
    open("DEFAULT", kKick);
    ASSERT_EQ(spooler.jobs().size(), 1u);
    EXPECT_EQ(spooler.jobs()[0].printer, "receipt");
    EXPECT_EQ(spooler.jobs()[0].bytes, kKickBytes);

    open("DEFAULT", "27,112,0,48,251,");  // an empty job
    ASSERT_EQ(spooler.jobs().size(), 2u);
    EXPECT_EQ(spooler.jobs()[1].bytes, "");
}

TEST_F(OpenCashDrawerOnPrinter, DefaultPortUsesTheNamedPrinter) {
    open("DEFAULT", "7", "kitchen");
    ASSERT_EQ(spooler.jobs().size(), 1u);
    EXPECT_EQ(spooler.jobs()[0].printer, "kitchen");
    // The unknown name fails before a job begins, so the count stays at one.
    EXPECT_THROW(open("DEFAULT", "7", "Front Desk"), PrinterError);
    EXPECT_EQ(spooler.jobs().size(), 1u);
}

TEST_F(OpenCashDrawerOnPrinter, ValueOutsideAByteSendsNoJob) {
    EXPECT_THROW(open("DEFAULT", "27,300"), DrawerCommandError);
    EXPECT_TRUE(spooler.jobs().empty());
}

// Parsing comes before the port is looked at, so a syntax error reaches the caller even for a
// device path, where later errors are swallowed.
TEST_F(OpenCashDrawerOnPrinter, MalformedCommandSendsNothingWhateverThePort) {
    for (const char* port : {"DEFAULT", "Def TMU", "/nonexistent/device"}) {
        EXPECT_THROW(open(port, "27,112,0,48,251,7"), DrawerCommandError) << port;
    }
    EXPECT_TRUE(spooler.jobs().empty());
}

TEST_F(OpenCashDrawerOnPrinter, DefTmuSendsNothing) {
    open("Def TMU", kKick);
    EXPECT_TRUE(spooler.jobs().empty());
}

TEST(OpenCashDrawer, DefaultPortWithoutPrinterIsAnError) {
    MemorySpooler spooler{{}};
    PrinterChoice choice{spooler.printers(), {}};
    DeviceSettings settings;
    settings.drawer_command_port = "DEFAULT";
    settings.drawer_command = kKick;
    EXPECT_THROW(open_cash_drawer(settings, kick_on(spooler, choice, "")), PrinterError);
    EXPECT_TRUE(spooler.jobs().empty());
}

// The far end of a serial line, as a FIFO read by the test.
class DrawerDevice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
    }
    void TearDown() override { close(reader); }
    std::string received() {
        std::string bytes;
        char buffer[64];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }
    std::string open(const std::string& port, const char* command) {
        settings.drawer_command_port = port;
        settings.drawer_command = command;
        return open_cash_drawer(settings, [this](std::string bytes) { spooler.submit({"receipt", std::move(bytes)}); });
    }
    test::TempDir dir;
    std::string fifo = dir / "ttyS0";
    int reader = -1;
    MemorySpooler spooler{{"receipt"}};
    DeviceSettings settings;
};

TEST_F(DrawerDevice, GetsTheCommandThenCrLf) {
    EXPECT_EQ(open(fifo, kKick), "");
    EXPECT_EQ(received(), kKickBytes + "\r\n");
    EXPECT_TRUE(spooler.jobs().empty());
}

// Neither call may leave even the CR LF behind. The value 300, which throws on a printer port, is
// silent here; one read at the end covers both calls.
TEST_F(DrawerDevice, GetsNothingForFiveCommasOrABadValueAndTheErrorIsSwallowed) {
    open(fifo, "27,112,0,48,251,");
    EXPECT_NO_THROW(open(fifo, "27,300"));
    EXPECT_EQ(received(), "");
}

TEST_F(DrawerDevice, NeverCreatesOrEmptiesAFile) {
    std::string file = dir / "COM1";
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // drawer code opens it.
    std::ofstream(file) << "keep";
    EXPECT_NO_THROW(open(file, kKick));
    std::ifstream in(file);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep");

    std::string missing = dir / "LPT9";
    EXPECT_NO_THROW(open(missing, kKick));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(DrawerDevice, WithoutReaderTheWriteFailsSilently) {
    close(reader);
    reader = -1;
    // A blocking write-only open of a FIFO waits until a reader comes, and none will.
    EXPECT_NO_THROW(open(fifo, kKick));  // must not hang either
    // Gives TearDown an open descriptor to close.
    reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
}

// A port the kick cannot reach says why, and never holds the sale for
// long: missing, a file, a FIFO nobody reads, one whose reader takes nothing.
TEST(DrawerPort, AKickThatCannotReachThePortSaysWhyWithinItsTimeLimit) {
    using namespace std::chrono_literals;
    test::TempDir dir;
    const std::string file = dir / "file";
    std::ofstream(file) << "x";
    const std::string lonely = dir / "lonely";
    const std::string full = dir / "full";
    ASSERT_EQ(mkfifo(lonely.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(full.c_str(), 0600), 0);
    const int reader = ::open(full.c_str(), O_RDONLY | O_NONBLOCK);
    const int filler = ::open(full.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(filler, 0);
    const std::string block(4096, 'x');
    while (write(filler, block.data(), block.size()) > 0) {
    }
    while (write(filler, block.data(), 1) > 0) {
    }
    const struct {
        std::string port;
        std::string said;
    } cases[] = {
        {dir / "ttyS9", "cannot be opened: No such file or directory"},
        {file, "is not a device; nothing was sent"},
        {lonely, "cannot be opened: No such device or address"},
        {full, "did not take the drawer command within 100 ms"},
    };
    for (const auto& c : cases) {
        const std::string said = write_to_device_port(c.port, kKickBytes, true, 100ms);
        EXPECT_EQ(said, "the drawer port \"" + c.port + "\" (" + c.port + ") " + c.said) << c.port;
    }
    EXPECT_EQ(test::file_content(file), std::optional<std::string>("x"));
    close(filler);
    close(reader);
}

}  // namespace
}  // namespace nt
