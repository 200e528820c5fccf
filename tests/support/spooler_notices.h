#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "tunnel/devices/spooler_watch.h"
#include "tunnel/devices/spooler_words.h"

namespace nt::test {

// What a spooler watch said, in its words and in order, for a test to wait on.
class SpoolerNotices {
public:
    void add(const SpoolerNotice& notice) {
        std::lock_guard lock(mutex_);
        said_.push_back(spooler_notice_text(notice));
        arrived_.notify_all();
    }
    // The notices once there are `count`, or the time is up.
    std::vector<std::string> wait_for(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, limit, [&] { return said_.size() >= count; });
        return said_;
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> said_;
};

}  // namespace nt::test
