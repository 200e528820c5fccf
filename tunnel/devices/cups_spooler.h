#pragma once
#include <string>
#include <vector>

#include "tunnel/devices/printer_spooler.h"

typedef struct _http_s http_t;

namespace nt {

// The CUPS spooler (the server libcups chooses: CUPS_SERVER, client.conf or
// the local default). Jobs are sent in the raw format, so a queue hands the
// bytes to the printer as they are.
class CupsSpooler : public PrinterSpooler {
public:
    CupsSpooler() = default;
    ~CupsSpooler() override;
    CupsSpooler(const CupsSpooler&) = delete;
    CupsSpooler& operator=(const CupsSpooler&) = delete;

    // Throws PrinterError when the spooler cannot be reached.
    std::vector<std::string> printers() override;

protected:
    void begin_raw_job_on(const std::string& printer) override;
    void write_job_data(std::string_view bytes) override;
    void end_raw_job() override;
    void abort_raw_job() noexcept override;

private:
    void start_document();
    void close_connection() noexcept;
    [[noreturn]] void fail(const std::string& what);

    http_t* http_ = nullptr;  // the connection of the open job
    std::string printer_;     // its printer
    int job_id_ = 0;
    bool document_started_ = false;
};

}  // namespace nt
