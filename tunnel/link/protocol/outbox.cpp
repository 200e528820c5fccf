#include "tunnel/link/protocol/outbox.h"

namespace nt {

void Outbox::put(std::string text) {
    std::lock_guard lock(mutex_);
    texts_.push_back(std::move(text));
    changed_.notify_all();
}

bool Outbox::put_if_empty(std::string text) {
    std::lock_guard lock(mutex_);
    if (!texts_.empty()) return false;
    texts_.push_back(std::move(text));
    changed_.notify_all();
    return true;
}

bool Outbox::empty() const {
    std::lock_guard lock(mutex_);
    return texts_.empty();
}

void Outbox::set_taker(uint64_t link_id) {
    std::lock_guard lock(mutex_);
    taker_ = link_id;
    changed_.notify_all();
}

std::optional<std::string> Outbox::take(uint64_t link_id, const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return stop || (taker_ == link_id && !texts_.empty()); });
    if (stop) return std::nullopt;
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    changed_.notify_all();
    return text;
}

void Outbox::wake() {
    std::lock_guard lock(mutex_);
    changed_.notify_all();
}

bool Outbox::wait_empty(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return texts_.empty(); });
}

}  // namespace nt
