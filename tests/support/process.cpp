/*
 * Starts a program in a forked child whose output goes to temporary files, which the parent can
 * read by path at any time, even while the child runs. The parent learns of the end by polling:
 * running() reaps the child and stores its decoded status, which wait_exit() and the destructor
 * then rely on. The destructor kills a child that is still going and removes both files, so output
 * must be read before the object goes.
 */
#include "tests/support/process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// mkstemp creates the file, which must exist by the time the child opens it without O_CREAT.
std::string make_temp_file() {
    char path[] = "/tmp/cpu-dashboard-test-XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    return path;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inherited entries named in the changes are dropped first, so no name appears twice: A=0 and B=2
// with A changed to 1 give B=2, A=1.
std::vector<std::string> child_environment(const EnvChanges& changes) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool changed = false;
        for (const auto& [change_name, value] : changes) changed |= change_name == name;
        if (!changed) env.push_back(text);
    }
    for (const auto& [name, value] : changes)
        if (value) env.push_back(name + "=" + *value);
    return env;
}

// The pointers lead into the given strings, which must outlive them unaltered; the null ends the
// list for execve.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> result;
    for (auto& text : texts) result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// A child ended by SIGKILL (9) gives 137.
int decode_status(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

}  // namespace

DashboardProcess::DashboardProcess(const std::vector<std::string>& args, const EnvChanges& env,
                                   const ChildSetup& setup, const std::string& program)
    : out_path_(make_temp_file()), err_path_(make_temp_file()) {
    std::vector<std::string> argv_texts{program.empty() ? std::string(CPU_DASHBOARD_BINARY)
                                                        : program};
    argv_texts.insert(argv_texts.end(), args.begin(), args.end());
    std::vector<std::string> env_texts = child_environment(env);
    std::vector<char*> argv = pointers(argv_texts);
    std::vector<char*> envp = pointers(env_texts);
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        int null_fd = open("/dev/null", O_RDONLY);
        const std::string& out_path =
            setup.standard_output.empty() ? out_path_ : setup.standard_output;
        int out_fd = open(out_path.c_str(), O_WRONLY | O_TRUNC);
        int err_fd = open(err_path_.c_str(), O_WRONLY | O_TRUNC);
        dup2(null_fd, STDIN_FILENO);
        dup2(out_fd, STDOUT_FILENO);
        dup2(err_fd, STDERR_FILENO);
        // Comes after the redirection, so that a refusal's message lands in the captured error
        // file.
        if (!setup.bound_files.empty()) {
            if (std::optional<std::string> refused = bind_files_privately(setup.bound_files)) {
                (void)!write(STDERR_FILENO, refused->data(), refused->size());
                _exit(126);
            }
        }
        // execve does not search the PATH, and returns only when it fails.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
}

DashboardProcess::~DashboardProcess() {
    if (running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    unlink(out_path_.c_str());
    unlink(err_path_.c_str());
}

bool DashboardProcess::running() {
    if (status_) return false;
    int raw = 0;
    // Gives 0 while the child runs. An ended child can be reaped only once, hence the stored
    // status.
    pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) status_ = decode_status(raw);
    return !status_;
}

// Checks at least once, even with a zero time-out, and leaves a late child running.
std::optional<int> DashboardProcess::wait_exit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status_;
}

std::string DashboardProcess::out() const {
    return read_file(out_path_);
}
std::string DashboardProcess::err() const {
    return read_file(err_path_);
}

RunResult run_dashboard(const std::vector<std::string>& args, const EnvChanges& env,
                        std::chrono::milliseconds timeout, const ChildSetup& setup) {
    DashboardProcess process(args, env, setup);
    std::optional<int> status = process.wait_exit(timeout);
    // After a time-out this holds what was written so far; the child is killed as `process` goes.
    return RunResult{status.value_or(-1), process.out(), process.err()};
}

long status_kilobytes(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == field + ":") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}
