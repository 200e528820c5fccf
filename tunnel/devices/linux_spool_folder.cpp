/*
 * Keeps files in one spool folder so that a name appears only once its content has been flushed.
 * write puts every file of a batch under a .new name, flushes and closes them, renames them to
 * their final names and then flushes the folder; that order must hold. list returns the .job names
 * alone, so .new leftovers and files renamed by set_aside are passed over. write does not create
 * the folder; make does.
 */
#include "tunnel/devices/spool_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace nt {
namespace {

// Owns one descriptor; a moved-from or closed Fd holds -1, so no descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    int get() const { return fd_; }
    // Close errors count: some file systems report a failed write only here.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Reads errno, so call it before anything else can change it.
std::runtime_error failure(const std::string& what, const std::string& path) {
    return std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

void write_all(int fd, const std::string& content, const std::string& path) {
    size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw failure("cannot write", path);
        done += static_cast<size_t>(n);
    }
}

}  // namespace

void SpoolFolder::make() const {
    std::string partial;
    size_t at = 0;
    while (at != std::string::npos) {
        // Makes each parent in turn: /a/b/c gives /a, /a/b, then /a/b/c, where npos ends the loop.
        // Searching from at + 1 skips the leading slash.
        at = path_.find('/', at + 1);
        partial = path_.substr(0, at);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) throw failure("cannot make the spool folder", partial);
    }
    // An existing folder passes the loop through EEXIST whatever its permissions, so they are
    // checked here.
    if (::access(path_.c_str(), W_OK | X_OK) != 0) throw failure("cannot write in the spool folder", path_);
}

void SpoolFolder::write(const std::vector<File>& files) const {
    if (files.empty()) return;
    std::vector<std::string> temps;
    auto clean_up = [&temps] {
        for (const auto& temp : temps) ::unlink(temp.c_str());
    };
    try {
        std::vector<Fd> open;
        for (const File& file : files) {
            // Recorded before the open, so clean_up also covers a file whose writing fails.
            temps.push_back(path_ + "/" + file.name + ".new");
            Fd fd(::open(temps.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
            if (fd.get() < 0) throw failure("cannot create", temps.back());
            write_all(fd.get(), file.content, temps.back());
            open.push_back(std::move(fd));
        }
        // One file: its own flush. Several: one flush of the file system
        // holding them writes them all, where one each would cost a disk
        // flush apiece.
        if (open.size() == 1 ? ::fdatasync(open[0].get()) != 0 : ::syncfs(open[0].get()) != 0)
            throw failure("cannot flush to disk", open.size() == 1 ? temps[0] : path_);
        for (size_t i = 0; i < open.size(); ++i)
            if (!open[i].close()) throw failure("cannot write", temps[i]);
        for (size_t i = 0; i < files.size(); ++i) {
            const std::string target = path_ + "/" + files[i].name;
            // A batch is not renamed as one: if the second of three fails, the first keeps its
            // final name and clean_up removes the other two.
            if (::rename(temps[i].c_str(), target.c_str()) != 0) throw failure("cannot rename", temps[i]);
        }
        temps.clear();
    } catch (...) {
        clean_up();
        throw;
    }
    // The renames themselves must reach the disk, or a power cut may undo them.
    Fd folder(::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A throw here comes after the renames, so the files already stand under their final names.
    if (folder.get() < 0 || ::fsync(folder.get()) != 0) throw failure("cannot flush the spool folder", path_);
}

std::vector<std::string> SpoolFolder::list() const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path_.c_str());
    if (!dir) {
        // A folder not made yet counts as empty.
        if (errno == ENOENT) return names;
        throw failure("cannot read the spool folder", path_);
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // "a.job" passes; a bare ".job" and "a.job.new" do not.
        if (name.size() > 4 && name.ends_with(".job")) names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorted as text, "10.job" comes before "9.job".
    std::sort(names.begin(), names.end());
    return names;
}

std::string SpoolFolder::read(const std::string& name) const {
    const std::string path = path_ + "/" + name;
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw failure("cannot open", path);
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw failure("cannot read", path);
        if (n == 0) return content;
        content.append(buffer, static_cast<size_t>(n));
    }
}

void SpoolFolder::remove(const std::string& name) const noexcept { ::unlink((path_ + "/" + name).c_str()); }

// The added ending takes the file out of list while its bytes stay in the folder.
void SpoolFolder::set_aside(const std::string& name) const noexcept {
    const std::string path = path_ + "/" + name;
    ::rename(path.c_str(), (path + ".damaged").c_str());
}

}  // namespace nt
