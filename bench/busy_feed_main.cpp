// Keeps a /proc/stat of a busy machine up to date in a file, for a program
// that sees the file in place of /proc/stat (bound over it in a private
// mount namespace): a step every 450 ms, until the process is killed.
//
//   dashboard_busy_feed FILE PROCESSORS

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/busy_feed.hpp"

int main(int argc, char** argv) {
    const int processors = argc == 3 ? std::atoi(argv[2]) : 0;
    if (processors < 1) {
        std::fprintf(stderr, "usage: %s FILE PROCESSORS\n", argv[0]);
        return 2;
    }
    BusyFeed feed = make_busy_feed(processors);
    auto next = std::chrono::steady_clock::now();
    while (true) {
        advance_busy_feed(feed);
        if (!write_in_place(argv[1], busy_stat_text(feed))) return 1;
        // Steps at fixed times, so they keep their pace however long a write takes.
        next += busy_feed_period;
        std::this_thread::sleep_until(next);
    }
}
