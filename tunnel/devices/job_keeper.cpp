#include "tunnel/devices/job_keeper.h"

namespace nt {

JobKeeper::JobKeeper(std::unique_ptr<JobStore> store, Say say) : store_(std::move(store)), say_(std::move(say)) {
    if (store_) writer_ = std::thread([this] { write_jobs(); });
}

JobKeeper::~JobKeeper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void JobKeeper::keep(StoredJob job) {
    {
        std::lock_guard lock(mutex_);
        ++given_;
        if (!store_) {
            kept_ = given_;  // memory is all there is
            return;
        }
        states_[job.key] = State::Unsaved;
        unsaved_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void JobKeeper::settled(const std::string& key) {
    std::unique_lock lock(mutex_);
    const auto found = states_.find(key);
    if (found == states_.end()) return;  // never kept, or the store failed it
    const State state = found->second;
    states_.erase(found);
    // Unsaved: the writer skips it; Saving: the writer forgets it once written.
    if (state != State::Saved) return;
    lock.unlock();
    store_->forget(key);
}

void JobKeeper::after_kept(Kept kept) {
    std::unique_lock lock(mutex_);
    if (waiters_.empty() && kept_ >= given_) {
        // Taken before the lock is let go: a writer running earlier ones holds it.
        std::lock_guard order(kept_order_);
        lock.unlock();
        kept();
        return;
    }
    waiters_.push_back({given_, std::move(kept)});
}

void JobKeeper::forget_kept_waiters() {
    std::lock_guard lock(mutex_);
    waiters_.clear();
    // Waits for those running now.
    std::lock_guard order(kept_order_);
}

uint64_t JobKeeper::flush_count() const {
    std::lock_guard lock(mutex_);
    return flushes_;
}

void JobKeeper::write_jobs() {
    std::string failure;
    try {
        store_->open();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    bool failure_said = false;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!failure.empty() && !failure_said) {
            failure_said = true;
            lock.unlock();
            say_("Receipts cannot be kept on disk (" + failure +
                 "); they are printed from memory and are lost if the station stops before they print");
            lock.lock();
        }
        changed_.wait(lock, [this] { return stopping_ || !unsaved_.empty(); });
        if (stopping_) return;
        const uint64_t batch_end = given_;  // every job given so far is in this batch
        std::vector<StoredJob> writing;
        for (StoredJob& job : unsaved_) {
            const auto state = states_.find(job.key);
            if (state == states_.end()) continue;  // printed already: nothing to keep
            state->second = State::Saving;
            writing.push_back(std::move(job));
        }
        unsaved_.clear();
        lock.unlock();
        failure.clear();
        if (!writing.empty()) {
            try {
                store_->keep(writing);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        lock.lock();
        if (!writing.empty()) ++flushes_;
        if (!writing.empty() && failure.empty()) failure_said = false;
        std::vector<std::string> printed_meanwhile;
        for (const StoredJob& job : writing) {
            const auto state = states_.find(job.key);
            if (state == states_.end()) {
                if (failure.empty()) printed_meanwhile.push_back(job.key);
            } else if (failure.empty()) {
                state->second = State::Saved;
            } else {
                states_.erase(state);  // in memory only
            }
        }
        kept_ = batch_end;
        std::vector<Kept> ready;
        while (!waiters_.empty() && waiters_.front().after <= kept_) {
            ready.push_back(std::move(waiters_.front().kept));
            waiters_.pop_front();
        }
        {
            std::lock_guard order(kept_order_);
            lock.unlock();
            for (Kept& kept : ready) kept();
        }
        for (const auto& key : printed_meanwhile) store_->forget(key);
        lock.lock();
    }
}

}  // namespace nt
