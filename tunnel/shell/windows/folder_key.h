#pragma once
#include <string>

namespace nt {

// A fixed text of 16 hex digits for a folder however it is written (full,
// one kind of separator, one case), short enough for any object name:
// what the station's named objects of that folder are called after.
std::wstring folder_key(const std::wstring& folder);

}  // namespace nt
