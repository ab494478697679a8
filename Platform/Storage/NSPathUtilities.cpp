/*
 * Derives the standard user directories from ApplicationEnvironment's home directory. It also
 * offers path::join for joining parts and path::resolveInside for keeping a relative path inside a
 * folder.
 */
#include "NSPathUtilities.h"

#include <algorithm>
#include <filesystem>

#include "ApplicationEnvironment.h"

std::string NSHomeDirectory() { return ApplicationEnvironment::homeDirectory(); }

std::string NSTemporaryDirectory() { return path::join(NSHomeDirectory(), "tmp") + "/"; }

// The unnamed third parameter has no effect on the result.
std::vector<std::string> NSSearchPathForDirectoriesInDomains(unsigned directory, unsigned domainMask, bool) {
    // Only the user-domain bit is looked at; a mask without bit 1 gives an empty list.
    if (!(domainMask & NSUserDomainMask)) return {};
    std::string home = NSHomeDirectory();
    switch (directory) {
    case NSLibraryDirectory: return {path::join(home, "Library")};
    case NSDocumentDirectory: return {path::join(home, "Documents")};
    case NSCachesDirectory: return {path::join(home, "Library/Caches")};
    default: return {};
    }
}

std::string path::join(const std::string& base, const std::string& component) {
    if (base.empty()) return component;
    if (component.empty()) return base;
    bool baseSlash = base.back() == '/';
    bool compSlash = component.front() == '/';
    // join("a/", "/b") gives "a/b", and join("a", "b") gives "a/b". Only one slash on each side is
    // removed, so join("a//", "b") stays "a//b".
    if (baseSlash && compSlash) return base + component.substr(1);
    if (baseSlash || compSlash) return base + component;
    return base + "/" + component;
}

std::optional<std::string> path::resolveInside(const std::string& folder, std::string_view relative) {
    namespace fs = std::filesystem;
    // An empty folder, an empty relative path or an absolute one is refused before the disk is
    // touched.
    if (folder.empty() || relative.empty() || relative.front() == '/') return std::nullopt;
    fs::path rel{std::string(relative)};
    // Any ".." component is refused, even one like "x/../y" that would stay inside.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    // weakly_canonical follows links in the part that exists. A link inside the folder that points
    // outside therefore gives a full path outside, which the prefix test below catches.
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    fs::path full = fs::weakly_canonical(base / rel, ec);
    if (ec) return std::nullopt;
    // The prefix is compared component by component, not as text, so folder "/d/app" does not
    // accept "/d/apple/x".
    auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    if (b != base.end()) return std::nullopt;
    return full.string();
}
