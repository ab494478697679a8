// The flight module's file-system kit: the application's standard directories,
// existence tests that tell files from directories, creating, clearing, copying and
// deleting, sizes, and the mark that keeps an item out of the device backup.
//
// Operations that change something answer whether they succeeded and, when given an
// error pointer, fill it on failure. Sizes are bytes as doubles; -1.0 is a size that
// cannot be measured.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

class NSFileManager;

class FileKit : public NSObject {
    QD_CLASS(FileKit, NSObject)
public:
    // The process-wide kit, made on first use.
    static std::shared_ptr<FileKit> getInstance();
    FileKit();

    // Documents (9), caches (13) or library (5) of the current home; nothing otherwise.
    std::optional<std::string> getAppDirectory(unsigned kind) const;

    // Entry names (not paths) whose extension equals `type`, or every entry without a
    // type, in listing order; nothing when the directory cannot be listed.
    std::optional<std::vector<std::string>> getFilesInDirectoryByTypeError(const std::string& directory,
                                                                           const std::optional<std::string>& type,
                                                                           std::shared_ptr<NSError>* error = nullptr) const;
    // The item's attribute dictionary, or nil.
    Value getAttributeInFileError(const std::string& path, std::shared_ptr<NSError>* error = nullptr) const;
    // Sets the modification date of an existing file to now.
    bool updateFileModifyTime(const std::string& path) const;
    // Applies the attributes when the path is an existing file (not a directory).
    bool setFileAttributeError(const std::string& path, const Value& attributes,
                               std::shared_ptr<NSError>* error = nullptr) const;

    // Exists and is not a directory.
    bool isFileExist(const std::string& path) const;
    // Exists and is a directory.
    bool isDirectoryExist(const std::string& path) const;

    // With any missing parents.
    bool createDirectoryError(const std::string& path, std::shared_ptr<NSError>* error = nullptr) const;
    // Only an existing directory.
    bool deleteDirectoryError(const std::string& path, std::shared_ptr<NSError>* error = nullptr) const;
    // Only an existing file.
    bool deleteFileError(const std::string& path, std::shared_ptr<NSError>* error = nullptr) const;
    // Removes every entry and keeps the directory; does nothing when it cannot be listed.
    bool clearDirectoryError(const std::string& path, std::shared_ptr<NSError>* error = nullptr) const;
    bool copyItemFromToError(const std::string& source, const std::string& destination,
                             std::shared_ptr<NSError>* error = nullptr) const;

    // -1.0 for a path that is no directory or cannot be enumerated, 0.0 for an empty
    // directory, else the sum of the size attribute of every item below it.
    double getDirectorySizeForPath(const std::string& path) const;
    // The same over the application's home (the parent of documents).
    double getApplicationSize() const;
    // Of the file system holding documents; -1.0 when it cannot be read.
    double getFileSystemFreeSize() const;
    double getFileSystemTotalSize() const;

    // Keeps the item out of the device backup, as the system version asks (below "5.0":
    // nothing to do; below "5.1": the "com.apple.MobileBackup" attribute; later: the
    // platform's backup mark). Answers whether the item is now kept out (or needs nothing).
    bool disableFileBackup(const std::string& path) const;

private:
    // The directory table, rebuilt when the application's places change.
    std::map<unsigned, std::string> directories() const;
    double fileSystemAttribute(const char* key) const;

    std::shared_ptr<NSFileManager> fileManager_;
    mutable std::mutex mutex_;
    mutable std::map<unsigned, std::string> directories_;
    mutable uint64_t generation_ = 0;
    mutable bool built_ = false;
};
