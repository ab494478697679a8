// Files and folders. Paths are used as given (callers that build paths from
// outside input must keep them inside their own folders). Errors are NSError
// values in "NSCocoaErrorDomain" that name the path and the system's reason.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/NSObject.h"

// Attribute keys and values.
inline constexpr const char* NSFileType = "NSFileType";
inline constexpr const char* NSFileTypeRegular = "NSFileTypeRegular";
inline constexpr const char* NSFileTypeDirectory = "NSFileTypeDirectory";
inline constexpr const char* NSFileTypeSymbolicLink = "NSFileTypeSymbolicLink";
inline constexpr const char* NSFileTypeUnknown = "NSFileTypeUnknown";
inline constexpr const char* NSFileSize = "NSFileSize";
inline constexpr const char* NSFileCreationDate = "NSFileCreationDate";
inline constexpr const char* NSFileModificationDate = "NSFileModificationDate";
inline constexpr const char* NSFilePosixPermissions = "NSFilePosixPermissions";
inline constexpr const char* NSFileSystemSize = "NSFileSystemSize";
inline constexpr const char* NSFileSystemFreeSize = "NSFileSystemFreeSize";

class NSFileManager : public NSObject {
    QD_CLASS(NSFileManager, NSObject)
public:
    static std::shared_ptr<NSFileManager> defaultManager();

    bool fileExistsAtPath(const std::string& path, bool* isDirectory = nullptr) const;
    bool isReadableFileAtPath(const std::string& path) const;
    bool isWritableFileAtPath(const std::string& path) const;
    // Whether the item could be removed (its folder is writable).
    bool isDeletableFileAtPath(const std::string& path) const;

    // An existing folder is fine only with intermediates, as on the platform.
    Status createDirectoryAtPathWithIntermediateDirectories(const std::string& path, bool intermediates) const;
    // Entry names (not paths), sorted.
    Result<std::vector<std::string>> contentsOfDirectoryAtPath(const std::string& path) const;
    // Every entry below the folder as a path relative to it, depth first, sorted per folder.
    Result<std::vector<std::string>> subpathsOfDirectoryAtPath(const std::string& path) const;

    // NSFileType, NSFileSize, NSFileCreationDate, NSFileModificationDate, NSFilePosixPermissions.
    Result<Value> attributesOfItemAtPath(const std::string& path) const;
    // Applies NSFileModificationDate and NSFilePosixPermissions when present.
    Status setAttributesOfItemAtPath(const Value& attributes, const std::string& path) const;
    // NSFileSystemSize and NSFileSystemFreeSize of the file system holding the path.
    Result<Value> attributesOfFileSystemForPath(const std::string& path) const;

    // Removes a file, or a folder with everything in it.
    Status removeItemAtPath(const std::string& path) const;
    // Copies a file or a whole folder; the destination must not exist.
    Status copyItemAtPathToPath(const std::string& source, const std::string& destination) const;
    Status moveItemAtPathToPath(const std::string& source, const std::string& destination) const;

    // Writes the file atomically (replacing an existing one).
    bool createFileAtPathContents(const std::string& path, const Bytes& contents) const;
    std::optional<Bytes> contentsAtPath(const std::string& path) const;

    // Extended attributes in the user namespace ("name" is stored as "user.name").
    Status setExtendedAttribute(const std::string& path, const std::string& name, const Bytes& value) const;
    Result<Bytes> extendedAttribute(const std::string& path, const std::string& name) const;
    // The mark that keeps an item out of backups (an extended attribute here).
    Status setExcludedFromBackup(const std::string& path, bool excluded) const;
};
