// Crashes in child processes: the handlers write a crash record that the tracker's
// next launch (a relaunch of the test home) turns into event 1.
#include "UserTrackTestSupport.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

#include "Libraries/QDSDK/Classes/UserTrack/QDSCrashHandler.h"

namespace trace_test {
namespace {

// Runs body in a child process; answers the signal that ended it, or -1 - the exit status.
int runChild(const std::function<void()>& body) {
    // Flushing stdio before fork keeps buffered output from being written twice, once by each
    // process.
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // Core dumps are turned off in the child so the deliberate crashes leave no core files.
        struct rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        body();
        // _exit skips the atexit handlers and stdio buffers inherited from the parent.
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Signals come back as their positive number and exits as negative values, so the two never
    // collide. For example, status 0 gives -1 and status 4 gives -5.
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1 - WEXITSTATUS(status);
}

class CrashHandler : public UserTrackTest {
protected:
    // crashRecordPath is expected to point under the test home's Library folder.
    std::string recordPath() { return home.path() + "/Library/" + QDSCrashHandler::kCrashRecordFileName; }
};

TEST_F(CrashHandler, ASegmentationFaultIsRecordedAtTheNextLaunch) {
    QDUserTrack::trackPageEnter(Value("Detail"));
    EXPECT_EQ(QDSCrashHandler::crashRecordPath(), recordPath());
    EXPECT_EQ(runChild([] {
                  QDSCrashHandler::turnOn();
                  raise(SIGSEGV);
              }),
              SIGSEGV);
    ASSERT_TRUE(std::filesystem::exists(recordPath()));
    Bytes bytes = readFile(recordPath());
    std::string record(bytes.begin(), bytes.end());
    // The record holds the page that was current at the crash and the reason, each on its own
    // line.
    EXPECT_NE(record.find("\nPage_Detail\nSignal 11 was raised.\n"), std::string::npos) << record;

    home.relaunch();
    auto records = flushedRecords();
    ASSERT_EQ(records.size(), 1u);
    // The relaunch turns the record into one event 1 row: the crashed page is both the page and
    // the first argument, and the reason is the third argument.
    EXPECT_EQ(tail(records[0]), "Page_Detail||1||Page_Detail||-||Signal 11 was raised.||dep=1");
    EXPECT_FALSE(std::filesystem::exists(recordPath()));  // taken once
}

TEST_F(CrashHandler, ACrashBeforeAnyPageAndAnUncaughtException) {
    QDUserTrack::currentPage();  // the launch has started: no page yet
    EXPECT_EQ(runChild([] {
                  QDSCrashHandler::turnOn();
                  std::abort();
              }),
              SIGABRT);
    home.relaunch();
    // With no page entered, the page field is the bare 'Page_' and the first argument is '-'.
    EXPECT_EQ(flushedTails(), std::vector<std::string>{"Page_||1||-||-||Signal 6 was raised.||dep=1"});

    QDUserTrack::trackPageEnter(Value("Cart"));
    EXPECT_EQ(runChild([] {
                  QDSCrashHandler::turnOn();
                  // Nothing catches an exception that leaves a thread's function.
                  std::thread([] { throw std::runtime_error("boom\nsecond line"); }).join();
              }),
              SIGABRT);
    home.relaunch();
    auto records = flushedRecords();
    ASSERT_EQ(records.size(), 2u);
    // The newline in the exception message becomes a space in the stored record.
    EXPECT_EQ(tail(records[1]), "Page_Cart||1||Page_Cart||-||boom second line||dep=1");
}

TEST_F(CrashHandler, BrokenPipesDoNotEndTheProcess) {
    EXPECT_EQ(runChild([] {
                  QDSCrashHandler::turnOn();
                  int fds[2];
                  if (pipe(fds) != 0) _exit(3);
                  close(fds[0]);
                  // A write to a pipe whose read end is closed would end the process by SIGPIPE
                  // unless the signal is ignored. Here it must fail with EPIPE, or the child exits
                  // with 4, which the parent sees as -5.
                  if (write(fds[1], "x", 1) != -1 || errno != EPIPE) _exit(4);
                  raise(SIGPIPE);
              }),
              -1);  // exit status 0
    // An ignored broken pipe leaves no crash record.
    EXPECT_FALSE(std::filesystem::exists(recordPath()));
}

TEST_F(CrashHandler, ADamagedRecordIsDroppedAndLoggedExceptionsAreRecords) {
    QDUserTrack::currentPage();
    // The second line is not a time, so the relaunch discards the record instead of turning it
    // into event 1.
    writeFile(recordPath(), "QDSCRASH 1\nnot a time\npage\nreason\n");
    home.relaunch();
    QDUserTrack::trackPageEnter(Value("Home"));
    QDSCrashHandler::logException("bad state");
    EXPECT_FALSE(std::filesystem::exists(recordPath()));
    // Only two lines appear: the enter of Home and the logged exception, which logException writes
    // at once as event 1 with the current page and without a record file.
    EXPECT_EQ(flushedTails(), (std::vector<std::string>{
                                  "Page_Home||2001||-||-||-||dep=1",
                                  "Page_Home||1||Page_Home||-||bad state||dep=2",
                              }));
    EXPECT_EQ(QDSCrashHandler::signalReason(8), "Signal 8 was raised.");
}

}  // namespace
}  // namespace trace_test
