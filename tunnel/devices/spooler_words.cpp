/*
 * Turns spooler states and print queue events into sentences for the cashier. A printer's reasons
 * pass through reason_keyword, which drops severity suffixes, and reason_words, which gives a
 * phrase or "" for a reason it has no words for; printer_trouble joins the phrases. A job's report
 * is put into words by job_failure once it has finished and by job_delay while it is held. The
 * queue_words functions build their sentences around fault and sale texts that the caller hands
 * in. No function here keeps state between calls.
 */
#include "tunnel/devices/spooler_words.h"

#include <algorithm>
#include <string_view>

#include "tunnel/devices/local_time_text.h"

namespace nt {
namespace {

// "media-empty-error" and "media-empty-warning" say the same as "media-empty";
// a "-report" is for information only, except that a printer is offline.
std::optional<std::string> reason_keyword(std::string_view reason) {
    // The length check is strict, so a reason that is nothing but a suffix stays whole.
    // "media-jam-warning" gives "media-jam" and "offline-report" gives "offline", while
    // "media-empty-report" gives none.
    for (std::string_view suffix : {"-error", "-warning", "-report"}) {
        if (reason.size() > suffix.size() && reason.substr(reason.size() - suffix.size()) == suffix) {
            const std::string_view keyword = reason.substr(0, reason.size() - suffix.size());
            if (suffix == "-report" && keyword != "offline") return std::nullopt;
            return std::string(keyword);
        }
    }
    return std::string(reason);
}

// Keywords without words give "", which printer_trouble skips: a reason missing here is never told
// to the cashier, though a stalled printer is still reported.
std::string reason_words(const std::string& printer, const std::string& keyword) {
    if (keyword == "media-empty" || keyword == "media-needed") return printer + " is out of paper";
    if (keyword == "media-jam") return "paper is jammed in " + printer;
    if (keyword == "door-open" || keyword == "cover-open" || keyword == "interlock-open")
        return "the cover of " + printer + " is open";
    if (keyword == "offline") return printer + " is offline: switched off or not connected?";
    // A fault the spooler cannot name (the Windows spooler's "error" and
    // "user intervention" states).
    if (keyword == "other") return printer + " reports a fault: look at the printer";
    return "";
}

}  // namespace

std::string printer_trouble(const std::string& printer, const PrinterReport& report) {
    std::vector<std::string> said;
    // The queue's own state comes before the printer's reasons, so a stopped queue leads the
    // sentence.
    if (report.state == kPrinterStopped) said.push_back("the queue " + printer + " is stopped: receipts wait in the spooler");
    if (!report.accepting_jobs) said.push_back("the queue " + printer + " does not take new receipts");
    for (const std::string& reason : report.reasons) {
        const auto keyword = reason_keyword(reason);
        if (!keyword) continue;
        std::string words = reason_words(printer, *keyword);
        // Different reasons can give the same words: "media-empty-error" and "media-needed" both
        // say that the printer is out of paper, and it is said once.
        if (!words.empty() && std::find(said.begin(), said.end(), words) == said.end()) said.push_back(words);
    }
    // Stalling is only a symptom, so it is told when neither the queue's state nor a reason
    // explains it.
    if (said.empty() && report.stalled) said.push_back(printer + " does not print");
    // The printer's own message is no trouble by itself: without a finding above it is dropped,
    // and with one it is added in brackets.
    if (said.empty()) return "";
    std::string text;
    for (const std::string& part : said) text += (text.empty() ? "" : "; ") + part;
    if (!report.message.empty()) text += " (the printer said: \"" + report.message + "\")";
    return text;
}

// Relies on the order of IPP's numbers: 7, 8 and 9 are ends, 3 to 6 are not. A state added between
// them would have to keep that order.
bool job_finished(const JobReport& report) { return report.state >= kJobCanceled; }

// None means either that the job completed or that it has not finished yet, so a caller that must
// tell these apart asks job_finished as well.
std::optional<std::string> job_failure(const std::string& printer, const std::string& job_name,
                                       const JobReport& report) {
    if (report.state == kJobCompleted || !job_finished(report)) return std::nullopt;
    const std::string receipt = "the receipt \"" + job_name + "\"";
    std::string text;
    if (report.state == kJobCanceled) {
        text = receipt + " was canceled on " + printer + " and not printed";
    } else {
        // The reasons only refine the wording for a finished job that was neither completed nor
        // canceled; without a known one the spooler is said to have given it up.
        const auto has = [&](std::string_view reason) {
            return std::find(report.reasons.begin(), report.reasons.end(), reason) != report.reasons.end();
        };
        text = receipt + " was not printed on " + printer;
        if (has("document-format-error") || has("document-unprintable-error"))
            text += ": the printer's driver could not take it";
        else
            text += ": the spooler gave it up";
    }
    if (!report.printer_message.empty()) text += " (the printer said: \"" + report.printer_message + "\")";
    return text + "; print it again";
}

// A backend that failed under the "retry-job" policy leaves its job held
// for minutes with the printer's words, the queue itself idle.
std::optional<std::string> job_delay(const std::string& printer, const std::string& job_name, const JobReport& report) {
    // Both are needed: the held state, and the printer's words, which mark a try that failed and
    // are quoted in the sentence.
    if (report.state != kJobHeld || report.printer_message.empty()) return std::nullopt;
    // Held on purpose, by someone at the spooler: not a fault to tell.
    if (std::find(report.reasons.begin(), report.reasons.end(), "job-hold-until-specified") != report.reasons.end())
        return std::nullopt;
    return "the receipt \"" + job_name + "\" waits on " + printer + ": the spooler tries it again later (the printer said: \"" +
           report.printer_message + "\")";
}

std::string spooler_notice_text(const SpoolerNotice& notice) {
    // An empty message is good news, about the receipt if one is named and about the printer
    // otherwise. Both cases return before queue_stopped is looked at, so the restart hint only
    // ever follows a fault.
    if (notice.message.empty() && !notice.receipt.empty())
        return "the receipt \"" + notice.receipt + "\" printed on " + notice.printer;
    if (notice.message.empty()) return queue_words::ready_again(notice.printer);
    if (!notice.queue_stopped) return notice.message;
    return notice.message + "; " + stopped_queue_hint(notice.printer);
}

}  // namespace nt

namespace nt::queue_words {

std::string printer_words(const std::string& printer) {
    return printer.empty() ? "the default printer" : "\"" + printer + "\"";
}

// Minutes are used only when the time divides evenly; otherwise seconds are rounded down. 120000
// ms gives "2 minutes", 90000 ms gives "90 s", 1500 ms gives "1 s" and 150 ms stays "150 ms".
std::string duration_text(std::chrono::milliseconds d) {
    using namespace std::chrono;
    if (d >= minutes(1) && d % minutes(1) == milliseconds(0)) {
        const auto n = duration_cast<minutes>(d).count();
        return std::to_string(n) + (n == 1 ? " minute" : " minutes");
    }
    if (d >= seconds(1)) return std::to_string(duration_cast<seconds>(d).count()) + " s";
    return std::to_string(d.count()) + " ms";
}

// The time and printer are given even when the code is missing, so the cashier can still find the
// sale.
std::string sale_text(const std::string& kode, long long time_ms, const std::string& printer) {
    const std::string sale = kode.empty() ? "a sale without a code" : "sale \"" + kode + "\"";
    return sale + " (" + local_time_text(time_ms) + ", printer " + printer_words(printer) + ")";
}

// Expects at least one sale: the plural branch would also take an empty list and speak of 0 sales.
// The entries are joined with "; " because a text from sale_text has commas of its own.
std::string too_old(const std::vector<std::string>& sales) {
    if (sales.size() == 1) {
        return "The receipt of " + sales[0] +
               " was not printed before the station stopped and is too old to print now; print it again";
    }
    std::string list;
    for (const auto& sale : sales) list += (list.empty() ? "" : "; ") + sale;
    return "The receipts of " + std::to_string(sales.size()) +
           " sales were not printed before the station stopped and are too old to print now; print them "
           "again: " + list;
}

std::string waiting(const std::string& reason) {
    return reason + "; the receipt is kept and printed when the spooler takes jobs again";
}

// Without a fault or without waiting receipts the fault comes back unchanged, "" included. The
// count takes in receipts without a code but the list leaves them out: codes "S-0001" and "" give
// "2 receipts wait (S-0001)".
std::string held(const std::string& fault, const std::vector<std::string>& sale_codes) {
    if (fault.empty() || sale_codes.empty()) return fault;
    const size_t n = sale_codes.size();
    std::string sentence = fault + ": " + std::to_string(n) + (n == 1 ? " receipt waits" : " receipts wait");
    std::string named;
    for (const std::string& code : sale_codes)
        if (!code.empty()) named += (named.empty() ? "" : ", ") + code;
    if (!named.empty()) sentence += " (" + named + ")";
    return sentence;
}

// The name stands without quotes here, and the default printer gets a capital because it opens the
// sentence, so printer_words does not fit.
std::string ready_again(const std::string& printer) {
    return (printer.empty() ? std::string("The default printer") : printer) + " is ready again";
}

// `sale` is added as it comes, after the time spent trying; an empty one leaves out the whole last
// clause.
std::string given_up(const std::string& printer, const std::string& reason, std::chrono::milliseconds tried,
                     const std::string& sale) {
    return "A receipt for " + printer_words(printer) + " was not printed: " + reason + " (tried for " +
           duration_text(tried) + ")" + (sale.empty() ? "" : "; it was " + sale);
}

// `reason` opens the sentence unchanged, so it has to make sense on its own; no printer is added
// here.
std::string failed(const std::string& reason, const std::string& sale) {
    return reason + (sale.empty() ? "" : "; it was " + sale);
}

}  // namespace nt::queue_words
