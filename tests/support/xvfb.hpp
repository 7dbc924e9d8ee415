#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <vector>

// A private Xvfb server for one test or benchmark. The server picks a free
// display itself (-displayfd), so parallel test runs never collide, and
// takes only the clients that bring its cookie, which XAUTHORITY gives this
// process and its children; it is killed when the object goes away in the
// process that started it, so a forked child that ends through exit()
// leaves its parent's server running.
class Xvfb {
  public:
    struct Screen {
        int width = 1280;
        int height = 1024;
        int depth = 24;
        int screens = 1;   // each further screen is like the first
        bool tcp = false;  // also listens on TCP port 6000 + its number
    };

    Xvfb() : Xvfb(Screen{}) {}
    explicit Xvfb(Screen screen);
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", ready for DISPLAY or XOpenDisplay.
    const std::string& display_name() const { return display_name_; }
    int display_number() const { return std::stoi(display_name_.substr(1)); }
    // A new connection to the server; the caller closes it.
    Display* open() const;
    // The server's process, for measuring what it spends.
    pid_t pid() const { return pid_; }
    // Clients that connect to display `number` of this machine, such as a
    // proxy's in front of this server, bring this server's cookie.
    void admit_through(int number);

  private:
    pid_t pid_ = -1;
    pid_t owner_ = -1;
    std::string display_name_;
    std::string cookie_;
    std::string server_authority_;      // the cookie's file, which the server reads
    std::vector<std::string> numbers_;  // the display numbers its cookie is given for
};
