#include "tunnel/shell/station_control.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "tunnel/devices/receipt_journal.h"

namespace nt {
namespace {

// The sale codes a status names of those waiting; the count says them all.
constexpr size_t kMostCodesTold = 100;

struct GlanceCopy {
    LinkState state = LinkState::Disconnected;
    std::string trouble;
    std::map<std::string, std::string> faults;
};

const char* link_word(LinkState state) {
    switch (state) {
        case LinkState::Connected: return "linked";
        case LinkState::Connecting: return "linking";
        case LinkState::Disconnected: break;
    }
    return "not linked";
}

std::string dump(const nlohmann::json& answer) {
    // Sale codes are the point of sale's text: bytes that are not UTF-8 must not end the answer.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The receipts in the journal's care, oldest first, without their bytes:
// a long backlog is counted, not loaded.
std::vector<JournalReceipt> waiting_receipts(ReceiptJournal& journal) {
    std::vector<JournalReceipt> waiting;
    for (const ReceiptState state : {ReceiptState::Kept, ReceiptState::AtSpooler}) {
        JournalQuery query;
        query.state = state;
        std::vector<JournalReceipt> rows = journal.latest(query);
        waiting.insert(waiting.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    std::sort(waiting.begin(), waiting.end(), [](const JournalReceipt& a, const JournalReceipt& b) { return a.id < b.id; });
    return waiting;
}

nlohmann::json journal_part(ReceiptJournal& journal) {
    const std::vector<JournalReceipt> waiting = waiting_receipts(journal);
    nlohmann::json codes = nlohmann::json::array();
    for (size_t i = 0; i < waiting.size() && i < kMostCodesTold; ++i) codes.push_back(waiting[i].kode);
    nlohmann::json last = nullptr;
    JournalQuery newest;
    newest.latest = 1;
    if (const std::vector<JournalReceipt> latest = journal.latest(newest); !latest.empty()) {
        const JournalReceipt& r = latest.front();
        last = {{"received_ms", r.received_ms},
                {"sale_code", r.kode},
                {"request_id", r.request_id},
                {"state", state_word(r.state)},
                {"reason", r.reason}};
    }
    return {{"waiting", {{"count", waiting.size()}, {"sale_codes", std::move(codes)}}}, {"last_receipt", std::move(last)}};
}

}  // namespace

StationControl::StationControl(EventLoop& loop, const StatusKeepingView& view, ReceiptJournal* journal,
                               std::vector<std::string> printers, Reprinter* reprinter)
    : loop_(loop), journal_(journal), printers_(std::move(printers)),
      parts_(std::make_shared<MainThreadParts>(MainThreadParts{&view, reprinter})) {}

StationControl::~StationControl() { *parts_ = {}; }

std::string StationControl::answer(const std::string& request, AnswerWaits& waits) {
    nlohmann::json asked;
    try {
        asked = nlohmann::json::parse(request);
    } catch (const nlohmann::json::exception&) {
        throw std::runtime_error("the request is not JSON");
    }
    const auto command = asked.is_object() ? asked.find("command") : asked.end();
    if (command == asked.end() || !command->is_string()) throw std::runtime_error("the request names no command");
    if (*command == "status") return status(waits);
    if (*command == "reprint") {
        const auto code = asked.find("code");
        if (code == asked.end() || !code->is_string() || code->get<std::string>().empty())
            throw std::runtime_error("reprint needs a sale code or a request id");
        return reprint(code->get<std::string>(), waits);
    }
    throw std::runtime_error("no command \"" + command->get<std::string>() + "\"");
}

std::string StationControl::status(AnswerWaits& waits) {
    const std::optional<GlanceCopy> glance =
        waits.wait<GlanceCopy>(kMainThreadTime, [this](AnswerWaits::Deliver<GlanceCopy> deliver) {
            loop_.post([parts = parts_, deliver] {
                if (!parts->view) return;
                const StationGlance& g = parts->view->glance();
                deliver({g.link_state(), g.link_trouble(), g.printer_faults()});
            });
        });
    if (!glance)
        throw std::runtime_error("the station did not answer within " + std::to_string(kMainThreadTime.count()) +
                                 " s (it is busy or ending)");
    nlohmann::json printers = nlohmann::json::array();
    std::set<std::string> named;
    for (const std::string& name : printers_) named.insert(name);
    for (const auto& [name, fault] : glance->faults) named.insert(name);
    for (const std::string& name : named) {
        const auto fault = glance->faults.find(name);
        printers.push_back({{"printer", name}, {"fault", fault == glance->faults.end() ? nlohmann::json(nullptr) : nlohmann::json(fault->second)}});
    }
    nlohmann::json answer = {{"link", link_word(glance->state)},
                             {"trouble", glance->trouble},
                             {"printers", std::move(printers)},
                             {"waiting", nullptr},
                             {"last_receipt", nullptr},
                             {"journal", nullptr}};
    try {
        if (!journal_) throw std::runtime_error("receipts are not kept in the journal");
        answer.update(journal_part(*journal_));
    } catch (const std::exception& e) {
        answer["journal"] = e.what();  // what the journal cannot say, and why
    }
    return dump(answer);
}

std::string StationControl::reprint(const std::string& code, AnswerWaits& waits) {
    const std::optional<ReprintOutcome> outcome =
        waits.wait<ReprintOutcome>(kReprintTime, [this, &code](AnswerWaits::Deliver<ReprintOutcome> deliver) {
            loop_.post([parts = parts_, code, deliver] {
                if (!parts->view) return;  // the station is ending
                if (!parts->reprinter) return deliver({false, "this station cannot print a receipt again"});
                try {
                    parts->reprinter->reprint(code, [deliver](const ReprintOutcome& done) { deliver(done); });
                } catch (const std::exception& e) {
                    deliver({false, e.what()});
                }
            });
        });
    if (!outcome)
        return dump({{"printed", false},
                     {"message", "the copy of " + code + " did not reach the spooler within " +
                                     std::to_string(kReprintTime.count()) +
                                     " s: norvane_tunnel journal tells what became of it"}});
    return dump({{"printed", outcome->printed}, {"message", outcome->message}});
}

}  // namespace nt
