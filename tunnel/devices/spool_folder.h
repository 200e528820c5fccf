#pragma once
#include <string>
#include <utility>
#include <vector>

namespace nt {

// The folder where print jobs wait on disk, one file per job, until the
// spooler has them. Errors are std::runtime_error naming the folder or file
// and the cause.
class SpoolFolder {
public:
    struct File {
        std::string name;  // without a folder
        std::string content;
    };

    explicit SpoolFolder(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // Makes the folder (and its parents) when missing, for this user alone.
    void make() const;

    // Writes every file under a temporary name, flushes them to the disk,
    // renames them to their names and flushes the folder, so that a power
    // cut leaves each file whole or not there. One flush serves them all.
    void write(const std::vector<File>& files) const;

    // The names of the job files (".job"), in name order.
    std::vector<std::string> list() const;
    std::string read(const std::string& name) const;
    // Gone, or left for the next start: the job it held is settled either way.
    void remove(const std::string& name) const noexcept;
    // Renamed to name + ".damaged": kept for a person to look at, never read again.
    void set_aside(const std::string& name) const noexcept;

private:
    std::string path_;
};

}  // namespace nt
