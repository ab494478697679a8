/*
 * Saves pictures as numbered PNG files in Media/DCIM under the home directory and lists them back
 * in number order. The next number is one above the highest existing picture, so gaps left by
 * removed files are not reused. A process-wide flag makes every save fail before anything touches
 * the disk.
 */
#include "PhotoAlbum.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace {

std::atomic<bool>& photoAlbumRefuses() {
    static std::atomic<bool> refuses{false};
    return refuses;
}

constexpr const char* kPhotoAlbumFolder = "Media/DCIM";
constexpr const char* kPhotoNamePrefix = "IMG_";
constexpr const char* kPhotoNameSuffix = ".png";

// The number of a picture's file name; 0 for any other name.
int photoNumber(const std::string& name) {
    std::string_view view(name);
    std::string_view prefix(kPhotoNamePrefix), suffix(kPhotoNameSuffix);
    // At least one character must sit between the prefix and the suffix. IMG_0007.png gives 7,
    // while IMG_.png and IMG_7a.png give 0.
    if (view.size() <= prefix.size() + suffix.size() || !view.starts_with(prefix) || !view.ends_with(suffix)) return 0;
    int number = 0;
    for (char c : view.substr(prefix.size(), view.size() - prefix.size() - suffix.size())) {
        // The check before each digit stops at nine digits, so the int cannot overflow; a tenth
        // digit makes the name count as foreign.
        if (c < '0' || c > '9' || number > 99999999) return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::vector<std::string> photoNames() {
    std::vector<std::string> names;
    auto entries = NSFileManager::defaultManager()->contentsOfDirectoryAtPath(PhotoAlbum::folderPath());
    if (!entries) return names;
    for (const auto& name : *entries)
        if (photoNumber(name) > 0) names.push_back(name);
    // Sorted by number, not text, so IMG_10000.png follows IMG_9999.png.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return photoNumber(a) < photoNumber(b); });
    return names;
}

}  // namespace

std::string PhotoAlbum::folderPath() { return path::join(NSHomeDirectory(), kPhotoAlbumFolder); }

Result<std::string> PhotoAlbum::savePNGData(const Bytes& png) {
    // Checked before the folder is created, so a refused save leaves nothing on disk.
    if (photoAlbumRefuses()) return NSError::make(kErrorDomain, kSavingRefusedError, "The album refused the picture.");
    if (auto made = AtomicFile::createPrivateDirectories(folderPath()); !made) return made.error();
    auto names = photoNames();
    // For example, IMG_0001 and IMG_0005 give IMG_0006, and an empty folder starts at 1. %04d pads
    // to four digits and widens past 9999.
    int next = names.empty() ? 1 : photoNumber(names.back()) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d%s", kPhotoNamePrefix, next, kPhotoNameSuffix);
    std::string path = path::join(folderPath(), name);
    // On failure the error is returned and no picture takes that number.
    if (auto written = AtomicFile::write(path, std::span<const uint8_t>(png.data(), png.size())); !written)
        return written.error();
    return path;
}

// Full paths in the same number order as photoNames.
std::vector<std::string> PhotoAlbum::savedPhotoPaths() {
    std::vector<std::string> paths;
    for (const auto& name : photoNames()) paths.push_back(path::join(folderPath(), name));
    return paths;
}

void PhotoAlbum::setSavingFails(bool fails) { photoAlbumRefuses() = fails; }

bool PhotoAlbum::savingFails() { return photoAlbumRefuses(); }
