/*
 * Wraps POSIX calls and std::filesystem for files, folders, their attributes and extended
 * attributes, and turns every failure into an NSError whose message names the operation, the path
 * and a reason. Failures that come with an errno or error_code go through fromErrno, which maps
 * ENOENT and EEXIST to the missing-file and file-exists codes and anything else to a read or write
 * code picked by the caller's writing flag. Whole-file reads and writes are left to AtomicFile.
 * The class declares no fields of its own, so its methods can be called in any order.
 */
#include "NSFileManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "AtomicFile.h"

namespace fs = std::filesystem;

QD_IMPLEMENT_CLASS(NSFileManager)

namespace {

constexpr const char* kDomain = "NSCocoaErrorDomain";
constexpr int kNoSuchFile = 4;
constexpr int kFileExists = 516;
constexpr int kReadError = 256;
constexpr int kWriteError = 512;

// The message is the operation phrase, the path and the reason, e.g. "Cannot remove /tmp/x: no
// such file".
std::shared_ptr<NSError> fail(int code, const std::string& what, const std::string& path, const std::string& reason) {
    return NSError::make(kDomain, code, what + " " + path + ": " + reason);
}

std::shared_ptr<NSError> fromErrno(const std::string& what, const std::string& path, int err, bool writing) {
    // ENOENT gives kNoSuchFile whatever the flag; EACCES gives kWriteError when writing and
    // kReadError when reading.
    int code = err == ENOENT ? kNoSuchFile : err == EEXIST ? kFileExists : writing ? kWriteError : kReadError;
    return fail(code, what, path, std::strerror(err));
}

std::shared_ptr<NSError> fromEc(const std::string& what, const std::string& path, const std::error_code& ec, bool writing) {
    // Only the code's value is kept and it is read as an errno number, whatever its category.
    return fromErrno(what, path, ec.value(), writing);
}

// A fractional count of seconds since the epoch: 5 s and 250000000 ns give 5.25.
Date toDate(const struct timespec& ts) { return Date{double(ts.tv_sec) + double(ts.tv_nsec) / 1e9}; }

}  // namespace

std::shared_ptr<NSFileManager> NSFileManager::defaultManager() {
    // A function-local static, so it is built once on first use and shared for the rest of the
    // process.
    static const auto manager = std::make_shared<NSFileManager>();
    return manager;
}

bool NSFileManager::fileExistsAtPath(const std::string& path, bool* isDirectory) const {
    struct stat st {};
    // stat follows links, so a dangling link reports false; isDirectory is left untouched when the
    // result is false.
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
    if (isDirectory) *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool NSFileManager::isReadableFileAtPath(const std::string& path) const { return ::access(path.c_str(), R_OK) == 0; }
bool NSFileManager::isWritableFileAtPath(const std::string& path) const { return ::access(path.c_str(), W_OK) == 0; }

// lstat checks the item itself, so a dangling link still counts. Deletion then depends only on
// write and search rights on the parent; a bare name such as "a.txt" has no parent part, so the
// current folder is checked instead.
bool NSFileManager::isDeletableFileAtPath(const std::string& path) const {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    std::string parent = fs::path(path).parent_path().string();
    if (parent.empty()) parent = ".";
    return ::access(parent.c_str(), W_OK | X_OK) == 0;
}

// With intermediates, recursion climbs to the first existing ancestor and creates each level on
// the way back down. Without intermediates a single mkdir runs, and an existing item fails with
// kFileExists through fromErrno.
Status NSFileManager::createDirectoryAtPathWithIntermediateDirectories(const std::string& path, bool intermediates) const {
    // Folders are private to the user (0700), as everything the application keeps.
    if (intermediates) {
        std::error_code ec;
        if (fs::is_directory(path, ec)) return Ok{};
        // symlink_status does not follow links, so any other item at the path blocks creation,
        // even a link whose target is missing.
        if (fs::exists(fs::symlink_status(path, ec))) return fail(kFileExists, "Cannot create the folder", path, "a file is in the way");
        fs::path parent = fs::path(path).parent_path();
        // This stops the recursion at a root, where parent_path equals the path, and at a relative
        // first component, where it is empty.
        if (!parent.empty() && parent != fs::path(path)) {
            if (Status st = createDirectoryAtPathWithIntermediateDirectories(parent.string(), true); !st) return st;
        }
        // EEXIST is accepted here, so a folder that appears between the check and mkdir is not an
        // error.
        if (::mkdir(path.c_str(), AtomicFile::kPrivateFolderMode) != 0 && errno != EEXIST)
            return fromErrno("Cannot create the folder", path, errno, true);
        return Ok{};
    }
    if (::mkdir(path.c_str(), AtomicFile::kPrivateFolderMode) != 0) return fromErrno("Cannot create the folder", path, errno, true);
    return Ok{};
}

Result<std::vector<std::string>> NSFileManager::contentsOfDirectoryAtPath(const std::string& path) const {
    std::error_code ec;
    std::vector<std::string> names;
    for (auto it = fs::directory_iterator(path, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().filename().string());
    // The first error ends the loop, and the partial list is dropped in favour of that error.
    if (ec) return fromEc("Cannot list the folder", path, ec, false);
    std::sort(names.begin(), names.end());
    return names;
}

Result<std::vector<std::string>> NSFileManager::subpathsOfDirectoryAtPath(const std::string& path) const {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing path and an unreadable one both end up here as kNoSuchFile, because ec is not
    // examined.
    if (!fs::is_directory(path, ec)) return fail(kNoSuchFile, "Cannot list the folder", path, "not a folder");
    // Each entry is appended before its folder is walked, so a folder comes before its contents:
    // top-level b and a, with a holding x, give a, a/x, b. The first folder that cannot be listed
    // makes the whole walk fail.
    std::function<bool(const fs::path&, const std::string&)> walk = [&](const fs::path& dir, const std::string& prefix) {
        std::vector<fs::directory_entry> entries;
        std::error_code e;
        for (auto it = fs::directory_iterator(dir, e); !e && it != fs::directory_iterator(); it.increment(e))
            entries.push_back(*it);
        if (e) return false;
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
        for (const auto& entry : entries) {
            std::string rel = prefix.empty() ? entry.path().filename().string() : prefix + "/" + entry.path().filename().string();
            out.push_back(rel);
            std::error_code s;
            // Links to folders are listed but never entered, so a link cycle cannot recurse
            // forever.
            if (entry.is_directory(s) && !entry.is_symlink(s))
                if (!walk(entry.path(), rel)) return false;
        }
        return true;
    };
    if (!walk(path, "")) return fail(kReadError, "Cannot list the folder", path, "a sub-folder could not be read");
    return out;
}

Result<Value> NSFileManager::attributesOfItemAtPath(const std::string& path) const {
    struct statx stx {};
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target, so the type can be
    // NSFileTypeSymbolicLink.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx) != 0)
        return fromErrno("Cannot read the attributes of", path, errno, false);
    const char* type = S_ISREG(stx.stx_mode) ? NSFileTypeRegular
                       : S_ISDIR(stx.stx_mode) ? NSFileTypeDirectory
                       : S_ISLNK(stx.stx_mode) ? NSFileTypeSymbolicLink
                                               : NSFileTypeUnknown;
    struct timespec mtime {stx.stx_mtime.tv_sec, stx.stx_mtime.tv_nsec};
    // When the file system gives no birth time and STATX_BTIME is absent from the returned mask,
    // the status-change time is used as the creation date.
    struct timespec btime = (stx.stx_mask & STATX_BTIME) ? timespec{stx.stx_btime.tv_sec, stx.stx_btime.tv_nsec}
                                                         : timespec{stx.stx_ctime.tv_sec, stx.stx_ctime.tv_nsec};
    // The permissions keep the set-id and sticky bits (07777) but drop the file-type bits.
    return Value::dictionary({{NSFileType, type},
                              {NSFileSize, Value(static_cast<unsigned long long>(stx.stx_size))},
                              {NSFileCreationDate, Value(toDate(btime))},
                              {NSFileModificationDate, Value(toDate(mtime))},
                              {NSFilePosixPermissions, Value(int(stx.stx_mode & 07777))}});
}

Status NSFileManager::setAttributesOfItemAtPath(const Value& attributes, const std::string& path) const {
    Value date = attributes[NSFileModificationDate];
    if (date.isDate()) {
        double t = date.dateValue().timeIntervalSince1970;
        struct timespec times[2];
        // times[0] is the access time, and UTIME_OMIT leaves it as it is; only the modification
        // time is written.
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = time_t(t);
        // The fraction becomes nanoseconds, e.g. t = 10.5 gives 10 s and 500000000 ns; a negative
        // fraction is clamped to 0.
        times[1].tv_nsec = long((t - double(time_t(t))) * 1e9);
        if (times[1].tv_nsec < 0) times[1].tv_nsec = 0;
        // The date is applied first, so if it fails the permissions are left untouched.
        if (::utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return fromErrno("Cannot set the date of", path, errno, true);
    }
    Value mode = attributes[NSFilePosixPermissions];
    // Any number is accepted; bits outside 07777 are masked off.
    if (mode.isNumber() && ::chmod(path.c_str(), mode_t(mode.intValue() & 07777)) != 0)
        return fromErrno("Cannot set the permissions of", path, errno, true);
    return Ok{};
}

Result<Value> NSFileManager::attributesOfFileSystemForPath(const std::string& path) const {
    struct statvfs st {};
    if (::statvfs(path.c_str(), &st) != 0) return fromErrno("Cannot read the file system of", path, errno, false);
    // Both sizes are block counts times the fragment size; the free size uses f_bavail, the blocks
    // an unprivileged user may use.
    return Value::dictionary({{NSFileSystemSize, Value(static_cast<unsigned long long>(st.f_blocks) * st.f_frsize)},
                              {NSFileSystemFreeSize, Value(static_cast<unsigned long long>(st.f_bavail) * st.f_frsize)}});
}

Status NSFileManager::removeItemAtPath(const std::string& path) const {
    std::error_code ec;
    // A dangling link still passes this check, and remove_all then deletes the link, not its
    // target.
    if (!fs::exists(fs::symlink_status(path, ec))) return fail(kNoSuchFile, "Cannot remove", path, "no such file");
    fs::remove_all(path, ec);
    if (ec) return fromEc("Cannot remove", path, ec, true);
    return Ok{};
}

Status NSFileManager::copyItemAtPathToPath(const std::string& source, const std::string& destination) const {
    std::error_code ec;
    // recursive copies a folder's contents, and copy_symlinks copies links as links instead of
    // copying their targets.
    if (fs::exists(fs::symlink_status(destination, ec))) return fail(kFileExists, "Cannot copy to", destination, "it exists");
    fs::copy(source, destination, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) return fromEc("Cannot copy", source, ec, true);
    return Ok{};
}

Status NSFileManager::moveItemAtPathToPath(const std::string& source, const std::string& destination) const {
    std::error_code ec;
    // rename would silently replace an existing file, so this check is what keeps an existing
    // destination from being replaced.
    if (fs::exists(fs::symlink_status(destination, ec))) return fail(kFileExists, "Cannot move to", destination, "it exists");
    fs::rename(source, destination, ec);
    if (ec) return fromEc("Cannot move", source, ec, true);
    return Ok{};
}

bool NSFileManager::createFileAtPathContents(const std::string& path, const Bytes& contents) const {
    // Only success survives; the error from AtomicFile is discarded.
    return AtomicFile::write(path, contents).ok();
}

std::optional<Bytes> NSFileManager::contentsAtPath(const std::string& path) const {
    auto data = AtomicFile::read(path);
    if (!data) return std::nullopt;
    return std::move(*data);
}

Status NSFileManager::setExtendedAttribute(const std::string& path, const std::string& name, const Bytes& value) const {
    std::string key = "user." + name;
    if (::setxattr(path.c_str(), key.c_str(), value.data(), value.size(), 0) != 0)
        return fromErrno("Cannot set an extended attribute of", path, errno, true);
    return Ok{};
}

Result<Bytes> NSFileManager::extendedAttribute(const std::string& path, const std::string& name) const {
    std::string key = "user." + name;
    // A call with a null buffer returns only the size; the second call fills the buffer, and its
    // own count trims the result if the value has shrunk in between.
    ssize_t n = ::getxattr(path.c_str(), key.c_str(), nullptr, 0);
    if (n < 0) return fromErrno("Cannot read an extended attribute of", path, errno, false);
    Bytes out(static_cast<size_t>(n));
    n = ::getxattr(path.c_str(), key.c_str(), out.data(), out.size());
    if (n < 0) return fromErrno("Cannot read an extended attribute of", path, errno, false);
    out.resize(size_t(n));
    return out;
}

Status NSFileManager::setExcludedFromBackup(const std::string& path, bool excluded) const {
    // Clearing treats ENODATA, meaning the attribute was never set, as success, so clearing twice
    // is harmless.
    if (excluded) return setExtendedAttribute(path, "excluded-from-backup", Bytes{1});
    std::string key = "user.excluded-from-backup";
    if (::removexattr(path.c_str(), key.c_str()) != 0 && errno != ENODATA)
        return fromErrno("Cannot clear the backup mark of", path, errno, true);
    return Ok{};
}
