#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>
#include <type_traits>

inline int failed_test_parts() {
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    int failed = 0;
    for (int i = 0; i < result->total_part_count(); ++i) {
        if (result->GetTestPartResult(i).failed()) ++failed;
    }
    return failed;
}

// Runs body in a forked child, for a test about what a process does once:
// a setting read at its first use, a mount namespace of its own. The child
// prints its own failures; any of them, an exception or an abnormal end
// fails the calling test.
inline void in_child_process(const std::function<void()>& body) {
    std::fflush(nullptr);
    int failed_before = failed_test_parts();
    pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork failed";
    if (pid == 0) {
        try {
            body();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "exception: " << error.what();
        } catch (...) {
            ADD_FAILURE() << "unknown exception";
        }
        std::fflush(nullptr);
        _exit(failed_test_parts() > failed_before ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status)) << "child ended abnormally, status " << status;
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the child reported failures";
}

// Runs body in a forked child, as in_child_process does, and hands back the
// value it returns. The value crosses a pipe, so it must be a plain record.
template <typename Value>
Value from_child_process(const std::function<Value()>& body) {
    static_assert(std::is_trivially_copyable_v<Value>);
    Value value{};
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return value;
    }
    in_child_process([&] {
        Value computed = body();
        (void)!write(fds[1], &computed, sizeof computed);
    });
    close(fds[1]);
    ssize_t got = read(fds[0], &value, sizeof value);
    close(fds[0]);
    EXPECT_EQ(got, static_cast<ssize_t>(sizeof value)) << "the child handed back no value";
    return value;
}
