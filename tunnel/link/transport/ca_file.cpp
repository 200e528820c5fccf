/*
 * Reads the ca-file within its size limit and turns a file error into a std::invalid_argument
 * whose message names the setting.
 */
#include "tunnel/link/transport/ca_file.h"

#include <stdexcept>

#include "tunnel/common/bounded_file.h"
#include "tunnel/platform/utf8_path.h"

namespace nt {

std::string ca_file_failure(const std::string& ca_file, const std::string& why) {
    return "ca-file setting \"" + ca_file + "\": no certificate authority could be read from it (" + why + ")";
}

std::string read_ca_file(const std::string& ca_file) {
    try {
        return read_bounded_file(utf8_path(ca_file), kMaxCaFileBytes, "ca-file", ca_file);
    } catch (const BoundedFileError& e) {
        // Only BoundedFileError is translated; other exceptions reach the caller unchanged.
        throw std::invalid_argument(ca_file_failure(ca_file, e.what()));
    }
}

}  // namespace nt
