#include "tunnel/devices/drawer_opener.h"

#include <windows.h>
#include <shellapi.h>

#include "tunnel/platform/process_start.h"
#include "tunnel/platform/windows/command_line.h"
#include "tunnel/platform/windows/wide_text.h"

namespace nt {

std::string opener_path(const std::string& app_dir, const std::string& option, bool program) {
    return app_dir + "\\" + option + (program ? ".exe" : ".bat");
}

bool start_opener(const std::string& path, bool program, bool hidden) {
    if (program) return start_detached(path, {path, path}, hidden);
    // A batch file is started the way Explorer starts it, through the shell.
    const std::wstring file = to_wide(path);
    const std::wstring parameters = command_line({file});
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = hidden ? SW_HIDE : SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

}  // namespace nt
