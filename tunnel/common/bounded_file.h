#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nt {

// A file that is not read; the message names it and says why.
class BoundedFileError : public std::runtime_error {
public:
    enum class Reason { Missing, NotRegular, TooLarge, Unreadable };
    BoundedFileError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The bytes of the file at `path`, read only when it is a regular file of
// at most `limit` bytes: a pipe would be waited on, a device such as
// /dev/zero read without end, a huge file would fill memory. Messages name
// the file as `shown` (the path as the user wrote it) and call it `what`
// ("settings file").
std::string read_bounded_file(const std::filesystem::path& path, uintmax_t limit, std::string_view what,
                              const std::string& shown);

// At most the first `limit` characters of `text`, marked when cut: what a
// message quotes of a bad line.
std::string quoted_part(std::string_view text, size_t limit = 60);

}  // namespace nt
