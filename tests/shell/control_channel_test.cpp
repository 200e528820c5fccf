// The station's local socket: its user's alone, taken over from a killed
// station, gone with the station, and one per state folder.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <future>

#include "tests/support/scratch_dir.h"
#include "tunnel/shell/control_channel.h"

namespace nt {
namespace {

using namespace std::chrono_literals;

// Uses lstat, so a symbolic link would be judged itself and not its target. The mask keeps the
// setuid, setgid and sticky bits too, so a comparison with 0700 is exact. A path that cannot be
// read gives 0, which matches none of the modes expected here.
unsigned mode_of(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 07777;
}

// One line asked and answered at the listener, the way the server does it:
// a client that asked nothing gets nothing.
std::string echo_once(ControlListener& listener) {
    // Goes on to the next connection until one delivers a whole line, so a client that is turned
    // away or leaves early does not use up the single answer. A stopped listener ends the loop
    // with a null connection.
    for (;;) {
        const std::unique_ptr<ControlConnection> connection = listener.accept();
        if (!connection) return "(stopped)";
        const ControlConnection::Received got = connection->read_line(100, 30s);
        if (got.outcome != ControlConnection::Read::Line) continue;
        connection->write_all("echo " + got.line + "\n", 30s);
        return got.line;
    }
}

// Blocks until the answer arrives, so a thread must already be serving, or start to, on the same
// folder. The newline added here is what completes the request for read_line.
std::string ask(const std::string& state_dir, const std::string& line) {
    const std::unique_ptr<ControlConnection> connection = connect_control(state_dir, 30s);
    EXPECT_TRUE(connection->write_all(line + "\n", 30s));
    return connection->read_line(100, 30s).line;
}

TEST(ControlChannel, IsASocketOfItsUserAloneInAFolderOfItsOwn) {
    ScratchDir dir;
    // With the state folder open to everyone, the privacy checked below has to come from the
    // control folder and the socket themselves.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);  // a portable copy's folder others may read
    const auto listener = ControlListener::open(dir.path());
    const std::string socket = control_address(dir.path());
    EXPECT_EQ(socket, dir.file("control/station.sock"));
    EXPECT_EQ(mode_of(dir.file("control")), 0700u);
    EXPECT_EQ(mode_of(socket), 0600u);
    struct stat st {};
    ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
}

// The folder exists with mode 0777 before the listener opens, so creating it with the right mode
// is not enough: open must also tighten one it finds.
TEST(ControlChannel, AFolderLeftOpenToOthersIsMadePrivateAgain) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("control"));
    std::filesystem::permissions(dir.file("control"), std::filesystem::perms::all);
    const auto listener = ControlListener::open(dir.path());
    EXPECT_EQ(mode_of(dir.file("control")), 0700u);
}

TEST(ControlChannel, AnswersAndIsGoneWithTheStation) {
    ScratchDir dir;
    {
        // The inner block ends the listener's life before the checks below. The served future is
        // collected inside it, so no thread still uses the listener when it is destroyed.
        const auto listener = ControlListener::open(dir.path());
        auto served = std::async(std::launch::async, [&] { return echo_once(*listener); });
        EXPECT_EQ(ask(dir.path(), "hello"), "echo hello");
        EXPECT_EQ(served.get(), "hello");
    }
    EXPECT_FALSE(std::filesystem::exists(control_address(dir.path())));
    EXPECT_THROW(connect_control(dir.path(), 30s), NoStationListening);
    // A folder where no listener was ever opened gives the same exception as one whose station has
    // gone.
    ScratchDir never_ran;
    EXPECT_THROW(connect_control(never_ran.path(), 30s), NoStationListening);
}

// A killed station leaves its socket file; nothing answers there.
TEST(ControlChannel, ASocketLeftByAKilledStationIsTakenOver) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.file("control"));
    std::filesystem::permissions(dir.file("control"), std::filesystem::perms::owner_all);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = control_address(dir.path());
    // Strictly less, because the copy below also takes the terminating NUL.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file, and closing the descriptor does not remove it. That leaves a
    // file on disk with no process behind it, as after a kill.
    ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    // Checked before the takeover: the file alone must not pass for a running station.
    EXPECT_THROW(connect_control(dir.path(), 30s), NoStationListening);

    const auto listener = ControlListener::open(dir.path());
    auto served = std::async(std::launch::async, [&] { return echo_once(*listener); });
    EXPECT_EQ(ask(dir.path(), "after"), "echo after");
    served.get();
}

TEST(ControlChannel, ASecondListenerOnTheFolderIsRefused) {
    ScratchDir dir;
    const auto first = ControlListener::open(dir.path());
    // Unlike the stale file above, this socket has a live listener behind it, so the second open
    // must throw and leave the file in place.
    EXPECT_THROW(ControlListener::open(dir.path()), std::runtime_error);
    // The first still answers: the refused one took nothing away.
    auto served = std::async(std::launch::async, [&] { return echo_once(*first); });
    EXPECT_EQ(ask(dir.path(), "still"), "echo still");
    served.get();
}

// Deeper than a socket address holds: the folder's descriptor stands in for its path.
TEST(ControlChannel, AStateFolderDeeperThanASocketAddressStillWorks) {
    ScratchDir dir;
    std::string deep = dir.path();
    while (deep.size() < 150) deep += "/a-rather-long-folder-name";
    std::filesystem::create_directories(deep);
    // Makes sure that the address really is too long for sun_path; with a shorter one the test
    // would pass without trying the long-path case.
    ASSERT_GE(control_address(deep).size(), sizeof(sockaddr_un::sun_path));
    const auto listener = ControlListener::open(deep);
    auto served = std::async(std::launch::async, [&] { return echo_once(*listener); });
    EXPECT_EQ(ask(deep, "deep"), "echo deep");
    served.get();
}

TEST(ControlChannel, StopEndsAcceptAndTheReadsOfItsConnections) {
    ScratchDir dir;
    const auto listener = ControlListener::open(dir.path());
    // The connection waits in the listener's queue until accept is called, so both ends can be set
    // up on one thread.
    const auto silent = connect_control(dir.path(), 30s);  // sends nothing
    const auto connection = listener->accept();
    ASSERT_TRUE(connection);
    // The limit of an hour is far longer than the test should take, so a prompt return can only
    // come from stop. The other thread may reach its accept before or after stop is called, and
    // both orders must end in null.
    auto reading = std::async(std::launch::async, [&] { return connection->read_line(100, std::chrono::hours(1)); });
    auto accepting = std::async(std::launch::async, [&] { return listener->accept(); });
    listener->stop();
    EXPECT_EQ(reading.get().outcome, ControlConnection::Read::Closed);
    EXPECT_EQ(accepting.get(), nullptr);
}

TEST(ControlChannel, ALineLongerThanItsLimitIsCutThere) {
    ScratchDir dir;
    const auto listener = ControlListener::open(dir.path());
    const auto client = connect_control(dir.path(), 30s);
    // Sent before anyone accepts: 300 bytes fit in the socket's buffer, so the write does not wait
    // for a reader.
    ASSERT_TRUE(client->write_all(std::string(300, 'x') + "\n", 30s));
    const auto connection = listener->accept();
    const ControlConnection::Received got = connection->read_line(100, 30s);
    EXPECT_EQ(got.outcome, ControlConnection::Read::TooLong);
    // The first 100 of the 300 bytes are kept and handed over along with the TooLong outcome.
    EXPECT_EQ(got.line.size(), 100u);
}

// Another user let into the folder by mistake still gets no answer.
TEST(ControlChannel, AnotherUserIsTurnedAwayUnanswered) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
    ScratchDir dir;
    const auto listener = ControlListener::open(dir.path());
    const std::string path = control_address(dir.path());
    // The state folder, the control folder and the socket are all opened up, so file permissions
    // no longer stop the other user and the refusal has to come from the listener itself.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    std::filesystem::permissions(dir.file("control"), std::filesystem::perms::all);
    std::filesystem::permissions(path, std::filesystem::perms::all);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // Forked before the serving thread starts: a child forked beside a
    // running thread may inherit a lock that thread held, and hang on it.
    const pid_t child = ::fork();
    // The child leaves through _exit on each path, so it runs no destructors or exit handlers;
    // otherwise it could remove the scratch folder that the parent still uses. The group is
    // changed first, because after setuid the process no longer has the right to change it.
    if (child == 0) {
        // 2: connected as nobody but answered; 1: could not even try.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
        const char line[] = "from nobody\n";
        // Without the terminating NUL, so exactly one line goes out. The read that follows gives 0
        // or an error when the connection is closed unanswered, and the child then exits with 0.
        if (::write(fd, line, sizeof line - 1) < 0) ::_exit(1);
        char answer[64];
        ::_exit(::read(fd, answer, sizeof answer) > 0 ? 2 : 0);
    }
    auto served = std::async(std::launch::async, [&] { return echo_once(*listener); });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The station's own user is answered next.
    EXPECT_EQ(ask(dir.path(), "own"), "echo own");
    // echo_once returns the first line it receives, so "own" also shows that the line from nobody
    // was never handed over as a request.
    EXPECT_EQ(served.get(), "own");
}

}  // namespace
}  // namespace nt
