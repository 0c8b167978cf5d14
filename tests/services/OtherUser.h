#pragma once
// Runs a check as a user that owns none of the test's files, so that permissions hold even when
// the tests run as root; as a normal user the check runs in this process.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace pawpath::testing {

inline void AsAnotherUser(const std::function<void()>& check) {
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(3);
        check();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as another user (3: could not become one)";
}

}  // namespace pawpath::testing
