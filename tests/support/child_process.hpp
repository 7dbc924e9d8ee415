#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <functional>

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
