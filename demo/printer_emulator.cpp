/*
 * Plays a receipt printer on a loopback port from one background thread. serve() accepts a
 * connection and receive() reads it to its end; after each read interpret() sorts the new bytes
 * into requests and data and queues the answers, which are sent once the lock is released. mutex_
 * guards the printer state, the job list, the request count and the stop flag, which callers reach
 * from their own threads. A finished connection that brought data joins jobs_, and received_ wakes
 * the waiters to recheck their counts.
 */
#include "demo/printer_emulator.h"

#include <stdexcept>

namespace nt::test {
namespace {

constexpr char kDle = 0x10, kEot = 0x04, kGs = 0x1d;
constexpr int kPollMs = 100;  // how soon the emulator notices it is to stop

}  // namespace

struct ReceiptPrinterEmulator::Connection {
    emulator_socket::Handle handle = emulator_socket::kNone;
    EmulatedJob job;
    size_t looked_at = 0;   // bytes of job.received interpreted
    size_t printed = 0;     // bytes printed in this job
    bool data = false;      // brought more than status requests
    std::string answers;    // to send once unlocked
};

ReceiptPrinterEmulator::ReceiptPrinterEmulator(EmulatedPrinterState state) : state_(state) {
    listener_ = emulator_socket::listen_loopback(port_);
    if (listener_ == emulator_socket::kNone) throw std::runtime_error("the printer emulator cannot listen on loopback");
    // Started last, when the listener and port are set; if listening fails, the constructor throws
    // with no thread left to join.
    server_ = std::thread([this] { serve(); });
}

ReceiptPrinterEmulator::~ReceiptPrinterEmulator() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The thread must have ended before the listener is closed, because serve() still polls it. It
    // sees the flag at its next turn, within about kPollMs when idle.
    server_.join();
    emulator_socket::close_handle(listener_);
}

std::string ReceiptPrinterEmulator::uri() const { return "socket://127.0.0.1:" + std::to_string(port_); }

EmulatedPrinterState ReceiptPrinterEmulator::state() {
    std::lock_guard lock(mutex_);
    return state_;
}

void ReceiptPrinterEmulator::change(const std::function<void(EmulatedPrinterState&)>& edit) {
    std::lock_guard lock(mutex_);
    // Runs under the lock, so `edit` must not call back into the emulator, whose methods take the
    // same non-recursive mutex. A job in progress meets the new state at its next bytes.
    edit(state_);
}

void ReceiptPrinterEmulator::serve() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
        }
        const emulator_socket::Handle connection = emulator_socket::accept_within(listener_, kPollMs);
        // Handled on this same thread, so a second sender waits in the listen backlog until the
        // first connection is over.
        if (connection != emulator_socket::kNone) receive(connection);
    }
}

// The bits of each answer as ESC/POS gives them: bits 1 and 4 always set,
// 0 and 7 always clear.
unsigned char ReceiptPrinterEmulator::status_byte(int n) const {
    const EmulatedPrinterState& s = state_;
    unsigned char b = 0x12;
    switch (n) {
        case 1:  // printer: drawer pin 3, offline
            if (s.drawer_signal) b |= 0x04;
            // Any cause that stops printing also reads as offline: with just the cover open,
            // request 1 answers 0x12 | 0x08 = 0x1a and request 2 answers 0x12 | 0x04 = 0x16.
            if (s.offline || s.paper_out || s.cover_open) b |= 0x08;
            break;
        case 2:  // offline cause: cover open, printing stopped by paper end, error
            if (s.cover_open) b |= 0x04;
            if (s.paper_out) b |= 0x20;
            if (s.cutter_error) b |= 0x40;
            break;
        case 3:  // error cause: autocutter
            if (s.cutter_error) b |= 0x08;
            break;
        default:  // roll paper sensor: near end (bits 2, 3), end (bits 5, 6)
            // An empty roll sets the near-end bits too: 0x12 | 0x0c | 0x60 = 0x7e, against 0x1e
            // when the roll is merely low.
            if (s.paper_near_end || s.paper_out) b |= 0x0c;
            if (s.paper_out) b |= 0x60;
            break;
    }
    return b;
}

// Call with the lock held. Work resumes at looked_at, so a request split over two reads is left
// untouched until its remaining bytes arrive. With `ended` set there is nothing to wait for, and a
// lone DLE at the tail is taken as data.
void ReceiptPrinterEmulator::interpret(Connection& c, bool ended) {
    const std::string& in = c.job.received;
    size_t& i = c.looked_at;
    while (i < in.size()) {
        const size_t left = in.size() - i;
        const char b = in[i];
        if (b == kDle && (left >= 3 ? in[i + 1] == kEot && in[i + 2] >= 1 && in[i + 2] <= 4
                                    : !ended && (left == 1 || in[i + 1] == kEot))) {
            if (left < 3) return;  // the rest is on its way
            ++status_requests_;
            if (state_.answers_status) c.answers.push_back(static_cast<char>(status_byte(in[i + 2])));
            i += 3;
            continue;
        }
        // GS ( H pL pH m fn d1..d4: with m = fn = 48, the process-ID request.
        if (b == kGs && (left >= 3 ? in[i + 1] == '(' && in[i + 2] == 'H'
                                   : !ended && (left == 1 || in[i + 1] == '('))) {
            if (left < 5) {
                if (ended) break;
                return;
            }
            // Five header bytes plus the little-endian length pL + 256 * pH. The process-ID
            // request has pL = 6 and pH = 0, hence the 11 tested below; other GS ( H commands are
            // skipped whole without an answer.
            const size_t length = 5 + static_cast<unsigned char>(in[i + 3]) + 256u * static_cast<unsigned char>(in[i + 4]);
            if (left < length) {
                if (ended) break;
                return;
            }
            const bool can_print = !state_.paper_out && !state_.cover_open && !state_.offline;
            // The reply carries the request's four ID bytes back between a two-byte header and a
            // NUL, seven bytes in all, so the sender can tell which request it belongs to.
            if (length == 11 && in[i + 5] == '0' && in[i + 6] == '0' && state_.answers_process_id && can_print)
                c.answers += "\x37\x22" + in.substr(i + 7, 4) + std::string(1, '\0');
            c.data = true;
            i += length;
            continue;
        }
        c.data = true;
        if (!state_.paper_out && !state_.cover_open && !state_.offline) {
            c.job.printed.push_back(b);
            // The byte that reaches the limit still prints: with a limit of 100, byte 100 is on
            // paper and byte 101 is not. paper_out belongs to the printer, not the job, so later
            // jobs print nothing until change() clears it.
            if (state_.paper_runs_out_after && ++c.printed >= state_.paper_runs_out_after) state_.paper_out = true;
        }
        ++i;
    }
}

void ReceiptPrinterEmulator::receive(emulator_socket::Handle handle) {
    Connection c;
    c.handle = handle;
    for (;;) {
        std::chrono::milliseconds pause;
        size_t close_after;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            pause = state_.read_pause;
            close_after = state_.close_after;
        }
        char buffer[4096];
        size_t room = pause.count() > 0 ? 256 : sizeof buffer;
        // Keeps a read from going past the hang-up point: with close_after = 1000 and a pause set,
        // full reads bring 256, 256, 256 and then 232 bytes.
        if (close_after) room = std::min(room, close_after - c.job.received.size());
        const long n = emulator_socket::receive_within(handle, buffer, room, kPollMs);
        if (n == 0) break;
        // Nothing came in time; going round again picks up a stop request or a changed state.
        if (n < 0) continue;
        c.job.received.append(buffer, static_cast<size_t>(n));
        const bool hang_up = close_after && c.job.received.size() >= close_after;
        {
            std::lock_guard lock(mutex_);
            interpret(c, hang_up);
        }
        received_.notify_all();
        if (!c.answers.empty()) {
            // Sent outside the lock, so a peer that is slow to read does not block callers of
            // state() or change().
            emulator_socket::send_all(handle, c.answers);
            c.answers.clear();
        }
        if (hang_up) {
            c.job.hung_up = true;
            break;
        }
        if (pause.count() > 0) std::this_thread::sleep_for(pause);
    }
    {
        std::lock_guard lock(mutex_);
        interpret(c, true);
    }
    emulator_socket::close_handle(handle);  // the sender waits for this before it reports the job done
    std::lock_guard lock(mutex_);
    // A connection that brought nothing but status requests leaves no job. The job is listed after
    // the connection closes, so a sender that has seen the close should still use a wait method to
    // find it.
    if (c.data) jobs_.push_back(std::move(c.job));
    received_.notify_all();
}

std::vector<std::string> ReceiptPrinterEmulator::wait_for_jobs(size_t count, std::chrono::seconds limit) {
    std::vector<std::string> received;
    for (EmulatedJob& job : wait_for_printed(count, limit)) received.push_back(std::move(job.received));
    return received;
}

std::vector<EmulatedJob> ReceiptPrinterEmulator::wait_for_printed(size_t count, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so the server thread can add jobs meanwhile. When time runs out
    // the caller gets what there is, possibly fewer than `count`.
    received_.wait_for(lock, limit, [&] { return jobs_.size() >= count; });
    return jobs_;
}

size_t ReceiptPrinterEmulator::wait_for_status_requests(size_t count, std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    received_.wait_for(lock, limit, [&] { return status_requests_ >= count; });
    return status_requests_;
}

}  // namespace nt::test
