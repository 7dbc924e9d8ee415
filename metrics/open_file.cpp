#include "metrics/open_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

void note_identity(OpenFile& file, const struct stat& info) {
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.mode = info.st_mode;
    file.owner = info.st_uid;
    file.group = info.st_gid;
}

// Whether `path` still names the held file, as the last open found it: a
// new file moved over the path, a removal, a mount over it or a change of
// owner or permissions would each make a fresh open behave differently.
bool still_at(const OpenFile& file, const char* path) {
    struct stat info {};
    return stat(path, &info) == 0 && info.st_dev == file.device && info.st_ino == file.inode &&
           info.st_mode == file.mode && info.st_uid == file.owner && info.st_gid == file.group;
}

// A file read at every tick need not have its access time kept: on a disk,
// a file that changes between reads would have its inode written back at
// every tick. The kernel grants that to the file's owner and to privileged
// processes only; anyone else opens the file as usual.
bool open_path(OpenFile& file, const char* path) {
    file.fd = open(path, O_RDONLY | O_CLOEXEC | O_NOATIME);
    if (file.fd < 0 && errno == EPERM) file.fd = open(path, O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) return false;
    struct stat info {};
    if (fstat(file.fd, &info) == 0) note_identity(file, info);
    return true;
}

// Reads from offset 0 to the end: a /proc file is generated afresh for a
// read at its start, a plain file is read as it now is. A regular file (and
// a /proc file is one) that gives fewer bytes than were asked for has given
// all it holds, so the read that would only say so is not made.
FileRead read_from_start(OpenFile& file) {
    std::string& text = file.text;
    if (text.capacity() < 4096) text.reserve(4096);
    text.resize(text.capacity());
    const bool short_read_ends = S_ISREG(file.mode);
    size_t have = 0;
    FileRead outcome = FileRead::whole;
    while (true) {
        if (have == text.size()) text.resize(2 * text.size());
        const size_t room = text.size() - have;
        ssize_t got = pread(file.fd, text.data() + have, room, static_cast<off_t>(have));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) outcome = FileRead::cut_short;
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        if (short_read_ends && static_cast<size_t>(got) < room) break;
    }
    text.resize(have);
    return outcome;
}

}  // namespace

OpenFile::~OpenFile() {
    close_file(*this);
}

OpenFile::OpenFile(OpenFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      device(other.device),
      inode(other.inode),
      mode(other.mode),
      owner(other.owner),
      group(other.group),
      text(std::move(other.text)) {}

OpenFile& OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        close_file(*this);
        fd = std::exchange(other.fd, -1);
        device = other.device;
        inode = other.inode;
        mode = other.mode;
        owner = other.owner;
        group = other.group;
        text = std::move(other.text);
    }
    return *this;
}

void close_file(OpenFile& file) {
    if (file.fd >= 0) close(file.fd);
    file.fd = -1;
}

FileRead read_file(OpenFile& file, const char* path) {
    if (file.fd >= 0 && !still_at(file, path)) close_file(file);
    const bool held = file.fd >= 0;
    if (!held && !open_path(file, path)) {
        file.text.clear();
        return FileRead::not_opened;
    }
    FileRead outcome = read_from_start(file);
    // A held file that fails may have gone stale: a fresh open decides.
    if (outcome == FileRead::cut_short && held) {
        close_file(file);
        if (!open_path(file, path)) {
            file.text.clear();
            return FileRead::not_opened;
        }
        outcome = read_from_start(file);
    }
    if (outcome == FileRead::cut_short) close_file(file);
    return outcome;
}
