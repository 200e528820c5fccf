#include "tunnel/shell/file_replace.h"

#include <windows.h>

#include <stdexcept>

#include "tunnel/platform/windows/wide_text.h"

namespace nt {

void replace_file(const std::string& path, std::string_view text, const std::string& kind) {
    auto failure = [&](const std::string& what) {
        return std::runtime_error("cannot write " + kind + " " + path + ": " + what + " (" +
                                  system_error_text(GetLastError()) + ")");
    };
    const std::wstring target = to_wide(path);
    const std::wstring temp = target + L".new";
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw failure("cannot create a temporary file beside it");
    size_t done = 0;
    bool written = true;
    while (written && done < text.size()) {
        DWORD n = 0;
        written = WriteFile(file, text.data() + done, static_cast<DWORD>(text.size() - done), &n, nullptr) && n > 0;
        done += n;
    }
    written = written && FlushFileBuffers(file);
    if (!CloseHandle(file) || !written) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        SetLastError(error);
        throw failure("writing failed");
    }
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temp.c_str());
        SetLastError(error);
        throw failure("cannot replace it");
    }
}

}  // namespace nt
