#include "tests/support/xvfb.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/fonts.hpp"

namespace {

// Reads the display number that Xvfb writes to the -displayfd pipe once it
// accepts connections; an empty string means the server died first.
std::string read_display_number(int fd) {
    std::string number;
    char c;
    while (true) {
        ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || c == '\n') break;
        number += c;
    }
    return number;
}

}  // namespace

Xvfb::Xvfb(Screen screen) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    std::string geometry = std::to_string(screen.width) + "x" + std::to_string(screen.height) +
                           "x" + std::to_string(screen.depth);
    std::string fd_text = std::to_string(fds[1]);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", fd_text};
    for (int number = 0; number < screen.screens; ++number) {
        arguments.insert(arguments.end(), {"-screen", std::to_string(number), geometry});
    }
    if (screen.tcp) {
        arguments.insert(arguments.end(), {"-listen", "tcp", "-noreset"});
    } else {
        arguments.insert(arguments.end(), {"-nolisten", "tcp", "-noreset"});
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    owner_ = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        close(fds[0]);
        int null_fd = ::open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string number = read_display_number(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display_name_ = ":" + number;
}

Xvfb::~Xvfb() {
    if (pid_ <= 0 || getpid() != owner_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

Display* Xvfb::open() const {
    Display* display = XOpenDisplay(display_name_.c_str());
    if (display == nullptr) throw std::runtime_error("cannot connect to " + display_name_);
    // The fixed fonts cached are the newest connection's.
    forget_fixed_fonts();
    return display;
}
