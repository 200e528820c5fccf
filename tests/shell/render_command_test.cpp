/*
 * Runs the render command in-process on job files and compares its exit status, output and error
 * text with fixed expectations. A test builds a job document, lets a JobFile put it on disk,
 * passes the path and options through render(), and checks the CommandRun that comes back. Where
 * the expected text contains a time, --at fixes it, so the result does not hang on the clock.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "../receipt/job_fixture.h"
#include "tunnel/shell/render_command.h"

using namespace nt;

namespace {

struct CommandRun {
    int status;
    std::string out;
    std::string err;
};

CommandRun render(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_render_command(args, out, err);
    return {status, out.str(), err.str()};
}

// A job written to a temporary file for the command to read.
struct JobFile {
    std::string path;
    // mkstemp creates the file and overwrites the six X's in place, so the name has to be a
    // writable array. Its descriptor is closed because the text is written through the path
    // instead. The unnamed stream is destroyed at the end of its statement, which flushes the text
    // before a test can hand the path on.
    explicit JobFile(const std::string& text) {
        char name[] = "/tmp/nt_render_XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path = name;
        std::ofstream(path, std::ios::binary) << text;
    }
    ~JobFile() { std::remove(path.c_str()); }
};

}  // namespace

TEST(RenderCommand, WritesTheFramedPrinterJob) {
    JobFile big(test::base_job("BIG").dump());
    const CommandRun r = render({"--at=2024-06-15 10:30:05", big.path});
    EXPECT_EQ(r.status, 0);
    // Nine bytes in all: two that open the job, two empty lines of two bytes each, and three for
    // the cut (2 + 4 + 3).
    EXPECT_EQ(r.out, std::string("\x1B\x40\r\n\r\n\x1D\x56\x01", 9));
    // Printed as the station prints it, and said: a misspelt name lands here too.
    EXPECT_EQ(r.err, "render: the template \"BIG\" has no layout; its receipt holds no header, items or footer\n");

    JobFile sale(test::base_job().dump());
    const CommandRun t1 = render({"--at=2024-06-15 10:30:05", sale.path});
    ASSERT_EQ(t1.status, 0);
    EXPECT_TRUE(t1.out.starts_with("\x1B\x40TOKO MAJU\r\nJl. Merdeka 1\r\nBlok B\r\nBANDUNG\r\n"));
    // footer text, five empty lines, two feed lines, cut
    EXPECT_TRUE(t1.out.ends_with("TERIMA KASIH\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\x1D\x56\x01"));
    // The time is pushed to the right edge: 9 characters, 15 spaces and 8 characters make a line
    // of 32.
    EXPECT_NE(t1.out.find("SPG : ANI" + test::sp(15) + "10:30:05\r\n"), std::string::npos);
}

TEST(RenderCommand, RegionalOptionsReachTheReceipt) {
    auto job = test::base_job();
    // The comma here is read with the decimal separator passed below, and the total is written
    // back with both separators: 61500,5 becomes 61.500,5.
    job["grandtotal"] = "61500,5";
    JobFile sale(job.dump());
    const CommandRun r = render({"--decimal-separator=,", "--thousands-separator=.", "--time-separator=.",
                          "--at=2024-06-15 10:30:05", sale.path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("10.30.05"), std::string::npos);
    EXPECT_NE(r.out.find("Total   :    61.500,5\r\n"), std::string::npos);
}

TEST(RenderCommand, LogoTemplateIsPlainText) {
    auto job = test::base_job("FAKTUR CONT FORM EPSON LX DENGAN LOGO");
    JobFile file(job.dump());
    const CommandRun r = render({file.path});
    EXPECT_EQ(r.status, 0);
    // The lines the image library receives: joined by CR LF, no feed lines, no framing.
    EXPECT_TRUE(r.out.starts_with("Kepada : BUDI / " + test::sp(33) + "Tempo     : 0 Hari" + test::sp(12) + "\r\n"));
    // The last line is 76 spaces and a full stop, with no CR LF after it, because the separator
    // stands only between lines.
    EXPECT_TRUE(r.out.ends_with("\r\n" + test::sp(76) + "."));
}

TEST(RenderCommand, FailuresAndUsage) {
    auto bad = test::base_job();
    bad["grandtotal"] = "12a";
    JobFile failing(bad.dump());
    CommandRun r = render({failing.path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "render: job key \"grandtotal\": \"12a\" is not a number\n");

    auto other = test::base_job();
    // A transaction other than a sale is no error: status 0 and both streams empty, unlike the bad
    // number above.
    other["transaksi"] = "batal";
    JobFile nothing(other.dump());
    r = render({nothing.path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");

    // Each in words, without a library's own jargon.
    const std::string folder = ::testing::TempDir();
    // The text is 14 characters long, so the parser meets its end at column 15, the position
    // expected below.
    JobFile broken("{\"transaksi\": ");
    const std::vector<std::pair<std::string, std::string>> unreadable = {
        {"/no/such/file.json", "/no/such/file.json"},
        {folder, "is a folder, not a print document"},
        {broken.path, "not valid JSON: at line 1, column 15: syntax error"},
    };
    for (const auto& [path, says] : unreadable) {
        r = render({path});
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("json.exception"), std::string::npos) << r.err;
    }

    struct Case { std::vector<std::string> args; const char* says; };
    // The job in failing.path cannot be rendered either, so finding the option's own message shows
    // that the option is reported rather than the job's bad number.
    const Case usage[] = {
        {{"--colour=red", failing.path}, "unknown option \"--colour\""},
        {{"-x", failing.path}, "unknown option \"-x\""},
        {{}, "no FILE given"},
        {{"a.json", "b.json"}, "more than one FILE"},
        {{"--at=15/06/2024", failing.path}, "YYYY-MM-DD HH:MM:SS"},
        {{"--month-names=Jan,Feb", failing.path}, "twelve"},
        {{"--decimal-separator=,,", failing.path}, "exactly one character"},
        {{"--code-page=NOPE-1", failing.path}, "NOPE-1"},
    };
    for (const auto& c : usage) {
        r = render(c.args);
        EXPECT_NE(r.status, 0) << c.says;
        EXPECT_EQ(r.out, "") << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }

    r = render({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("usage: norvane_tunnel render"), std::string::npos);
}
