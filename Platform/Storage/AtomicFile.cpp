#include "AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::shared_ptr<NSError> errnoError(int code, const std::string& what, const std::string& path, int err) {
    return NSError::make(AtomicFile::kErrorDomain, code, what + " " + path + ": " + std::strerror(err));
}

std::string parentOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Status AtomicFile::write(const std::string& path, std::span<const uint8_t> data, mode_t mode) {
    if (path.empty()) return NSError::make(kErrorDomain, kWriteError, "No path to write to");
    // mkstemp creates the file with 0600; widen it only afterwards and only as asked.
    std::string tmp = path + ".tmp.XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return errnoError(kWriteError, "Cannot create a file beside", path, errno);
    auto fail = [&](const char* what) {
        int err = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status(errnoError(kWriteError, what, path, err));
    };
    if (fchmod(fd, mode & 0777) != 0) return fail("Cannot set the permissions of");
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("Cannot write");
        }
        done += size_t(n);
    }
    if (fsync(fd) != 0) return fail("Cannot flush");
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return errnoError(kWriteError, "Cannot close", path, err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        return errnoError(kWriteError, "Cannot replace", path, err);
    }
    // Make the rename itself durable.
    int dir = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        ::close(dir);
    }
    return Ok{};
}

Result<Bytes> AtomicFile::read(const std::string& path, size_t maxSize) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        int err = errno;
        return errnoError(err == ENOENT ? kReadNoSuchFileError : kReadError, "Cannot open", path, err);
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return NSError::make(kErrorDomain, kReadError, "Not a regular file: " + path);
    }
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
