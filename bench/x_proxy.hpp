#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/xvfb.hpp"

// What passed through the proxy, over all its connections.
struct WireCounts {
    int64_t requests = 0;
    int64_t bytes_to_server = 0;
    int64_t bytes_to_client = 0;
    int64_t replies = 0;
    // Replies that came after the client had sent something since the last
    // reply: each is a wait for the server, however many replies it brings.
    int64_t round_trips = 0;
    // Pixels that copies, fills, puts and clears touch, within their GC's
    // clip rectangles where the GC has them.
    int64_t pixels = 0;
    std::map<int, int64_t> requests_by_opcode;
    std::map<int, int64_t> bytes_by_opcode;
    // The round trips by the opcode of the request whose reply ended them.
    std::map<int, int64_t> round_trips_by_opcode;
};

// A TCP proxy in front of an X server that listens on TCP: clients connect
// to the proxy's display, every message is held for a delay on its way in
// either direction (a slow link), and what passes is counted from the X
// protocol itself. One thread serves every connection.
class XProxy {
  public:
    // The server listens on TCP; the proxy's display takes the server's
    // cookie.
    XProxy(Xvfb& server, std::chrono::milliseconds one_way_delay);
    ~XProxy();
    XProxy(const XProxy&) = delete;
    XProxy& operator=(const XProxy&) = delete;

    // "127.0.0.1:N", for DISPLAY or XOpenDisplay.
    std::string display_name() const;
    WireCounts counts() const;
    void reset_counts();

  private:
    void serve();

    int listener_ = -1;
    int display_ = 0;
    int server_port_ = 0;
    std::chrono::milliseconds delay_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    WireCounts counts_;
    std::thread thread_;
};

// The name of a core request ("ChangeGC"), or "ext<opcode>" for an
// extension's.
std::string x_request_name(int opcode);

// A free display number for a server that listens on TCP: none of 6000 + N
// and the proxy's port is taken. Starts looking at `from`.
int free_tcp_display(int from);
