#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// A memory file that holds one fuzz input at a time. The reader under test
// opens it by its /proc/self/fd path, so every input goes through the same
// fopen or ifstream as a real file, without touching the disk.
class InputFile {
  public:
    InputFile() : fd_(memfd_create("fuzz-input", 0)) {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~InputFile() { close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Replaces the contents by `size` bytes at `data` and gives the path.
    const char* hold(const uint8_t* data, size_t size) {
        if (ftruncate(fd_, 0) != 0) std::abort();
        size_t written = 0;
        while (written < size) {
            ssize_t n = pwrite(fd_, data + written, size - written, static_cast<off_t>(written));
            if (n <= 0) std::abort();
            written += static_cast<size_t>(n);
        }
        return path_.c_str();
    }

  private:
    int fd_;
    std::string path_;
};

// A path that never opens.
constexpr const char* absent_file = "";

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] inline void finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::abort();
}
