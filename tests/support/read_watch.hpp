#pragma once

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

// The reads of two fixture files, /proc/stat's and the load file's, in the
// order they happen and when they were seen, from any process and through
// any path bound to them (inotify).

enum class Read { stat, load };

struct SeenRead {
    Read file;
    std::chrono::steady_clock::time_point at;
};

class ReadWatch {
  public:
    ReadWatch(const char* stat_path, const char* load_path)
        : fd_(inotify_init1(IN_CLOEXEC)),
          stat_(inotify_add_watch(fd_, stat_path, IN_ACCESS)),
          load_(inotify_add_watch(fd_, load_path, IN_ACCESS)) {}
    ~ReadWatch() { close(fd_); }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    bool watching() const { return fd_ >= 0 && stat_ >= 0 && load_ >= 0; }

    // The reads until `stat_reads` reads of /proc/stat have been seen, or
    // the time is up.
    std::vector<SeenRead> until_stat_reads(int stat_reads, std::chrono::milliseconds timeout) {
        using namespace std::chrono;
        std::vector<SeenRead> reads;
        const auto deadline = steady_clock::now() + timeout;
        int seen = 0;
        while (seen < stat_reads) {
            const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
            pollfd ready{fd_, POLLIN, 0};
            if (left <= 0ms || poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
            const auto now = steady_clock::now();
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->wd == stat_) {
                    reads.push_back({Read::stat, now});
                    ++seen;
                } else if (event->wd == load_) {
                    reads.push_back({Read::load, now});
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return reads;
    }

  private:
    int fd_;
    int stat_;
    int load_;
};

inline long count(const std::vector<SeenRead>& reads, Read file) {
    return std::count_if(reads.begin(), reads.end(),
                         [&](const SeenRead& read) { return read.file == file; });
}
