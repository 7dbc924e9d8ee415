#include "tests/support/xvfb.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/fonts.hpp"

namespace {

// An X authority file's entry: the family, then the address, the display
// number, the protocol's name and its data, each a 16-bit big-endian
// length before its bytes. The wild family stands for any address.
std::string authority_entry(const std::string& number, const std::string& cookie) {
    std::string entry = "\xff\xff";
    for (const std::string& field :
         {std::string(), number, std::string("MIT-MAGIC-COOKIE-1"), cookie}) {
        entry += static_cast<char>(field.size() >> 8);
        entry += static_cast<char>(field.size() & 0xff);
        entry += field;
    }
    return entry;
}

std::string random_cookie() {
    std::string cookie(16, '\0');
    std::ifstream random("/dev/urandom", std::ios::binary);
    if (!random.read(cookie.data(), static_cast<std::streamsize>(cookie.size())))
        throw std::runtime_error("cannot read /dev/urandom");
    return cookie;
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string temp_path(const char* prefix) {
    std::string path = std::string("/tmp/") + prefix + "-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

// The cookies of this process's servers, by display number, and the file
// that XAUTHORITY names for them, which this process and its children
// read when they connect. A client that names a server's number without
// its cookie (one started for a server that has gone, whose number a new
// server took) is refused, and never draws over a test's windows.
struct Authority {
    std::string path;
    std::map<std::string, std::string> cookies;
};

Authority& authority() {
    static Authority authority;
    return authority;
}

// The file holds the live servers' cookies, made with the first and gone
// with the last.
void write_authority() {
    Authority& known = authority();
    if (known.cookies.empty()) {
        if (!known.path.empty()) unlink(known.path.c_str());
        known.path.clear();
        return;
    }
    if (known.path.empty()) {
        known.path = temp_path("cpu-dashboard-test-xauth");
        setenv("XAUTHORITY", known.path.c_str(), 1);
    }
    std::string bytes;
    for (const auto& [number, cookie] : known.cookies) bytes += authority_entry(number, cookie);
    write_file(known.path, bytes);
}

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
    cookie_ = random_cookie();
    server_authority_ = temp_path("cpu-dashboard-test-xvfb-auth");
    write_file(server_authority_, authority_entry("", cookie_));
    std::vector<std::string> arguments{"Xvfb", "-displayfd", fd_text, "-auth", server_authority_};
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
        unlink(server_authority_.c_str());
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display_name_ = ":" + number;
    admit_through(std::stoi(number));
}

void Xvfb::admit_through(int number) {
    numbers_.push_back(std::to_string(number));
    authority().cookies[numbers_.back()] = cookie_;
    write_authority();
}

Xvfb::~Xvfb() {
    if (pid_ <= 0 || getpid() != owner_) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    unlink(server_authority_.c_str());
    for (const std::string& number : numbers_) authority().cookies.erase(number);
    write_authority();
}

Display* Xvfb::open() const {
    Display* display = XOpenDisplay(display_name_.c_str());
    if (display == nullptr) throw std::runtime_error("cannot connect to " + display_name_);
    // The fixed fonts cached are the newest connection's.
    forget_fixed_fonts();
    return display;
}
