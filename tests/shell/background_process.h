/*
 * Starts a program and keeps its pid, so that a test can poll the log while it runs and have it
 * ended and reaped at scope exit.
 */
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "tests/support/child_processes.h"

extern char** environ;

// A background process (a server for the station) whose output goes to a
// file; killed with the object.
class Background {
public:
    Background(const std::vector<std::string>& args, const std::string& log) : log_(log) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 1 must point at the log before 2 is duplicated from it, or stderr would go to
        // the parent's stdout.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Background() {
        // After a failed spawn pid_ is -1, and kill(-1) would signal every process the user may
        // signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }
    std::string output() const { return nt::test::file_content(log_).value_or(""); }

private:
    std::string log_;
    pid_t pid_ = -1;
};
