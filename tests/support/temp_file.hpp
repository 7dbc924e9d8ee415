#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

// A temporary file with the given text, removed when the object goes away;
// rewrite() replaces its text in place, overwrite() too without first
// cutting the file short, so that a reader meanwhile never meets an empty
// or half-written file when the text does not shrink.
class TempFile {
  public:
    explicit TempFile(const std::string& text = "") {
        char name[] = "/tmp/cpu-dashboard-fixture-XXXXXX";
        int fd = mkstemp(name);
        close(fd);
        path_ = name;
        rewrite(text);
    }
    ~TempFile() { unlink(path_.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void rewrite(const std::string& text) const {
        std::FILE* file = std::fopen(path_.c_str(), "w");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // A feed that silently kept its old text would pass for a still machine.
    void overwrite(const std::string& text) const {
        const int fd = open(path_.c_str(), O_WRONLY);
        const bool written =
            fd >= 0 &&
            pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
            ftruncate(fd, static_cast<off_t>(text.size())) == 0;
        if (fd >= 0) close(fd);
        if (!written) throw std::runtime_error("cannot overwrite " + path_);
    }
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};
