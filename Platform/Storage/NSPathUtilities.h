// The application's standard directories, below the home chosen by
// ApplicationEnvironment.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum NSSearchPathDirectory : unsigned {
    NSLibraryDirectory = 5,
    NSDocumentDirectory = 9,
    NSCachesDirectory = 13,
};

enum NSSearchPathDomainMask : unsigned {
    NSUserDomainMask = 1,
};

// The home directory, without a trailing slash.
std::string NSHomeDirectory();
// home/tmp with a trailing slash, as the platform answers it.
std::string NSTemporaryDirectory();
// One path for documents (9), caches (13) or library (5) in the user domain;
// nothing for any other directory or domain.
std::vector<std::string> NSSearchPathForDirectoriesInDomains(unsigned directory, unsigned domainMask,
                                                             bool expandTilde = true);

namespace path {
// Joins two path parts with exactly one "/" between them.
std::string join(const std::string& base, const std::string& component);
// The canonical path of folder/relative when it stays inside the folder: relative is
// not absolute, has no ".." step, and no link on the way leads out. Nothing otherwise
// (the file need not exist).
std::optional<std::string> resolveInside(const std::string& folder, std::string_view relative);
}  // namespace path
