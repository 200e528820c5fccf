#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tunnel/link/loop/event_loop.h"
#include "tunnel/shell/control_server.h"
#include "tunnel/shell/reprinter.h"
#include "tunnel/shell/status_keeping_view.h"

namespace nt {

class ReceiptJournal;

// The running station's answers on its control channel, one JSON request
// each: {"command":"status"} and {"command":"reprint","code":CODE}. What
// the main thread holds is read there, posted to the loop; the journal is
// read on the server's thread.
class StationControl {
public:
    // How long an answer waits for the main thread, and for a reprint to reach the spooler.
    static constexpr std::chrono::seconds kMainThreadTime{5};
    static constexpr std::chrono::seconds kReprintTime{60};

    // Main thread. `journal` none: receipts are not kept; `reprinter` none:
    // this station cannot print a receipt again.
    StationControl(EventLoop& loop, const StatusKeepingView& view, ReceiptJournal* journal,
                   std::vector<std::string> printers, Reprinter* reprinter);
    // Main thread, once the server is gone: what it posted and is still to run finds nothing.
    ~StationControl();
    StationControl(const StationControl&) = delete;
    StationControl& operator=(const StationControl&) = delete;

    // A server thread: the answer line to `request`.
    std::string answer(const std::string& request, AnswerWaits& waits);

private:
    // What the main thread's tasks reach; emptied by the destructor (on that thread too).
    struct MainThreadParts {
        const StatusKeepingView* view = nullptr;
        Reprinter* reprinter = nullptr;
    };
    std::string status(AnswerWaits& waits);
    std::string reprint(const std::string& code, AnswerWaits& waits);

    EventLoop& loop_;
    ReceiptJournal* journal_;
    std::vector<std::string> printers_;
    std::shared_ptr<MainThreadParts> parts_;
};

}  // namespace nt
