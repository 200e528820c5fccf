#include "tunnel/devices/spool_folder.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "tunnel/platform/windows/wide_text.h"

namespace nt {
namespace {

std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + system_error_text(GetLastError()));
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

void SpoolFolder::make() const {
    const std::wstring wide = to_wide(path_);
    for (size_t at = wide.find_first_of(L"\\/", 3); ; at = wide.find_first_of(L"\\/", at + 1)) {
        const std::wstring partial = wide.substr(0, at);
        if (!CreateDirectoryW(partial.c_str(), nullptr)) {
            const DWORD error = GetLastError();
            const DWORD attributes = GetFileAttributesW(partial.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                SetLastError(error);
                throw failure("cannot make the spool folder", from_wide(partial));
            }
        }
        if (at == std::wstring::npos) break;
    }
}

void SpoolFolder::write(const std::vector<File>& files) const {
    std::vector<std::wstring> temps;
    try {
        for (const File& file : files) {
            temps.push_back(to_wide(path_ + "\\" + file.name + ".new"));
            Handle handle(CreateFileW(temps.back().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
            if (handle.get() == INVALID_HANDLE_VALUE) throw failure("cannot create", from_wide(temps.back()));
            size_t done = 0;
            while (done < file.content.size()) {
                DWORD n = 0;
                if (!WriteFile(handle.get(), file.content.data() + done,
                               static_cast<DWORD>(file.content.size() - done), &n, nullptr) || n == 0)
                    throw failure("cannot write", from_wide(temps.back()));
                done += n;
            }
            if (!FlushFileBuffers(handle.get())) throw failure("cannot flush to disk", from_wide(temps.back()));
        }
        for (size_t i = 0; i < files.size(); ++i) {
            // Write-through: the rename is on the disk when the call returns.
            const std::wstring target = to_wide(path_ + "\\" + files[i].name);
            if (!MoveFileExW(temps[i].c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                throw failure("cannot rename", from_wide(temps[i]));
        }
    } catch (...) {
        for (const auto& temp : temps) DeleteFileW(temp.c_str());
        throw;
    }
}

std::vector<std::string> SpoolFolder::list() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(to_wide(path_ + "\\*.job").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return names;
        throw failure("cannot read the spool folder", path_);
    }
    do {
        const std::string name = from_wide(found.cFileName);
        // "*.job" also matches longer extensions that begin with "job".
        if (name.size() > 4 && name.ends_with(".job")) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

std::string SpoolFolder::read(const std::string& name) const {
    const std::string path = path_ + "\\" + name;
    Handle handle(CreateFileW(to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) throw failure("cannot open", path);
    std::string content;
    char buffer[8192];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(handle.get(), buffer, sizeof buffer, &n, nullptr)) throw failure("cannot read", path);
        if (n == 0) return content;
        content.append(buffer, n);
    }
}

void SpoolFolder::remove(const std::string& name) const noexcept {
    DeleteFileW(to_wide(path_ + "\\" + name).c_str());
}

void SpoolFolder::set_aside(const std::string& name) const noexcept {
    const std::wstring path = to_wide(path_ + "\\" + name);
    MoveFileExW(path.c_str(), (path + L".damaged").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace nt
