#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "tunnel/devices/cups_server.h"
#include "tunnel/devices/ipp_message.h"

namespace nt {

// Posts one IPP message to the scheduler over its own HTTP connection and
// decodes the answer. An unreachable or silent scheduler throws
// SpoolerUnavailable; an HTTP refusal (a login or encryption it asks for)
// or a malformed answer throws PrinterError. The IPP status is the
// caller's to judge.
ipp::Response ipp_exchange(const CupsServer& server, std::string_view resource, std::string_view message,
                           std::chrono::milliseconds timeout);

// Statuses that say "not now" rather than "never": the scheduler is
// stopping or restarting, busy, or at its job limit ("Too many active jobs").
bool passing_status(uint16_t status);

// The scheduler's own words on a failed status, else a name for it.
std::string status_words(const ipp::Response& response);

}  // namespace nt
