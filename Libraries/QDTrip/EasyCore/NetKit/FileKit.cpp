/*
 * Wraps a shared file manager for the flight module. It offers one process-wide kit, a cached
 * table of three standard app directories that is rebuilt when the application environment's
 * generation changes, and thin file operations. Each operation tests file against directory first
 * where needed and turns the manager's status into a bool plus an optional error out-parameter.
 * Sizes are summed from per-item attribute dictionaries or read from the file-system attributes of
 * the documents directory.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"

#include <filesystem>

#include "Platform/Device/DeviceFacts.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"

QD_IMPLEMENT_CLASS(FileKit)

namespace {

// The directory kinds the table is built from; getAppDirectory answers nothing for any other kind.
constexpr unsigned kKinds[] = {NSDocumentDirectory, NSCachesDirectory, NSLibraryDirectory};

// The extension of an entry name: what follows its last dot, unless that dot starts the name.
std::string pathExtension(const std::string& name) {
    auto dot = name.rfind('.');
    // For example, "a.tar.gz" gives "gz", while ".profile" and "README" both give "", since the
    // only dot starts the name or there is none.
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

// Copies the error out only on failure and only when the caller gave a place for it, so a
// successful step never overwrites an earlier error.
bool report(const Status& status, std::shared_ptr<NSError>* error) {
    if (!status.ok() && error) *error = status.error();
    return status.ok();
}

// Fails a precondition before the manager is touched, with an error message that joins the reason
// and the path, for example "No such file: /x/a.db".
bool refuse(const std::string& path, const char* reason, std::shared_ptr<NSError>* error) {
    if (error) *error = NSError::make("NSCocoaErrorDomain", 4, std::string(reason) + ": " + path);
    return false;
}

}  // namespace

std::shared_ptr<FileKit> FileKit::getInstance() {
    // Never destroyed: the flight core's threads may reach it while the program ends.
    static const auto* instance = new std::shared_ptr<FileKit>(std::make_shared<FileKit>());
    return *instance;
}

FileKit::FileKit() : fileManager_(std::make_shared<NSFileManager>()) {}

std::map<unsigned, std::string> FileKit::directories() const {
    // The table is read and rebuilt under the lock and returned as a copy, so callers on other
    // threads never see it half rebuilt.
    std::lock_guard lock(mutex_);
    const uint64_t generation = ApplicationEnvironment::generation();
    // built_ covers the first call, since generation_ starts at 0 and might already equal the
    // environment's generation.
    if (!built_ || generation != generation_) {
        directories_.clear();
        for (unsigned kind : kKinds) {
            auto paths = NSSearchPathForDirectoriesInDomains(kind, NSUserDomainMask, true);
            // A kind with no search result is left out, not stored as an empty path.
            if (!paths.empty()) directories_[kind] = paths.front();
        }
        generation_ = generation;
        built_ = true;
    }
    return directories_;
}

std::optional<std::string> FileKit::getAppDirectory(unsigned kind) const {
    auto table = directories();
    auto it = table.find(kind);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::optional<std::vector<std::string>> FileKit::getFilesInDirectoryByTypeError(const std::string& directory,
                                                                                const std::optional<std::string>& type,
                                                                                std::shared_ptr<NSError>* error) const {
    auto names = fileManager_->contentsOfDirectoryAtPath(directory);
    if (!names) {
        if (error) *error = names.error();
        return std::nullopt;
    }
    // Without a type the listing is returned as it came, with no filtering by extension.
    if (!type) return std::move(*names);
    std::vector<std::string> out;
    for (auto& name : *names)
        if (pathExtension(name) == *type) out.push_back(name);
    return out;
}

Value FileKit::getAttributeInFileError(const std::string& path, std::shared_ptr<NSError>* error) const {
    auto attributes = fileManager_->attributesOfItemAtPath(path);
    if (!attributes) {
        if (error) *error = attributes.error();
        return {};
    }
    return *attributes;
}

bool FileKit::updateFileModifyTime(const std::string& path) const {
    return setFileAttributeError(path, Value::dictionary({{NSFileModificationDate, Value(NSDateNow())}}));
}

bool FileKit::setFileAttributeError(const std::string& path, const Value& attributes, std::shared_ptr<NSError>* error) const {
    // Checked first, so a directory or a missing path fails with the kit's own error instead of
    // reaching the manager.
    if (!isFileExist(path)) return refuse(path, "No such file", error);
    return report(fileManager_->setAttributesOfItemAtPath(attributes, path), error);
}

bool FileKit::isFileExist(const std::string& path) const {
    bool isDirectory = false;
    // A directory answers false here and true in isDirectoryExist, so the two tests never both
    // hold for one path.
    return fileManager_->fileExistsAtPath(path, &isDirectory) && !isDirectory;
}

bool FileKit::isDirectoryExist(const std::string& path) const {
    bool isDirectory = false;
    return fileManager_->fileExistsAtPath(path, &isDirectory) && isDirectory;
}

bool FileKit::createDirectoryError(const std::string& path, std::shared_ptr<NSError>* error) const {
    return report(fileManager_->createDirectoryAtPathWithIntermediateDirectories(path, true), error);
}

bool FileKit::deleteDirectoryError(const std::string& path, std::shared_ptr<NSError>* error) const {
    if (!isDirectoryExist(path)) return refuse(path, "No such directory", error);
    return report(fileManager_->removeItemAtPath(path), error);
}

bool FileKit::deleteFileError(const std::string& path, std::shared_ptr<NSError>* error) const {
    if (!isFileExist(path)) return refuse(path, "No such file", error);
    return report(fileManager_->removeItemAtPath(path), error);
}

bool FileKit::clearDirectoryError(const std::string& path, std::shared_ptr<NSError>* error) const {
    auto names = fileManager_->contentsOfDirectoryAtPath(path);
    // An unlistable directory fails with the listing error and nothing is removed.
    if (!names) return report(Status(names.error()), error);
    bool cleared = true;
    for (auto& name : *names)
        if (!report(fileManager_->removeItemAtPath(path + "/" + name), error)) cleared = false;
    return cleared;
}

bool FileKit::copyItemFromToError(const std::string& source, const std::string& destination,
                                  std::shared_ptr<NSError>* error) const {
    return report(fileManager_->copyItemAtPathToPath(source, destination), error);
}

double FileKit::getDirectorySizeForPath(const std::string& path) const {
    if (!isDirectoryExist(path)) return -1.0;
    // Subpaths reach items at every depth, so nested files are counted as well as top-level ones.
    auto items = fileManager_->subpathsOfDirectoryAtPath(path);
    if (!items) return -1.0;
    double total = 0.0;
    for (auto& item : *items) {
        auto attributes = fileManager_->attributesOfItemAtPath(path + "/" + item);
        // An item whose attributes cannot be read is skipped rather than failing the whole sum.
        if (attributes) total += (*attributes)[NSFileSize].doubleValue();
    }
    return total;
}

double FileKit::getApplicationSize() const {
    auto documents = getAppDirectory(NSDocumentDirectory);
    if (!documents) return -1.0;
    // The parent of documents stands for the home; for example, documents at /h/Documents measures
    // /h.
    return getDirectorySizeForPath(std::filesystem::path(*documents).parent_path().string());
}

double FileKit::fileSystemAttribute(const char* key) const {
    auto documents = getAppDirectory(NSDocumentDirectory);
    if (!documents) return -1.0;
    auto attributes = fileManager_->attributesOfFileSystemForPath(*documents);
    if (!attributes) return -1.0;
    Value size = (*attributes)[key];
    // A missing or non-numeric entry gives -1.0 rather than 0, so callers can tell an unreadable
    // size from an empty disk.
    return size.isNumber() ? size.doubleValue() : -1.0;
}

double FileKit::getFileSystemFreeSize() const { return fileSystemAttribute(NSFileSystemFreeSize); }
double FileKit::getFileSystemTotalSize() const { return fileSystemAttribute(NSFileSystemSize); }

bool FileKit::disableFileBackup(const std::string& path) const {
    // Versions compare by the value of their numbers ("10.0" comes after "5.1").
    const std::string version = DeviceFacts::systemVersion();
    // True only when the version orders strictly before the threshold, so exactly "5.0" is not
    // below "5.0".
    auto below = [&](const char* threshold) {
        return NSString::compareOptions(version, threshold, NSNumericSearch) == NSOrderedAscending;
    };
    // Thresholds are tested lowest first so each version falls into one band. For example, "5.0.1"
    // is not below "5.0" but is below "5.1", so it gets the extended attribute.
    if (below("5.0")) return true;
    if (below("5.1")) return fileManager_->setExtendedAttribute(path, "com.apple.MobileBackup", Bytes{1}).ok();
    return fileManager_->setExcludedFromBackup(path, true).ok();
}
