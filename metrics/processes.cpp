/*
 * Turns the stat files under /proc into a ranking of processes by CPU share. read_process_times
 * goes through the directory, has parse_process_stat read each numeric entry's text and leaves the
 * table sorted by pid. Two such tables go to busiest_processes, which walks them side by side to
 * find the ticks spent in between. That walk relies on both tables being in ascending pid order.
 */
#include "metrics/processes.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "metrics/c_characters.hpp"

namespace {

// After the name's ")": the state is the first field, utime the twelfth and
// stime the thirteenth (fields 14 and 15 of the whole line).
constexpr int utime_field = 11;
constexpr int stime_field = 12;

// Takes the next blank-separated word off `rest`, which then begins at the blank after it; on
// false both arguments are unchanged.
bool next_field(std::string_view& rest, std::string_view& field) {
    size_t start = 0;
    while (start < rest.size() && is_c_space(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !is_c_space(rest[end])) ++end;
    if (start == end) return false;
    field = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return true;
}

bool parse_ticks(std::string_view field, int64_t& ticks) {
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), ticks);
    return error == std::errc{} && end == field.data() + field.size() && ticks >= 0;
}

// A directory entry of /proc that names a process: digits alone.
bool process_pid(const char* name, int& pid) {
    const std::string_view text(name);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    return !text.empty() && error == std::errc{} && end == text.data() + text.size() && pid > 0;
}

bool read_process(int proc_fd, int pid, ProcessTime& process) {
    char path[32];
    // The last 6 bytes are held back for "/stat" and its terminating null, which the copy of 6
    // characters below includes.
    const auto [path_end, path_error] = std::to_chars(path, path + sizeof path - 6, pid);
    if (path_error != std::errc{}) return false;
    std::copy_n("/stat", 6, path_end);
    const int fd = openat(proc_fd, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;  // it ended since the directory was read
    // One read is enough as long as everything up to stime lies whole within these 1024 bytes;
    // later fields are not looked at.
    char text[1024];
    const ssize_t got = read(fd, text, sizeof text);
    close(fd);
    return got > 0 && parse_process_stat({text, static_cast<size_t>(got)}, pid, process);
}

}  // namespace

bool parse_process_stat(std::string_view text, int pid, ProcessTime& process) {
    const size_t open = text.find('(');
    const size_t close = text.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return false;
    std::string_view rest = text.substr(close + 1);
    std::string_view field;
    int64_t utime = 0;
    int64_t stime = 0;
    for (int index = 0; index <= stime_field; ++index) {
        if (!next_field(rest, field)) return false;
        if (index == utime_field && !parse_ticks(field, utime)) return false;
        if (index == stime_field && !parse_ticks(field, stime)) return false;
    }
    // Written only once both tick fields have parsed, so a false return leaves `process` as it
    // was.
    process.pid = pid;
    process.ticks = utime + stime;
    process.name.assign(text.substr(open + 1, close - open - 1));
    for (char& c : process.name) {
        if (!is_c_print(c)) c = '?';
    }
    return true;
}

bool read_process_times(std::vector<ProcessTime>& processes, const char* proc) {
    DIR* directory = opendir(proc);
    if (directory == nullptr) return false;
    // This descriptor belongs to the directory stream and closedir closes it, so it must not be
    // closed separately or used after that.
    const int proc_fd = dirfd(directory);
    processes.clear();
    ProcessTime process;
    while (const dirent* entry = readdir(directory)) {
        int pid = 0;
        if (process_pid(entry->d_name, pid) && read_process(proc_fd, pid, process))
            processes.push_back(process);
    }
    closedir(directory);
    // readdir promises no order, and busiest_processes needs ascending pids.
    std::sort(processes.begin(), processes.end(),
              [](const ProcessTime& a, const ProcessTime& b) { return a.pid < b.pid; });
    return true;
}

std::vector<BusyProcess> busiest_processes(const std::vector<ProcessTime>& previous,
                                           const std::vector<ProcessTime>& current,
                                           double elapsed_ticks, size_t count) {
    std::vector<BusyProcess> busy;
    if (previous.empty() || elapsed_ticks <= 0.0) return busy;
    auto before = previous.begin();
    for (const ProcessTime& process : current) {
        while (before != previous.end() && before->pid < process.pid) ++before;
        int64_t ticks = process.ticks;
        // With 250 ticks before and 300 now, 50 count, which over 200 elapsed ticks is 25 percent.
        // With 500 before and 20 now, all 20 count.
        if (before != previous.end() && before->pid == process.pid && before->ticks <= ticks)
            ticks -= before->ticks;
        if (ticks > 0)
            busy.push_back({process.name, static_cast<double>(ticks) / elapsed_ticks * 100.0});
    }
    // Processes that used no time were not added, so there may be fewer than `count`, and
    // partial_sort's middle must not pass the end.
    const size_t kept = std::min(count, busy.size());
    std::partial_sort(busy.begin(), busy.begin() + static_cast<long>(kept), busy.end(),
                      [](const BusyProcess& a, const BusyProcess& b) {
                          return a.percent != b.percent ? a.percent > b.percent : a.name < b.name;
                      });
    busy.resize(kept);
    return busy;
}
