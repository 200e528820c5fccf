#pragma once
#include <string>

#include "tunnel/devices/libimage2_abi.h"

namespace nt {

// Where the image library lives: app_dir/LibImage2.so (Windows:
// app_dir\LibImage2.dll).
std::string image_library_path(const std::string& app_dir);

// The image library of the logo template, loaded by its full path on first
// use and kept loaded for the rest of the run.
class ImageLibrary {
public:
    explicit ImageLibrary(std::string path) : path_(std::move(path)) {}
    ImageLibrary(const ImageLibrary&) = delete;
    ImageLibrary& operator=(const ImageLibrary&) = delete;

    // The entry point; null while the library or its entry is missing (a
    // later call tries again, so a library installed meanwhile is found).
    nt_somenumber_fn* entry() { return reinterpret_cast<nt_somenumber_fn*>(symbol(NT_LIBIMAGE2_ENTRY)); }
    // The entry that hands the job back; null in a library older than it.
    nt_somenumber_job_fn* job_entry() {
        return reinterpret_cast<nt_somenumber_job_fn*>(symbol(NT_LIBIMAGE2_JOB_ENTRY));
    }

private:
    void* symbol(const char* name);

    std::string path_;
    void* handle_ = nullptr;
};

}  // namespace nt
