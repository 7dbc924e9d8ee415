#pragma once

#include <sys/types.h>

#include <string>

// A file kept open from one read to the next, so that a reader that comes
// back at every tick reads it again from its start instead of opening it
// anew. The held file is used only while its path still names it (the same
// device and inode, owner and permissions); otherwise, and after a read
// that fails, the path is opened again. So a file that is removed, replaced
// or made unreadable reads exactly as a fresh open of the path would.
struct OpenFile {
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // The bytes of the last read; its capacity is kept from read to read.
    std::string text;

    OpenFile() = default;
    ~OpenFile();
    OpenFile(OpenFile&& other) noexcept;
    OpenFile& operator=(OpenFile&& other) noexcept;
};

enum class FileRead {
    not_opened,  // the path cannot be opened; `text` is empty
    whole,       // `text` holds the whole file
    cut_short,   // a read failed partway; `text` holds what came before it
};

// Reads the whole file at `path` into file.text, through the file held
// open when it is still the one at `path`.
FileRead read_file(OpenFile& file, const char* path);

// Closes the held file; the next read opens the path.
void close_file(OpenFile& file);
