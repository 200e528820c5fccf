/*
 * Exchanges one IPP message over HTTP and turns the HTTP outcome into a decoded response or an
 * exception. The IPP status lies a layer deeper, inside an answer that came with HTTP 200;
 * passing_status and status_words are for callers to apply to it once ipp_exchange has returned.
 */
#include "tunnel/devices/ipp_exchange.h"

#include <cstdio>

#include "tunnel/devices/http_connection.h"
#include "tunnel/devices/printer_spooler.h"

namespace nt {
namespace {

// Printer lists and job answers are small; this bounds what a faulty
// server can make the station hold.
constexpr size_t kAnswerLimit = 8 * 1024 * 1024;

}  // namespace

ipp::Response ipp_exchange(const CupsServer& server, std::string_view resource, std::string_view message,
                           std::chrono::milliseconds timeout) {
    // Lives for this call only; its destructor closes the socket on a throw as well.
    HttpConnection connection(server, timeout);
    const HttpAnswer answer = connection.post(resource, "application/ipp", message, kAnswerLimit);
    switch (answer.status) {
    case 200:
        // HTTP 200 says only that the message was carried: a refused print job arrives here too,
        // with its reason in the IPP status.
        return ipp::decode_response(answer.body);
    case 401:
        throw PrinterError("the print spooler " + server.name() + " asks for a login, which the station does not give");
    case 403:
        throw PrinterError("the print spooler " + server.name() + " refuses the station's requests (HTTP 403)");
    case 426:
        throw PrinterError("the print spooler " + server.name() +
                           " asks for an encrypted connection, which the station does not speak; "
                           "use the local scheduler or one that takes plain requests");
    case 503:
        // The one HTTP status here treated as temporary, hence the different exception type.
        throw SpoolerUnavailable("the print spooler " + server.name() + " is not taking requests just now (HTTP 503)");
    default:
        throw PrinterError("the print spooler " + server.name() + " answered HTTP " + std::to_string(answer.status) +
                           (answer.reason.empty() ? "" : " " + answer.reason));
    }
}

bool passing_status(uint16_t status) {
    // Single codes, not a range: 0x0506 (not accepting jobs) lies between two passing ones and
    // still gives false.
    switch (status) {
    case 0x0502:  // server-error-service-unavailable
    case 0x0505:  // server-error-temporary-error
    case 0x0507:  // server-error-busy
    case 0x0404:  // client-error-not-possible: the job limit
        return true;
    default:
        return false;
    }
}

std::string status_words(const ipp::Response& response) {
    std::string said = response.status_message();
    if (!said.empty()) return said;
    switch (response.status) {
    case 0x0400: return "bad request";
    case 0x0401: return "forbidden";
    case 0x0402: return "not authenticated";
    case 0x0403: return "not authorized";
    case 0x0404: return "not possible";
    case 0x0406: return "not found";
    case 0x040A: return "document format not supported";
    case 0x0500: return "internal error";
    case 0x0502: return "service unavailable";
    case 0x0505: return "temporary error";
    case 0x0506: return "not accepting jobs";
    case 0x0507: return "busy";
    }
    // Codes without a name above are shown in hex, as "status 0x0405".
    char code[32];
    std::snprintf(code, sizeof code, "status 0x%04X", response.status);
    return code;
}

}  // namespace nt
