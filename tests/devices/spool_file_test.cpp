// The file a print job waits in on disk: what goes in comes back, and a
// file that is not whole is refused rather than printed.
#include "tunnel/devices/spool_file.h"

#include <gtest/gtest.h>

namespace nt {
namespace {

TEST(SpoolFile, AJobComesBackAsItWasWrittenWhateverItsTextsHold) {
    SpooledJob job;
    job.printer = "Kasir 1";
    // The percent sign has to be escaped as well: "%01" is written as "%2501", and without that
    // step reading it back would give the byte 0x01 instead of three characters.
    job.kode = "TRX%01\r\nINJECTED: x";  // a header line break must not get out
    job.time_ms = 1765843200123;
    job.sequence = 17;
    job.job_name = "RIV-EZERODIABC-1765843100000-17";
    // The length 11 is passed because the bytes hold a NUL, where a plain C string would end. The
    // literal is split before "A" so that the hex escape does not swallow it. The "\n\n" inside
    // checks that only the first blank line ends the header.
    job.bytes = std::string("\x1B\x40" "A\r\n\0\n\n\x1D\x56\x01", 11);

    const std::string file = encode_spool_file(job);
    EXPECT_EQ(file.substr(0, file.find("\n\n") + 2),
              "norvane-tunnel spool 1\nprinter: Kasir 1\nkode: TRX%2501%0D%0AINJECTED: x\ntime: 1765843200123\n"
              "sequence: 17\njob-name: RIV-EZERODIABC-1765843100000-17\nlength: 11\n\n");
    const SpooledJob back = decode_spool_file(file);
    EXPECT_EQ(back.printer, job.printer);
    EXPECT_EQ(back.kode, job.kode);
    EXPECT_EQ(back.time_ms, job.time_ms);
    EXPECT_EQ(back.sequence, job.sequence);
    EXPECT_EQ(back.job_name, job.job_name);
    EXPECT_EQ(back.bytes, job.bytes);

    // An empty job and empty texts too.
    const SpooledJob empty = decode_spool_file(encode_spool_file(SpooledJob{}));
    EXPECT_EQ(empty.bytes, "");
    EXPECT_EQ(empty.kode, "");
}

TEST(SpoolFile, AFileThatIsNotWholeIsRefused) {
    // The payload is three bytes, so cutting one off must give "holds 2 bytes, not 3" and adding
    // "D" must give 4.
    const std::string good = encode_spool_file({"KASIR", "T1", 5, 1, "n", "ABC"});
    const struct {
        std::string content;
        const char* says;
    } cases[] = {
        {"", "header"},
        {"something else\n\nABC", "not a spooled print job"},
        {good.substr(0, good.size() - 1), "holds 2 bytes, not 3"},
        {good + "D", "holds 4 bytes, not 3"},
        {good.substr(0, good.find("length")), "ends inside its header"},
        {"norvane-tunnel spool 1\nprinter: KASIR\ntime: 5\nsequence: 1\n\nABC", "lacks"},
        {"norvane-tunnel spool 1\ntime: 5x\nsequence: 1\nlength: 0\n\n", "\"time\" is not a number"},
        {"norvane-tunnel spool 1\nkode: 50%\ntime: 5\nsequence: 1\nlength: 0\n\n", "%-escape"},
        {"norvane-tunnel spool 1\nkode\ntime: 5\nsequence: 1\nlength: 0\n\n", "no \": \""},
    };
    for (const auto& c : cases) {
        try {
            decode_spool_file(c.content);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "taken: " << c.content;
        } catch (const SpoolFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace nt
