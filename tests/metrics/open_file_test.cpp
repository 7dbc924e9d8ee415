#include "metrics/open_file.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "tests/support/bound_files.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_file.hpp"

namespace {

// Marks the open file description held: a reopen gives a fresh one without
// the mark.
void mark(const OpenFile& file) {
    ASSERT_GE(file.fd, 0);
    ASSERT_EQ(fcntl(file.fd, F_SETFL, fcntl(file.fd, F_GETFL) | O_NONBLOCK), 0);
}

bool still_marked(const OpenFile& file) {
    return file.fd >= 0 && (fcntl(file.fd, F_GETFL) & O_NONBLOCK) != 0;
}

void write_file(const std::string& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(out, nullptr);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

}  // namespace

// Whatever happens to the file between two reads, the read through the
// file held open gives what a fresh open of the path gives; the held file
// is read again only while the path still names it unchanged.
TEST(ReadFile, ReadsBetweenChangesAsAFreshOpenWould) {
    struct Change {
        const char* name;
        std::function<void(const std::string& path)> apply;
        bool kept;  // the held file is read again, not reopened
    };
    const Change changes[] = {
        {"nothing", [](const std::string&) {}, true},
        {"rewritten in place, longer",
         [](const std::string& path) { write_file(path, "0.52 0.58 0.59 2/345 6789\nmore\n"); },
         true},
        {"truncated in place to a shorter text",
         [](const std::string& path) { write_file(path, "1\n"); }, true},
        {"truncated to nothing", [](const std::string& path) { write_file(path, ""); }, true},
        {"replaced by a new file moved over it",
         [](const std::string& path) {
             write_file(path + ".new", "replacement\n");
             ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         false},
        {"removed", [](const std::string& path) { ASSERT_EQ(unlink(path.c_str()), 0); }, false},
        {"made unreadable", [](const std::string& path) { ASSERT_EQ(chmod(path.c_str(), 0), 0); },
         false},
        {"replaced by a folder",
         [](const std::string& path) {
             ASSERT_EQ(unlink(path.c_str()), 0);
             ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
         },
         false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        TempFile file("first text, somewhat longer than what follows it\n");
        const std::string path = file.path();
        OpenFile held;
        ASSERT_EQ(read_file(held, path.c_str()), FileRead::whole);
        EXPECT_EQ(held.text, "first text, somewhat longer than what follows it\n");
        mark(held);

        change.apply(path);
        const FileRead outcome = read_file(held, path.c_str());
        OpenFile fresh;
        EXPECT_EQ(outcome, read_file(fresh, path.c_str()));
        EXPECT_EQ(held.text, fresh.text);
        EXPECT_EQ(still_marked(held), change.kept);
        rmdir(path.c_str());
    }
}

TEST(ReadFile, AMissingPathIsNotOpenedAndAFolderIsCutShort) {
    OpenFile file;
    file.text = "left over";
    EXPECT_EQ(read_file(file, "/nonexistent/file"), FileRead::not_opened);
    EXPECT_EQ(file.text, "");
    EXPECT_EQ(read_file(file, "/"), FileRead::cut_short);
    EXPECT_EQ(file.text, "");
    EXPECT_LT(file.fd, 0);  // a failed read is not held on to
}

// A /proc file held open is generated afresh for every read from its start:
// the uptime moves on every hundredth of a second.
TEST(ReadFile, AProcFileReadAgainShowsItsNewContents) {
    OpenFile file;
    ASSERT_EQ(read_file(file, "/proc/uptime"), FileRead::whole);
    mark(file);
    const std::string first = file.text;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(read_file(file, "/proc/uptime"), FileRead::whole);
    EXPECT_NE(file.text, first);
    EXPECT_TRUE(still_marked(file));
}

TEST(ReadFile, AFileLargerThanTheFirstBufferIsReadWhole) {
    const std::string text(100000, 'x');
    TempFile file(text);
    OpenFile held;
    ASSERT_EQ(read_file(held, file.path()), FileRead::whole);
    EXPECT_EQ(held.text, text);
    file.rewrite("short");
    ASSERT_EQ(read_file(held, file.path()), FileRead::whole);
    EXPECT_EQ(held.text, "short");
}

// The program meets its fixtures bound over /proc files: a second fixture
// bound over the first is a new file at the path, which the held file must
// follow (root only: a private mount namespace in a child).
TEST(ReadFile, AFileBoundOverThePathIsReadInsteadOfTheOneHeld) {
    TempFile target("the file at the path\n");
    TempFile first("first fixture\n");
    TempFile second("second fixture\n");
    const BoundFiles bound{{first.path(), target.path()}};
    if (auto reason = why_files_cannot_be_bound(bound)) GTEST_SKIP() << *reason;
    in_child_process([&] {
        ASSERT_EQ(bind_files_privately(bound), std::nullopt);
        OpenFile held;
        ASSERT_EQ(read_file(held, target.path()), FileRead::whole);
        EXPECT_EQ(held.text, "first fixture\n");
        mark(held);
        // Rewritten in place, the bound file is still the one held.
        write_file(first.path(), "first fixture, rewritten\n");
        ASSERT_EQ(read_file(held, target.path()), FileRead::whole);
        EXPECT_EQ(held.text, "first fixture, rewritten\n");
        EXPECT_TRUE(still_marked(held));
        ASSERT_EQ(bind_files_privately({{second.path(), target.path()}}), std::nullopt);
        ASSERT_EQ(read_file(held, target.path()), FileRead::whole);
        EXPECT_EQ(held.text, "second fixture\n");
        EXPECT_FALSE(still_marked(held));
    });
}
