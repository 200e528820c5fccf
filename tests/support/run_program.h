/*
 * Starts a program with a changed environment and collects what it writes. Standard input is
 * /dev/null, and the two outputs go through pipes that one poll loop reads together, so a program
 * that fills one pipe cannot block while the other is being read. The loop ends when both pipes
 * reach their end or the time limit kills the program; then the child is reaped and its exit code
 * taken.
 */
#pragma once
// Runs a program for a test: its output captured, its exit awaited with a
// time limit so a hanging program fails the test instead of stalling it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace nt::test {

struct ProgramResult {
    int exit_code = -1;  // -1: killed by a signal or by the time limit
    std::string out;
    std::string err;
};

// `env` entries replace variables of this process; a nullopt value removes one.
inline ProgramResult run_program(const std::vector<std::string>& args,
                                 const std::map<std::string, std::optional<std::string>>& env = {},
                                 std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        // Compares the name alone: "PATH=/bin" is dropped when env has the key "PATH", and the new
        // value, if there is one, is added below.
        if (env.count(entry.substr(0, entry.find('='))) == 0) environment.push_back(entry);
    }
    for (const auto& [key, value] : env) {
        if (value) environment.push_back(key + "=" + *value);
    }
    // These hold pointers into args and environment, so environment must be complete before they
    // are taken: a later push_back could move its strings.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    int out_pipe[2], err_pipe[2];
    // The close-on-exec flag keeps the pipe ends themselves out of the child; the copies made by
    // dup2 do not carry the flag and stay open as 1 and 2.
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write ends, or the reads below would never see the end of the
    // output.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // posix_spawnp returns the error number itself, so rc and not errno goes to strerror.
    if (rc != 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    }

    ProgramResult result;
    auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_pipes = 2;
    bool killed = false;
    while (open_pipes > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // An interrupted poll goes round again with the time left worked out afresh.
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open_pipes;
            }
        }
    }
    for (auto& fd : fds) {
        if (fd.fd >= 0) close(fd.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!killed && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
    return result;
}

}  // namespace nt::test
