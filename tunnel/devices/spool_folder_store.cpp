#include "tunnel/devices/spool_folder_store.h"

#include <cstdio>

#include "tunnel/devices/spool_file.h"

namespace nt {
namespace {

std::string run_prefix(long long run_ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%016lld-", run_ms);
    return text;
}

}  // namespace

std::string SpoolFolderStore::key_of(long long run_ms, uint64_t sequence) const {
    char text[24];
    std::snprintf(text, sizeof text, "%010llu.job", static_cast<unsigned long long>(sequence));
    return run_prefix(run_ms) + text;
}

void SpoolFolderStore::keep(const std::vector<StoredJob>& jobs) {
    std::vector<SpoolFolder::File> files;
    files.reserve(jobs.size());
    for (const StoredJob& kept : jobs) {
        const PrinterJob& job = kept.job;
        files.push_back({kept.key, encode_spool_file({job.printer, job.kode, kept.time_ms, kept.sequence, job.name,
                                                      job.bytes})});
    }
    folder_.write(files);
}

JobStore::Earlier SpoolFolderStore::left_earlier(long long run_ms) {
    Earlier earlier;
    std::vector<std::string> names;
    try {
        names = folder_.list();
    } catch (const std::exception& e) {
        earlier.trouble.push_back(std::string("Receipts left by an earlier run cannot be looked for: ") + e.what());
    }
    const std::string own = run_prefix(run_ms);
    for (const std::string& name : names) {
        if (name.starts_with(own)) continue;  // queued by this run meanwhile
        SpooledJob file;
        try {
            file = decode_spool_file(folder_.read(name));
        } catch (const std::exception& e) {
            folder_.set_aside(name);
            earlier.trouble.push_back("A receipt left by an earlier run cannot be read and was not printed (" + name +
                                      ": " + e.what() + "); the file is kept beside as " + name + ".damaged in " +
                                      folder_.path());
            continue;
        }
        // The kind is not kept on disk: a job left behind is told as a receipt.
        earlier.jobs.push_back({PrinterJob{std::move(file.printer), std::move(file.bytes), std::move(file.kode),
                                           JobKind::Receipt, std::move(file.job_name)},
                                file.time_ms, file.sequence, name});
    }
    return earlier;
}

}  // namespace nt
