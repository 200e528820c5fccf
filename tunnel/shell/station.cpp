#include "tunnel/shell/station.h"

#include "tunnel/receipt/template_names.h"
#include "tunnel/shell/app_dir.h"
#include "tunnel/shell/program_modules.h"
#include "tunnel/shell/settings_dir.h"

namespace nt {

Station::Station(const ProgramOptions& options)
    : folders_(nt::app_dir(), nt::settings_dir(nt::app_dir())),
      regional_(regional_from_options(options)),
      code_page_(options.get("code-page", "CP1252")),
      spooler_(make_system_spooler()),
      queue_(make_system_spooler()) {
    // A wrong code page, server address or ca-file is a usage error: better now than at the first receipt.
    CodePage check(code_page_);
    // The receipt output is new, so its print cycle starts at 81 with both counters at 0.
    station_id_ = read_station_id(folders_.program, notes_);
    client_ = std::make_unique<WsClient>(parse_ws_url(options.get("server", std::string(kDefaultServerUrl))),
                                         kConnectTimeout, options.get("ca-file"), tls_connector_from_module);
    std::optional<std::vector<std::string>> listed;
    try {
        printers_ = spooler_->printers();
        listed = printers_;
    } catch (const std::exception& e) {
        notes_.push_back(e.what());
    }
    queued_ = std::make_unique<QueuedSpooler>(queue_, std::move(listed));
    output_ = std::make_unique<ReceiptOutput>(*queued_, settings_, folders_);
    if (!printers_.empty()) {
        spooler_->select(printers_.front());
        queued_->select(printers_.front());
    }
    try {
        make_settings_dir(folders_.settings);
    } catch (const std::exception& e) {
        notes_.push_back(e.what());
    }
    load_settings_files(folders_.settings, settings_, regional_, notes_);
}

LinkIdentity Station::identity() const {
    LinkIdentity identity;
    identity.station_id = station_id_;
    identity.printers = printers_;
    for (std::string_view name : kTemplateNames) identity.templates.emplace_back(name);
    return identity;
}

}  // namespace nt
