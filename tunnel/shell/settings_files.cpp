/*
 * Reads and writes small text settings files as vectors of lines, and converts booleans to and
 * from their text. Reading takes the whole file and splits it at any of the three line endings,
 * while writing always ends lines with CR LF, so a file read and written back comes out with
 * uniform endings. Writing reports failure by throwing; reading and parsing return an empty
 * optional instead.
 */
#include "tunnel/shell/settings_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace nt {
namespace {

// Takes the reason from errno, so a caller that cleans up first must put the failed call's errno
// back.
std::runtime_error write_failure(const std::string& path, const std::string& what) {
    return std::runtime_error("cannot write settings file " + path + ": " + what + " (" + std::strerror(errno) + ")");
}

// Accepts one leading sign, digits and at most one dot, with at least one digit: "-0.5" and "5."
// pass, while "+", "." and "1.2.3" do not.
bool is_number(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0, dots = 0;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9') ++digits;
        else if (s[i] == '.' && ++dots == 1) continue;
        else return false;
    }
    return digits > 0;
}

}  // namespace

std::optional<std::vector<std::string>> read_settings_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one ending: "a\r\n\r\nb" gives "a", "" and "b", with no extra empty
            // lines.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
        }
    }
    // Keeps a last line without an ending; a final line break adds no empty line, and an empty
    // file gives an empty vector, not nullopt.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string settings_line(const std::vector<std::string>& lines, size_t number) {
    // The test for 1 comes first because 0 - 1 would wrap round in size_t.
    return number >= 1 && number <= lines.size() ? lines[number - 1] : std::string();
}

void write_settings_lines(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    std::string temp = path + ".XXXXXX";
    // mkstemp fills in the X's in place, so temp holds the real name for the later unlink and
    // rename.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw write_failure(path, "cannot create a temporary file beside it");
    ::fchmod(fd, 0644);
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so each round continues from the bytes already
        // done.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int saved = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            errno = saved;
            throw write_failure(path, "writing failed");
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a power cut could leave the new name on an
    // incomplete file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throw write_failure(path, "writing failed");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        throw write_failure(path, "cannot replace it");
    }
    // The rename itself must reach the disk, or a power cut may bring the old name back.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so "." stands for its folder. Failure here is not
    // reported, since the new file is already in place.
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::optional<bool> parse_settings_bool(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (upper == "TRUE") return true;
    if (upper == "FALSE") return false;
    // A number is zero exactly when all its digits are zeros.
    if (is_number(text)) return text.find_first_of("123456789") != std::string_view::npos;
    return std::nullopt;
}

std::string settings_bool_text(bool value) { return value ? "True" : "False"; }

}  // namespace nt
