#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tunnel/devices/job_store.h"

namespace nt {

// Puts queued jobs into a store on a thread of its own, so that nobody
// waits for the disk: jobs queued while a flush runs share the next one. A
// store that cannot take them is said once (until it takes some again), and
// the jobs then print from memory. Without a store every job counts as kept
// at once.
class JobKeeper {
public:
    using Say = std::function<void(const std::string& message)>;
    using Kept = std::function<void()>;

    // `say` is called on the keeper's thread, without its lock.
    JobKeeper(std::unique_ptr<JobStore> store, Say say);
    // Stops at once; jobs not yet written are not kept.
    ~JobKeeper();
    JobKeeper(const JobKeeper&) = delete;
    JobKeeper& operator=(const JobKeeper&) = delete;

    // The store, for the jobs an earlier run left; none without one.
    JobStore* store() { return store_.get(); }

    // Any thread: keeps the job at the next flush.
    void keep(StoredJob job);
    // Any thread: the job of this key is printed or given up. It is
    // forgotten by the store, or not written at all when it has not been yet.
    void settled(const std::string& key);

    // Any thread: runs `kept` once every job given to keep so far is kept
    // (or could not be), in the order of the calls; at once when none
    // waits. It runs on the calling thread or the keeper's and must not
    // call the keeper.
    void after_kept(Kept kept);
    // Drops every `kept` not yet run; none runs after this returns.
    void forget_kept_waiters();

    // Flushes to the store so far; the jobs of a burst share one.
    uint64_t flush_count() const;

private:
    enum class State { Unsaved, Saving, Saved };
    void write_jobs();

    const std::unique_ptr<JobStore> store_;
    const Say say_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::deque<StoredJob> unsaved_;
    std::map<std::string, State> states_;  // by key, while not settled
    uint64_t given_ = 0;  // jobs given to keep
    uint64_t kept_ = 0;   // of those, kept or failed
    uint64_t flushes_ = 0;
    struct Waiter {
        uint64_t after;
        Kept kept;
    };
    std::deque<Waiter> waiters_;
    // Held while `kept` callbacks run, so that their order is the calls' order.
    std::mutex kept_order_;
    std::thread writer_;
};

}  // namespace nt
