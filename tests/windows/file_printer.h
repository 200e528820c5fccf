#pragma once
// Printers of the tests' own under Wine: a registry entry whose port is a
// file, as Wine keeps printers, and the user's default printer.
#include <windows.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "tunnel/platform/windows/wide_text.h"

namespace nt::test {

inline constexpr const wchar_t* kPrintersKey = L"System\\CurrentControlSet\\Control\\Print\\Printers";

// A printer of the test's own, printing to a file; gone with the object.
class FilePrinter {
public:
    // `prefix` (UTF-8) starts its name.
    explicit FilePrinter(const std::string& port_file, const std::string& prefix = "NT-TEST-")
        : name_(prefix + std::to_string(std::random_device{}() % 1000000)), port_(port_file) {
        key_ = std::wstring(kPrintersKey) + L"\\" + to_wide(name_);
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            throw std::runtime_error("cannot add a printer for the test");
        const std::pair<const wchar_t*, std::wstring> values[] = {
            {L"Name", to_wide(name_)},      {L"Port", to_wide(port_file)},        {L"Printer Driver", L"RAW"},
            {L"Datatype", L"RAW"},          {L"Print Processor", L"WinPrint"},
        };
        for (const auto& [value, text] : values)
            RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    ~FilePrinter() { RegDeleteTreeW(HKEY_LOCAL_MACHINE, key_.c_str()); }
    const std::string& name() const { return name_; }
    const std::string& port() const { return port_; }

private:
    std::string name_;
    std::string port_;
    std::wstring key_;
};

// Makes `printer` (null: none) the user's default printer for the object's
// lifetime: the choice is the "Device" value below, "NAME,winspool,PORT".
class DefaultPrinter {
public:
    explicit DefaultPrinter(const FilePrinter* printer) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kWindowsKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                            nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot choose the default printer for the test");
        wchar_t before[512];
        DWORD size = sizeof before;
        DWORD type = 0;
        if (RegQueryValueExW(key_, L"Device", nullptr, &type, reinterpret_cast<BYTE*>(before), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ)
            before_ = std::wstring(before, size / sizeof(wchar_t)).c_str();
        if (printer) set(to_wide(printer->name() + ",winspool," + printer->port()));
        else RegDeleteValueW(key_, L"Device");
    }
    ~DefaultPrinter() {
        if (before_) set(*before_);
        else RegDeleteValueW(key_, L"Device");
        RegCloseKey(key_);
    }
    DefaultPrinter(const DefaultPrinter&) = delete;
    DefaultPrinter& operator=(const DefaultPrinter&) = delete;

private:
    static constexpr const wchar_t* kWindowsKey = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

    void set(const std::wstring& device) {
        RegSetValueExW(key_, L"Device", 0, REG_SZ, reinterpret_cast<const BYTE*>(device.c_str()),
                       static_cast<DWORD>((device.size() + 1) * sizeof(wchar_t)));
    }

    HKEY key_ = nullptr;
    std::optional<std::wstring> before_;
};

}  // namespace nt::test
