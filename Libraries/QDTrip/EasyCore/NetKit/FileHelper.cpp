/*
 * Builds two app directories under the platform's library and caches roots through the file kit,
 * creating each on first request. An empty string comes back when the root itself cannot be found.
 */
#include "Libraries/QDTrip/EasyCore/NetKit/FileHelper.h"

#include "Libraries/QDTrip/EasyCore/NetKit/FileKit.h"
#include "Platform/Storage/NSPathUtilities.h"

std::string FileHelper::getLevelDBPath() {
    auto kit = FileKit::getInstance();
    auto library = kit->getAppDirectory(NSLibraryDirectory);
    if (!library) return {};
    std::string path = path::join(*library, "Userdata");
    if (!kit->isDirectoryExist(path)) {
        kit->createDirectoryError(path);
        // Only Userdata is kept out of the backup, and only in the call that just created it.
        kit->disableFileBackup(path);
    }
    return path;
}

std::string FileHelper::getCacheDirectory() {
    auto kit = FileKit::getInstance();
    auto caches = kit->getAppDirectory(NSCachesDirectory);
    if (!caches) return {};
    std::string path = path::join(*caches, "temp");
    if (!kit->isDirectoryExist(path)) kit->createDirectoryError(path);
    return path;
}
