#pragma once

// A file mapped read-only into memory for as long as the object lives. The
// font is read through one mapping: every face opened over it shares its
// pages with the system's file cache, and reading a glyph costs no system call.

#include <cstddef>
#include <memory>
#include <string>

namespace platform::sdl {

class MappedFile {
public:
    // Null when the file cannot be opened, is empty or cannot be mapped.
    static std::unique_ptr<MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
    void* data_;
    std::size_t size_;
};

}  // namespace platform::sdl
