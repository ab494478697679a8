/*
 * Records crashes: signal and terminate handlers write one record file through fixed static
 * buffers. The tracker publishes the page name into one of two slots and sets the record path;
 * turnOn installs the handlers. takeCrashRecord parses the file on the next start. The record is
 * four newline-terminated lines: header, milliseconds since 1970, page name, reason.
 */
#include "QDSCrashHandler.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>

#include "QDUserTrack.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace {

// Everything the handlers touch is static and of fixed size: nothing is allocated
// and no lock is taken in signal context.
constexpr const char* kRecordHeader = "QDSCRASH 1";
constexpr size_t kPageCapacity = 256;
constexpr size_t kReasonCapacity = 1024;
constexpr size_t kPathCapacity = 4096;
constexpr int kHandledSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

struct PageSlot {
    char text[kPageCapacity];
    size_t length;
};
// Two slots: a writer fills the slot that is not active and then switches the index, so a handler
// does not read the slot this writer is filling.
PageSlot gPageSlots[2];
std::atomic<int> gActivePageSlot{0};
std::mutex gPageWriteMutex;  // writers only (never the handlers)

// Only read while gRecordPathSet is true; the text always ends with a zero.
char gRecordPath[kPathCapacity];
std::atomic<bool> gRecordPathSet{false};
// Set by the first handler that runs, signal or terminate, so only that first crash writes a
// record.
std::atomic_flag gRecorded = ATOMIC_FLAG_INIT;
std::terminate_handler gPreviousTerminate = nullptr;
std::mutex gTurnOnMutex;
alignas(16) char gAlternateStack[64 * 1024];

// Copies text into a fixed buffer: line breaks become blanks, a cut never splits a
// UTF-8 sequence. Answers the length.
size_t copyLine(char* to, size_t capacity, const char* from, size_t length) {
    size_t n = length < capacity ? length : capacity;
    // When the text is cut, this backs up past continuation bytes (10xxxxxx). For example, with
    // capacity 4 and "ab" followed by a three-byte character, n goes 4, 3, 2 and stops at the lead
    // byte, so "ab" is copied.
    if (n < length)
        while (n > 0 && (static_cast<unsigned char>(from[n]) & 0xC0) == 0x80) --n;
    // Replacing line breaks keeps the record at exactly four lines for takeCrashRecord.
    for (size_t i = 0; i < n; ++i) to[i] = (from[i] == '\n' || from[i] == '\r') ? ' ' : from[i];
    return n;
}

// Async-signal-safe decimal text of a non-negative number; answers the length.
size_t writeDecimal(char* to, unsigned long long value) {
    char digits[24];
    size_t n = 0;
    // The do-while gives "0" for zero. 407 is collected as "704" and then reversed.
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value);
    for (size_t i = 0; i < n; ++i) to[i] = digits[n - 1 - i];
    return n;
}

// For example, 11 gives "Signal 11 was raised."
size_t signalReasonText(char* to, int signal) {
    static const char head[] = "Signal ";
    static const char tail[] = " was raised.";
    size_t n = 0;
    std::memcpy(to, head, sizeof head - 1);
    n += sizeof head - 1;
    if (signal < 0) {
        to[n++] = '-';
        signal = -signal;
    }
    n += writeDecimal(to + n, unsigned(signal));
    std::memcpy(to + n, tail, sizeof tail - 1);
    return n + sizeof tail - 1;
}

// Writes the crash record with write(2) only. Safe in signal context.
void writeCrashRecord(const char* reason, size_t reasonLength) {
    // Without a path, nothing is written.
    if (!gRecordPathSet.load(std::memory_order_acquire)) return;
    static char record[sizeof "QDSCRASH 1\n" + 24 + kPageCapacity + kReasonCapacity + 8];
    size_t n = 0;
    auto put = [&](const char* text, size_t length) {
        std::memcpy(record + n, text, length);
        n += length;
    };
    put(kRecordHeader, std::strlen(kRecordHeader));
    put("\n", 1);
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // The time is in milliseconds: 12 s and 345000000 ns give 12345.
    n += writeDecimal(record + n, (unsigned long long)now.tv_sec * 1000ull + (unsigned long long)now.tv_nsec / 1000000ull);
    put("\n", 1);
    // This acquire pairs with the release store in noteCurrentPageName.
    const PageSlot& page = gPageSlots[gActivePageSlot.load(std::memory_order_acquire)];
    put(page.text, page.length < kPageCapacity ? page.length : kPageCapacity);
    put("\n", 1);
    n += copyLine(record + n, kReasonCapacity, reason, reasonLength);
    put("\n", 1);

    // O_TRUNC replaces any earlier record.
    int fd = open(gRecordPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t written = 0;
    // Partial writes continue and EINTR retries; any other error or a zero write gives up.
    while (written < n) {
        ssize_t w = write(fd, record + written, n - written);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        written += size_t(w);
    }
    // The fsync pushes the record to storage before the process dies.
    fsync(fd);
    close(fd);
}

// With the default action back on all five signals, a further fault ends the process instead of
// re-entering the handler.
void restoreDefaultHandling() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kHandledSignals) sigaction(s, &action, nullptr);
}

void onSignal(int signal) {
    int savedErrno = errno;
    if (!gRecorded.test_and_set()) {
        char reason[64];
        writeCrashRecord(reason, signalReasonText(reason, signal));
    }
    restoreDefaultHandling();
    errno = savedErrno;
    // Delivered when the handler returns, now with the default action.
    raise(signal);
}

void onTerminate() {
    std::string reason = "Uncaught exception";
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            // Only a std::exception supplies a reason; anything else keeps "Uncaught exception".
            reason = e.what();
        } catch (...) {
        }
    }
    if (!gRecorded.test_and_set()) writeCrashRecord(reason.data(), reason.size());
    restoreDefaultHandling();
    std::terminate_handler previous = gPreviousTerminate;
    // The previous handler is reinstalled before it is called, so a std::terminate inside it does
    // not come back here. abort runs if it returns or if there is none.
    std::set_terminate(previous);
    if (previous) previous();
    std::abort();
}

}  // namespace

std::string QDSCrashHandler::crashRecordPath() {
    auto library = NSSearchPathForDirectoriesInDomains(NSLibraryDirectory, NSUserDomainMask);
    // Answers "" when there is no Library directory; setCrashRecordPath then turns recording off.
    return library.empty() ? std::string() : path::join(library.front(), kCrashRecordFileName);
}

std::string QDSCrashHandler::signalReason(int signal) {
    char text[64];
    return std::string(text, signalReasonText(text, signal));
}

void QDSCrashHandler::setCrashRecordPath(const std::string& path) {
    std::lock_guard lock(gTurnOnMutex);
    // The size limit keeps the terminating zero inside gRecordPath.
    if (path.empty() || path.size() >= kPathCapacity) {
        gRecordPathSet.store(false, std::memory_order_release);
        return;
    }
    // The path is cleared before the copy, so a handler running during memcpy writes nothing
    // instead of using a half-copied path.
    gRecordPathSet.store(false, std::memory_order_release);
    std::memcpy(gRecordPath, path.c_str(), path.size() + 1);
    gRecordPathSet.store(true, std::memory_order_release);
}

void QDSCrashHandler::turnOn() {
    // The tracker names the place when a launch starts; before that, the current home's.
    if (!gRecordPathSet.load(std::memory_order_acquire)) setCrashRecordPath(crashRecordPath());
    // The lock is taken only after the path step, because setCrashRecordPath takes the same
    // non-recursive mutex.
    std::lock_guard lock(gTurnOnMutex);
    // A stack of its own lets the handler run after a stack overflow on this thread.
    stack_t stack {};
    stack.ss_sp = gAlternateStack;
    stack.ss_size = sizeof gAlternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = onSignal;
    // SA_ONSTACK makes the handlers run on the alternate stack installed above.
    action.sa_flags = SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int s : kHandledSignals) sigaction(s, &action, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);

    std::terminate_handler previous = std::set_terminate(onTerminate);
    // Guards a second turnOn: without it onTerminate would record itself as the previous handler
    // and call itself.
    if (previous != onTerminate) gPreviousTerminate = previous;
}

void QDSCrashHandler::logException(const std::string& reason) {
    std::string page = QDUserTrack::currentPage();
    // The page is passed both as the event's page and as arg1; arg2 and arg4 are empty.
    QDUserTrack::trackPageEventIdArg1Arg2Arg3Args(page, kCrashEventId, page, "", reason, "");
}

void QDSCrashHandler::noteCurrentPageName(const std::string& pageName) {
    std::lock_guard lock(gPageWriteMutex);
    int next = 1 - gActivePageSlot.load(std::memory_order_relaxed);
    PageSlot& slot = gPageSlots[next];
    slot.length = copyLine(slot.text, kPageCapacity, pageName.data(), pageName.size());
    gActivePageSlot.store(next, std::memory_order_release);
}

std::optional<QDSCrashHandler::CrashRecord> QDSCrashHandler::takeCrashRecord(const std::string& path) {
    auto data = AtomicFile::read(path, 16 * 1024);
    if (!data) return std::nullopt;
    // The file is removed before it is parsed, so a damaged record is not read again on the next
    // start.
    std::remove(path.c_str());
    std::string text(data.value().begin(), data.value().end());
    std::vector<std::string> lines;
    size_t start = 0;
    // Only newline-terminated lines are counted, so a record missing its final newline has too few
    // lines and is rejected.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // At most 19 digits always fits in 64 bits, so stoull cannot overflow.
    bool digits = lines.size() >= 2 && !lines[1].empty() && lines[1].size() <= 19 &&
                  lines[1].find_first_not_of("0123456789") == std::string::npos;
    if (lines.size() != 4 || lines[0] != kRecordHeader || !digits) {
        std::fprintf(stderr, "QDSCrashHandler: %s is not a crash record; removed\n", path.c_str());
        return std::nullopt;
    }
    CrashRecord record;
    // The milliseconds become seconds, for example "1500" gives 1.5.
    record.time = double(std::stoull(lines[1])) / 1000.0;
    record.pageName = lines[2];
    record.reason = lines[3];
    return record;
}
