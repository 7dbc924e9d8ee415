#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// A temporary file with the given text, removed when the object goes away;
// rewrite() replaces its text in place.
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
    const char* path() const { return path_.c_str(); }

  private:
    std::string path_;
};
