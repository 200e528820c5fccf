#pragma once
#include <string>

namespace nt {

// The platform's half of the drawer opener: where the opener named by a
// (checked, plain) option lives in app_dir, and how it is started.
// A program (TILLKICK) is started directly; any other opener is a script:
// <option>.sh run by /bin/sh on Linux, <option>.bat through the shell on Windows.
std::string opener_path(const std::string& app_dir, const std::string& option, bool program);

// Starts the opener with its own full path as its one parameter, without
// waiting; false when it could not be started.
bool start_opener(const std::string& path, bool program, bool hidden);

}  // namespace nt
