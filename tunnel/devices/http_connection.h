#pragma once
#include <chrono>
#include <string_view>

#include "tunnel/devices/cups_server.h"
#include "tunnel/devices/http_answer.h"

namespace nt {

// One HTTP/1.1 connection to the scheduler, for one request. Every wait
// (connecting, sending, each read) ends after `timeout`.
class HttpConnection {
public:
    // Throws SpoolerUnavailable naming the server when it cannot be reached.
    HttpConnection(const CupsServer& server, std::chrono::milliseconds timeout);
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    // POSTs `body` to `resource` and reads the answer (at most `body_limit`
    // bytes of body). A connection that fails or goes silent throws
    // SpoolerUnavailable.
    HttpAnswer post(std::string_view resource, std::string_view content_type, std::string_view body,
                    size_t body_limit);

private:
    // False when the peer has hung up.
    bool send_all(std::string_view bytes);
    size_t read_some(char* buffer, size_t size);
    void wait_for(short events, const char* doing);

    CupsServer server_;
    std::chrono::milliseconds timeout_;
    int fd_ = -1;
};

}  // namespace nt
