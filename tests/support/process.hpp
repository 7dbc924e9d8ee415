#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bound_files.hpp"

// Changes to the inherited environment of a child: a value sets the
// variable, nullopt removes it.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// How a child is set up beyond its arguments and environment.
struct ChildSetup {
    // Laid over system files in a private mount namespace of the child's
    // own; a failed bind ends the child with status 126.
    BoundFiles bound_files;
    // A file to open for the standard output in place of the captured one.
    std::string standard_output;
};

// The cpu-dashboard binary running as a child process, with its standard
// output and error captured to temporary files; or, given a program, that
// build of it (for a benchmark's side-by-side figures).
class DashboardProcess {
  public:
    DashboardProcess(const std::vector<std::string>& args, const EnvChanges& env,
                     const ChildSetup& setup = {}, const std::string& program = {});
    ~DashboardProcess();
    DashboardProcess(const DashboardProcess&) = delete;
    DashboardProcess& operator=(const DashboardProcess&) = delete;

    pid_t pid() const { return pid_; }
    // The exit status once the child has ended within the time-out; a child
    // killed by a signal reports 128 + the signal number.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout);
    bool running();
    std::string out() const;
    std::string err() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    std::string out_path_;
    std::string err_path_;
};

// The arguments after a short tick, -update 0.1 (which a later -update in
// them replaces): for a test that waits for ticks but is not about how long
// they take, so that it waits no longer than it must.
inline std::vector<std::string> with_short_tick(std::vector<std::string> args) {
    args.insert(args.begin(), {"-update", "0.1"});
    return args;
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the binary to its end (killing it after the time-out, reported as
// status -1) and returns what it wrote and its exit status.
RunResult run_dashboard(const std::vector<std::string>& args, const EnvChanges& env = {},
                        std::chrono::milliseconds timeout = std::chrono::seconds(10),
                        const ChildSetup& setup = {});

// A figure in kilobytes of /proc/PID/status ("VmRSS", "VmHWM"); 0 when the
// process or the figure is not there.
long status_kilobytes(pid_t pid, const std::string& field);
