/*
 * Runs a CUPS scheduler of its own below root_, apart from the system's. start() writes the two
 * configuration files, spawns cupsd and waits until its socket takes connections; the constructor
 * turns an exception from there into text in failure_. pid_ decides whether the control methods
 * have a process to signal: it is set by the spawn and becomes -1 once the process is reaped or
 * could not be spawned. The queue methods run lpadmin against the private socket, so they need a
 * scheduler that is up and not paused.
 */
#include "demo/private_cupsd.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/child_processes.h"
#include "tests/support/run_program.h"

extern char** environ;

namespace nt::test {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";

bool accepts_connections(const std::string& socket_path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy adds no terminator; the zeroed address and the byte held back supply it. A path longer
    // than sun_path allows is cut, so the root directory's path has to stay short.
    socket_path.copy(address.sun_path, sizeof address.sun_path - 1);
    bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// Jobs run as an unprivileged user; the scheduler refuses root for them.
std::string job_user_lines() {
    // Without root the scheduler cannot switch users, so no user is named and jobs run as the
    // caller.
    if (geteuid() != 0) return "";
    if (getpwnam("lp") && getgrnam("lp")) return "User lp\nGroup lp\n";
    return "User nobody\nGroup nogroup\n";
}

}  // namespace

PrivateCupsd::PrivateCupsd(std::string extra_conf, std::string root_rules)
    : extra_conf_(std::move(extra_conf)),
      root_rules_(root_rules.empty() ? "  Order allow,deny\n  Allow all\n" : std::move(root_rules)) {
    socket_ = root_ / "cups.sock";
    try {
        start();
    } catch (const std::exception& e) {
        // The object is still fully constructed, so its destructor runs and stops a scheduler that
        // was spawned but did not come up. Callers have to check failure() before using it.
        failure_ = e.what();
    }
}

// Can run again over the same root after stop() or crash(): existing directories are accepted, the
// configuration files are rewritten and cupsd.out is appended to.
void PrivateCupsd::start() {
    if (access(kCupsd, X_OK) != 0) throw std::runtime_error(std::string(kCupsd) + " is not installed");
    const std::string& dir = root_.path();
    chmod(dir.c_str(), 0755);  // the job user reads the spooled files below it
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd"}) {
        std::filesystem::create_directory(root_ / sub);
    }
    // Its keys and certificate, made when a client first asks for encryption.
    std::filesystem::create_directory(root_ / "ssl");
    chmod((root_ / "ssl").c_str(), 0700);
    std::ofstream(root_ / "cups-files.conf") << "ServerRoot " << dir << "\n"
                                             << "RequestRoot " << dir << "/spool\n"
                                             << "TempDir " << dir << "/tmp\n"
                                             << "CacheDir " << dir << "/cache\n"
                                             << "StateDir " << dir << "/state\n"
                                             << "ServerBin /usr/lib/cups\n"
                                             << "DataDir /usr/share/cups\n"
                                             << "AccessLog " << dir << "/log/access_log\n"
                                             << "ErrorLog " << dir << "/log/error_log\n"
                                             << "PageLog " << dir << "/log/page_log\n"
                                             << "Printcap " << dir << "/printcap\n"
                                             << job_user_lines();
    // Unless the test says otherwise, anyone who can reach the socket (only
    // this test) may do anything.
    std::ofstream(root_ / "cupsd.conf") << "Listen " << socket_ << "\n"
                                        << "LogLevel info\n"
                                        << "Browsing No\n"
                                        << "WebInterface No\n"
                                        << "DefaultAuthType None\n"
                                        << extra_conf_
                                        << "<Location />\n" << root_rules_ << "</Location>\n"
                                        << "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                        << "</Policy>\n";

    // Named variables because argv points into their buffers, which must stay alive until
    // posix_spawn returns.
    std::string conf = root_ / "cupsd.conf";
    std::string files = root_ / "cups-files.conf";
    std::string out = root_ / "log/cupsd.out";
    // With -f cupsd stays in the foreground, so pid_ is the scheduler itself and not a parent that
    // exits at once; waitpid and the signals below rely on that.
    std::vector<char*> argv = {const_cast<char*>(kCupsd), const_cast<char*>("-f"), const_cast<char*>("-c"),
                               conf.data(), const_cast<char*>("-s"), files.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Has to follow the open of descriptor 1, since the actions run in order and this one copies
    // whatever 1 refers to by then.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A caller that blocks SIGTERM to wait for it (demo_printer) must not
    // pass that on: a scheduler that never sees SIGTERM is killed after a
    // wait, leaving its backends running.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(&pid_, kCupsd, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        pid_ = -1;
        // posix_spawn returns the error number instead of setting errno, hence strerror(rc).
        throw std::runtime_error("cannot start cupsd: " + std::string(strerror(rc)));
    }
    bool exited = false;
    bool up = eventually([&] {
        // Ends the wait as soon as the scheduler dies, for instance over a bad line in
        // extra_conf_, instead of sitting out the time limit. waitpid also reaps it here.
        exited = waitpid(pid_, nullptr, WNOHANG) == pid_;
        return exited || accepts_connections(socket_);
    });
    // A reaped process ID may be given to another process, so it must not be signalled later. A
    // scheduler that is running but not answering keeps its pid_, for stop() to end.
    if (exited) pid_ = -1;
    if (!up || exited) throw std::runtime_error("cupsd did not come up:\n" + log_tail());
}

PrivateCupsd::~PrivateCupsd() { stop(); }

void PrivateCupsd::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGCONT);  // a paused scheduler cannot take SIGTERM
    kill(pid_, SIGTERM);
    // Polls for up to five seconds so that cupsd can end its backends and exit by itself. After
    // SIGKILL the blocking waitpid returns soon and leaves no zombie.
    if (!eventually([&] { return waitpid(pid_, nullptr, WNOHANG) == pid_; }, std::chrono::seconds(5))) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

// SIGKILL cannot be caught, so the scheduler ends without cleaning up and its spool and state stay
// as they were. It works on a paused scheduler too.
void PrivateCupsd::crash() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

void PrivateCupsd::pause() {
    // The listening socket stays open while the process is stopped, so clients can still connect
    // until the backlog fills, but get no answer before resume().
    if (pid_ > 0) kill(pid_, SIGSTOP);
}

void PrivateCupsd::resume() {
    if (pid_ > 0) kill(pid_, SIGCONT);
}

void PrivateCupsd::add_raw_queue(const std::string& name, int port) {
    add_raw_queue(name, "socket://127.0.0.1:" + std::to_string(port));
}

void PrivateCupsd::add_raw_queue(const std::string& name, const std::string& device_uri,
                                 const std::vector<std::string>& options) {
    // After -p, -E enables the queue and makes it accept jobs; before it, it would ask for
    // encryption. The raw model passes job bytes on unfiltered, and `options` go last as further
    // lpadmin arguments.
    std::vector<std::string> command = {"lpadmin", "-p", name, "-E", "-v", device_uri, "-m", "raw"};
    command.insert(command.end(), options.begin(), options.end());
    // CUPS_SERVER points lpadmin at the private socket; without it the queue would be made on the
    // machine's own scheduler.
    auto result = run_program(command, {{"CUPS_SERVER", socket_}});
    if (result.exit_code != 0) throw std::runtime_error("lpadmin refused the queue " + name + ": " + result.err);
}

void PrivateCupsd::set_default(const std::string& name) {
    auto result = run_program({"lpadmin", "-d", name}, {{"CUPS_SERVER", socket_}});
    if (result.exit_code != 0) throw std::runtime_error("lpadmin cannot make " + name + " the default: " + result.err);
}

// A log that cannot be read gives an empty string, the same as an empty log.
std::string PrivateCupsd::log(const std::string& name) const { return file_content(root_ / ("log/" + name)).value_or(""); }

std::string PrivateCupsd::log_tail() const {
    std::string text;
    for (const char* log : {"log/cupsd.out", "log/error_log"}) {
        if (auto content = file_content(root_ / log)) {
            // Keeps the last 4000 bytes of each log, so a 10000-byte log is shown from byte 6000,
            // perhaps in mid-line; a shorter one is kept whole.
            text += content->substr(content->size() > 4000 ? content->size() - 4000 : 0);
        }
    }
    return text;
}

}  // namespace nt::test
