#pragma once

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait.hpp"
#include "tests/support/xvfb.hpp"

// A program such as a window manager, run on the server for one test and
// ended with it.
class Helper {
  public:
    Helper(const Xvfb& server, std::vector<std::string> command) {
        pid_ = fork();
        if (pid_ == 0) {
            setenv("DISPLAY", server.display_name().c_str(), 1);
            // Its chatter is not the test's.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            std::vector<char*> argv;
            for (std::string& word : command) argv.push_back(word.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
    }
    // Asked to end, and made to when it has not within two seconds: a
    // window manager may hang in its handler of the signal.
    ~Helper() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

  private:
    pid_t pid_ = -1;
};

// Whether a window manager frames windows within the time-out: a window of
// ours, mapped, gets a parent other than the root.
inline bool window_manager_frames(Display* display, std::chrono::milliseconds timeout) {
    Window probe = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(display, probe);
    bool framed = wait_until(timeout, [&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(display, probe, &root, &parent, &children, &count);
        if (children != nullptr) XFree(children);
        return parent != root;
    });
    XDestroyWindow(display, probe);
    XSync(display, False);
    return framed;
}
