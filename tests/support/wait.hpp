#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Asks `done` until it says yes or the time is up; the last answer counts.
inline bool wait_until(std::chrono::milliseconds timeout, const std::function<bool()>& done,
                       std::chrono::milliseconds poll = std::chrono::milliseconds(100)) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(poll);
    }
    return done();
}
