#pragma once
#include <string>

#include "tunnel/devices/job_store.h"
#include "tunnel/devices/spool_folder.h"

namespace nt {

// Jobs kept in a spool folder, one spool file each (spool_file.h), named
// after the run's start and the job's number so that names sort in the
// order the jobs were queued.
class SpoolFolderStore : public JobStore {
public:
    explicit SpoolFolderStore(std::string folder) : folder_(std::move(folder)) {}

    std::string where() const override { return folder_.path(); }
    void open() override { folder_.make(); }
    std::string key_of(long long run_ms, uint64_t sequence) const override;
    void keep(const std::vector<StoredJob>& jobs) override;
    void forget(const std::string& key) noexcept override { folder_.remove(key); }
    Earlier left_earlier(long long run_ms) override;

private:
    SpoolFolder folder_;
};

}  // namespace nt
