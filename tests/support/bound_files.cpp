/*
 * Binding changes the mounts of whichever process calls it, so the check forks a child to go
 * through the same steps and leaves the caller's own view alone. The child's refusal text comes
 * back through a pipe and its verdict through the exit status.
 */
#include "tests/support/bound_files.hpp"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string failure(const std::string& step) {
    return step + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::string> bind_files_privately(const BoundFiles& files) {
    if (unshare(CLONE_NEWNS) != 0) return failure("unshare(CLONE_NEWNS)");
    // Without this the binds would travel back to the shared namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return failure("making / private");
    // A refusal part-way leaves the earlier binds in place, so a caller should exit then.
    for (const BoundFile& file : files) {
        // Recursive, so that a folder bound over a system one brings what
        // was bound inside it before.
        if (mount(file.fixture.c_str(), file.target.c_str(), nullptr, MS_BIND | MS_REC, nullptr) !=
            0)
            return failure("binding " + file.fixture + " over " + file.target);
    }
    return std::nullopt;
}

std::optional<std::string> why_files_cannot_be_bound(const BoundFiles& files) {
    if (geteuid() != 0) return "needs root to bind fixtures over system files";
    int fds[2];
    if (pipe(fds) != 0) return failure("pipe");
    pid_t child = fork();
    if (child < 0) return failure("fork");
    if (child == 0) {
        close(fds[0]);
        std::optional<std::string> refused = bind_files_privately(files);
        if (refused) (void)!write(fds[1], refused->data(), refused->size());
        _exit(refused ? 1 : 0);
    }
    // While the parent held this end open, the read below would never see the end of the pipe.
    close(fds[1]);
    std::string message;
    char chunk[256];
    for (ssize_t got; (got = read(fds[0], chunk, sizeof chunk)) > 0;) message.append(chunk, got);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal counts as refused too, perhaps with an empty message.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::nullopt;
    return "cannot bind fixtures over system files (" + message + ")";
}
