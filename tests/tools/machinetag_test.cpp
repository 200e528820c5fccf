/*
 * Runs the built machinetag program as a child process and checks its output, its error text and
 * its exit code. MACHINETAG_ID_FILE points it at files written here, so a known id gives a known
 * tag; one test uses the machine's own id instead and is skipped where there is none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/run_program.h"

namespace {

const std::string kMachinetag = std::string(NT_BIN_DIR) + "/machinetag";

// The process id in the name keeps test programs running at the same time apart. The stream is a
// temporary, so the file is written and closed before the path is returned. The caller removes the
// file.
std::string write_temp_file(const std::string& name, const std::string& content) {
    auto path = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
}

// The derivation checked against a published HMAC-SHA256 vector (RFC 4231,
// test case 2): key "Jefe", data "what do ya want for nothing?" gives
// 5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843. The
// line end of the id file is not part of the id.
TEST(Machinetag, PrintsTheFirstSixteenBytesOfTheKeyedHashInUpperCaseHex) {
    std::string id_file = write_temp_file("machine-id", "what do ya want for nothing?\n");
    auto result = nt::test::run_program({kMachinetag}, {{"MACHINETAG_ID_FILE", id_file}, {"MACHINETAG_KEY", "Jefe"}});
    std::filesystem::remove(id_file);
    EXPECT_EQ(result.exit_code, 0);
    // 16 bytes make 32 hex digits, the first half of the 64-digit hash above.
    EXPECT_EQ(result.out, "5BDCC146BF60754E6A042426089575C7");  // no line end
    EXPECT_EQ(result.err, "");
}

TEST(Machinetag, IsStableOnThisMachineAndHidesTheMachineId) {
    std::ifstream id_file("/etc/machine-id");
    std::string machine_id;
    if (!(id_file >> machine_id)) GTEST_SKIP() << "this machine has no /etc/machine-id";
    // A nullopt removes the variable from the child's environment, so values set for the test run
    // cannot change the result.
    const std::map<std::string, std::optional<std::string>> as_installed = {{"MACHINETAG_ID_FILE", std::nullopt},
                                                                            {"MACHINETAG_KEY", std::nullopt}};
    auto first = nt::test::run_program({kMachinetag}, as_installed);
    auto second = nt::test::run_program({kMachinetag}, as_installed);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(first.out.size(), 32u);
    EXPECT_EQ(first.out.find_first_not_of("0123456789ABCDEF"), std::string::npos) << first.out;
    EXPECT_EQ(first.out.find(machine_id.substr(0, 8)), std::string::npos);
    // The tag is in upper case, so the id is raised too; otherwise the difference in case alone
    // would satisfy the check below.
    for (char& c : machine_id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(first.out, machine_id.substr(0, 32));
}

TEST(Machinetag, WithoutMachineIdSaysSoOnStandardErrorAndFails) {
    std::string blank = write_temp_file("machine-id-blank", " \n");
    // Two ways to have no id: a file that does not exist and one with only a blank and a line end.
    // Both must exit with 1, print no tag and name the file in the error text.
    for (const std::string& id_file : {std::string("/nonexistent/machine-id"), blank}) {
        auto result = nt::test::run_program({kMachinetag}, {{"MACHINETAG_ID_FILE", id_file}});
        EXPECT_EQ(result.exit_code, 1) << id_file;
        EXPECT_EQ(result.out, "") << id_file;
        EXPECT_NE(result.err.find(id_file), std::string::npos) << result.err;
    }
    std::filesystem::remove(blank);
}

}  // namespace
