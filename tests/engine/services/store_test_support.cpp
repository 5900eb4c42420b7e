// Helpers for the SQLite store's fault tests.
#include "tests/engine/services/store_test_support.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace engine::testing {

// Runs SQL straight on a store file, and runs code in forked children so that a kill or a hang
// ends only the child, which the parent then judges by its wait status.
void exec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << "\n" << sql;
    // SQLite allocated the message, so SQLite frees it; after a success it is null, which this
    // call accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

void killedRun(const std::string& dir, const std::function<void(Settings& store)>& writes) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqliteSettings::open(dir);
        writes(*store);
        // SIGKILL cannot be caught, so the store's destructor never runs.
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
}

int failedIf(bool failed, const char* what, int line) {
    if (failed) std::fprintf(stderr, "line %d: failed: %s\n", line, what);
    return failed ? 1 : 0;
}

void inChild(const std::function<int()>& body, unsigned seconds) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(seconds);
        // Leaves without the exit handlers or stdio buffers copied from the parent, and never
        // returns into the test runner; a body returning 2 gives status 2.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status)
                                   << (WTERMSIG(status) == SIGALRM ? " (it hung)" : "");
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed checks in the child";
}

}  // namespace engine::testing
