#pragma once
// Runs a check as a user that owns none of the test's files, so that permissions hold even when
// the tests run as root (as a normal user the check runs in this process); or in a child process.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace pawpath::testing {

// Runs a check in a child process, so that what it changes for the whole process (limits,
// signals, the user) stays there. `setUp` runs first in the child; false means it could not.
inline void InAChild(const std::function<void()>& check, const std::function<bool()>& setUp = [] { return true; }) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!setUp()) _exit(3);
        check();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed in the child (3: it could not be set up)";
}

inline void AsAnotherUser(const std::function<void()>& check) {
    if (geteuid() != 0) return check();
    InAChild(check, [] {
        const passwd* nobody = getpwnam("nobody");
        return nobody != nullptr && setgid(nobody->pw_gid) == 0 && setuid(nobody->pw_uid) == 0;
    });
}

}  // namespace pawpath::testing
