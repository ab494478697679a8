// The application refuses to start on a configuration file it was told to use but
// cannot: status 2 and the reason, instead of the invented defaults.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/Storage/TemporaryHome.h"

namespace {

struct Outcome {
    int status = -1;
    std::string errors;
};

// Runs the built application with the arguments; its standard error is captured.
Outcome runQuenda(const std::vector<std::string>& arguments) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], STDERR_FILENO);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // Only the exit status is of interest here, not what the process leaves behind.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ::unsetenv("QUENDA_CONFIG");
        std::vector<char*> argv{const_cast<char*>(QD_QUENDA_EXECUTABLE)};
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(QD_QUENDA_EXECUTABLE, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Outcome out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) out.errors.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(ConfigurationFile, ANamedFileThatCannotBeUsedStopsTheStartWithStatusTwo) {
    TemporaryHome home;
    const std::string missing = home.path() + "/missing.json";
    const std::string bad = home.path() + "/bad.json";
    const std::string list = home.path() + "/list.json";
    std::ofstream(bad) << "{\"hosts\": {\"gateway\": ";
    std::ofstream(list) << "[1, 2]";
    struct Case {
        std::string file;
        std::string reason;
    };
    for (const Case& c : {Case{missing, "No such file or directory"}, Case{bad, "is not valid JSON"},
                          Case{list, "does not hold an object"}}) {
        Outcome run = runQuenda({"--home", home.path(), "--config", c.file});
        EXPECT_EQ(run.status, 2) << c.file << "\n" << run.errors;
        EXPECT_NE(run.errors.find("the configuration file cannot be used"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.file), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
    }
}

}  // namespace
