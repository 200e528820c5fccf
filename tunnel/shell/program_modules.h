#pragma once
#include <exception>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "tunnel/link/tls_connector.h"
#include "tunnel/shell/program_options.h"

// The program's modes that need more than the receipt core live in modules
// beside the program, each with one entry, so that `render` loads none of
// their libraries (spooler, TLS, widgets) and headless none of the tray's.
// TLS is a module of its own, loaded only for a wss:// server.
inline constexpr const char* kTrayModuleFile = "norvane_tunnel_tray.so";
inline constexpr const char* kTrayModuleEntry = "nt_run_tray_program";
inline constexpr const char* kStationModuleFile = "norvane_tunnel_station.so";
inline constexpr const char* kStationModuleEntry = "nt_run_headless_program";
inline constexpr const char* kTlsModuleFile = "norvane_tunnel_tls.so";
inline constexpr const char* kTlsModuleEntry = "nt_make_tls_connector";
extern "C" {
using TrayProgramEntry = int (*)(const nt::ProgramOptions* options, int* argc, char** argv);
using HeadlessProgramEntry = int (*)(const nt::ProgramOptions* options);
// C++ on both sides: throws as make_tls_connector does (a ca-file that gives
// no certificate), and the connector's failures reach the link as their own
// types (ServerTrustError).
using TlsConnectorEntry = nt::TlsConnector* (*)(const std::string* ca_file);
}

namespace nt {
// Load the module from the program's folder and run its program; throw
// std::runtime_error when the module cannot be loaded.
int run_tray_module(const ProgramOptions& options, int& argc, char** argv);
int run_headless_module(const ProgramOptions& options);

// The TLS connector for a wss:// link (a TlsConnectorMaker). On Linux the
// TLS module is loaded from the program's folder at the first call and kept;
// a LinkSetupError naming the file when it cannot be loaded.
std::unique_ptr<TlsConnector> tls_connector_from_module(const std::string& ca_file);

// A module's entry runs its program through this: exceptions stay inside the
// module, the program only sees the exit status.
template <class Program>
int module_status(Program program) {
    try {
        return program();
    } catch (const UsageError& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {  // a setting's value that cannot be used
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "norvane_tunnel: " << e.what() << "\n";
        return 1;
    }
}
}  // namespace nt
