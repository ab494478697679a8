/*
 * Writes whole files through a temporary copy beside the target, which is filled, flushed and
 * renamed over the target, and reads only regular files within a size ceiling. One mutex guards a
 * process-wide set of in-flight copy names. write creates and registers its copy under that mutex
 * and unregisters it when it returns, and removeStaleCopies scans under the same mutex. A test
 * hook can make the final rename fail. setAside renames a damaged file to the next numbered name
 * and trims the older ones.
 */
#include "AtomicFile.h"
#include "AtomicFileTesting.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace {

constexpr const char* kTemporaryInfix = ".tmp.";
constexpr size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX
constexpr const char* kSetAsideInfix = ".corrupt.";

// Temporary copies that writes of this process are filling; guarded by the mutex,
// which is also held while a copy is created and while stale ones are removed, so
// that a cleanup never takes a copy that is being written.
struct InFlight {
    std::mutex mutex;
    std::set<std::string> paths;
};

InFlight& inFlight() {
    // Allocated once and never freed, so it stays valid for writes that run while other statics
    // are being destroyed.
    static auto* f = new InFlight;
    return *f;
}

std::string fileNameOf(const std::string& path) {
    // "/a/b" gives "b"; a path without a slash is its own name.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names in the folder that start with prefix, without the prefix.
std::vector<std::string> suffixesInFolder(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> out;
    DIR* dir = ::opendir(folder.c_str());
    // An unreadable folder yields no names, so the callers find nothing to clean or to number.
    if (!dir) return out;
    while (dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        // Only names strictly longer than the prefix count, so every suffix is non-empty.
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix)
            out.emplace_back(name.substr(prefix.size()));
    }
    ::closedir(dir);
    return out;
}

std::shared_ptr<NSError> errnoError(int code, const std::string& what, const std::string& path, int err) {
    return NSError::make(AtomicFile::kErrorDomain, code, what + " " + path + ": " + std::strerror(err));
}

std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    // "a" gives ".", "/a" gives "/" and "/a/b" gives "/a".
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

struct TestingRefusal {
    std::mutex mutex;
    AtomicFileTesting::Refusal refusal;
};

TestingRefusal& testingRefusal() {
    static TestingRefusal r;
    return r;
}

}  // namespace

void AtomicFileTesting::setRefusal(Refusal refusal) {
    std::lock_guard lock(testingRefusal().mutex);
    testingRefusal().refusal = std::move(refusal);
}

bool AtomicFileTesting::refuses(std::string_view step, const std::string& path) {
    std::lock_guard lock(testingRefusal().mutex);
    return testingRefusal().refusal && testingRefusal().refusal(step, path);
}

Status AtomicFile::write(const std::string& path, std::span<const uint8_t> data, mode_t mode) {
    if (path.empty()) return NSError::make(kErrorDomain, kWriteError, "No path to write to");
    removeStaleCopies(path);
    // mkstemp creates the file with 0600; widen it only afterwards and only as asked.
    std::string tmp = path + kTemporaryInfix + std::string(kTemporarySuffixLength, 'X');
    int fd;
    {
        std::lock_guard lock(inFlight().mutex);
        // Creating and registering under one mutex means a concurrent removeStaleCopies sees this
        // copy either registered or not yet created, never unregistered.
        fd = mkostemp(tmp.data(), O_CLOEXEC);
        if (fd >= 0) inFlight().paths.insert(tmp);
    }
    if (fd < 0) return errnoError(kWriteError, "Cannot create a file beside", path, errno);
    // Unregisters the copy on every return, including after the rename, when the name no longer
    // exists.
    struct Landed {
        const std::string& tmp;
        ~Landed() {
            std::lock_guard lock(inFlight().mutex);
            inFlight().paths.erase(tmp);
        }
    } landed{tmp};
    auto fail = [&](const char* what) {
        // errno is saved first because close and unlink may overwrite it.
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status(errnoError(kWriteError, what, path, err));
    };
    if (fchmod(fd, mode & 0777) != 0) return fail("Cannot set the permissions of");
    size_t done = 0;
    // write may accept fewer bytes than asked, so the loop resumes at done; an interrupted call is
    // retried.
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("Cannot write");
        }
        done += size_t(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the target naming a
    // file with missing contents.
    if (fsync(fd) != 0) return fail("Cannot flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return errnoError(kWriteError, "Cannot close", path, err);
    }
    // A refusal by the test hook is reported as EACCES, as if rename had failed.
    const bool refused = AtomicFileTesting::refuses("replace", path);
    // rename replaces the target in one step because the copy sits in the same folder, and so on
    // the same filesystem.
    if (refused || ::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = refused ? EACCES : errno;
        ::unlink(tmp.c_str());
        return errnoError(kWriteError, "Cannot replace", path, err);
    }
    // Make the rename itself durable.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or flushed does not fail the write, because the new contents
    // are already in place.
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return Ok{};
}

Result<Bytes> AtomicFile::read(const std::string& path, size_t maxSize) {
    // Opened without waiting: opening a named pipe for reading would wait for a writer for
    // ever (and a device may do anything); only a regular file is read, in blocking mode.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        return errnoError(err == ENOENT ? kReadNoSuchFileError : kReadError, "Cannot open", path, err);
    }
    struct stat st {};
    // Anything but a regular file is refused, such as a pipe, a device or a folder.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NSError::make(kErrorDomain, kReadError, "Not a regular file: " + path);
    }
    if (int flags = ::fcntl(fd, F_GETFL); flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // The stat size is checked first and the running total again per chunk below, since the file
    // can grow while it is being read.
    if (uint64_t(st.st_size) > maxSize) {
        ::close(fd);
        return NSError::make(kErrorDomain, kReadTooLargeError, "File too large: " + path);
    }
    Bytes out;
    out.reserve(size_t(st.st_size));
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            return errnoError(kReadError, "Cannot read", path, err);
        }
        if (n == 0) break;
        if (out.size() + size_t(n) > maxSize) {
            ::close(fd);
            return NSError::make(kErrorDomain, kReadTooLargeError, "File too large: " + path);
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

Status AtomicFile::createPrivateDirectories(const std::string& path) {
    if (path.empty()) return Ok{};
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return Ok{};
        return NSError::make(kErrorDomain, kWriteError, "Cannot create the folder " + path + ": a file is in the way");
    }
    std::string parent = parentOf(path);
    // Recursion stops at ".", at "/" or at a path that is its own parent, so "a/b/c" with nothing
    // present creates a, then a/b, then a/b/c. mkdir's EEXIST is accepted because another thread
    // or process may create the folder after the stat.
    if (parent != path && parent != "." && parent != "/") {
        if (Status st = createPrivateDirectories(parent); !st) return st;
    }
    // The umask can only take bits away from 0700, never add any.
    if (::mkdir(path.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST)
        return errnoError(kWriteError, "Cannot create the folder", path, errno);
    return Ok{};
}

FILE* AtomicFile::openPrivate(const std::string& path, const char* mode) {
    const std::string_view m = mode ? mode : "";
    // A '+' anywhere in mode asks for reading and writing, as in "r+b" or "rb+".
    const bool update = m.find('+') != std::string_view::npos;
    int flags = O_CLOEXEC;
    switch (m.empty() ? '\0' : m.front()) {
    case 'r': flags |= update ? O_RDWR : O_RDONLY; break;
    case 'w': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: errno = EINVAL; return nullptr;
    }
    // kPrivateFileMode applies only when open creates the file; an existing file keeps its
    // permissions.
    int fd = ::open(path.c_str(), flags, kPrivateFileMode);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, mode);
    if (!file) {
        int err = errno;
        ::close(fd);
        // Restores fdopen's errno, which close may have changed.
        errno = err;
    }
    return file;
}

void AtomicFile::removeStaleCopies(const std::string& path) {
    const std::string folder = parentOf(path);
    const std::string prefix = fileNameOf(path) + kTemporaryInfix;
    // The mutex is held for the whole scan, so no write can create and register a copy in the
    // middle of it.
    std::lock_guard lock(inFlight().mutex);
    for (const std::string& suffix : suffixesInFolder(folder, prefix)) {
        // Only names with exactly the six characters that mkostemp fills in are copies made by
        // write.
        if (suffix.size() != kTemporarySuffixLength) continue;
        std::string copy = folder + "/" + prefix + suffix;
        if (inFlight().paths.count(copy)) continue;
        struct stat st {};
        // lstat keeps symbolic links and non-regular entries from being removed.
        if (::lstat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(copy.c_str());
    }
}

Result<std::string> AtomicFile::setAside(const std::string& path) {
    const std::string folder = parentOf(path);
    const std::string prefix = fileNameOf(path) + kSetAsideInfix;
    std::vector<uint64_t> numbers;
    for (const std::string& suffix : suffixesInFolder(folder, prefix)) {
        uint64_t n = 0;
        auto [end, ec] = std::from_chars(suffix.data(), suffix.data() + suffix.size(), n);
        // Only wholly numeric suffixes count; a name such as "x.corrupt.old" is ignored.
        if (ec == std::errc() && end == suffix.data() + suffix.size()) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    // One past the largest number, starting at 1: existing copies 1, 2 and 3 give 4.
    const uint64_t next = numbers.empty() ? 1 : numbers.back() + 1;
    std::string aside = folder + "/" + prefix + std::to_string(next);
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return errnoError(kWriteError, "Cannot set aside", path, errno);
    numbers.push_back(next);
    // In that case {1, 2, 3, 4} exceeds kSetAsideKept of 3, so copy 1 is removed and copies 2, 3
    // and 4 stay.
    while (numbers.size() > size_t(kSetAsideKept)) {
        ::unlink((folder + "/" + prefix + std::to_string(numbers.front())).c_str());
        numbers.erase(numbers.begin());
    }
    return aside;
}
