#include "NSPathUtilities.h"

#include "ApplicationEnvironment.h"

std::string NSHomeDirectory() { return ApplicationEnvironment::homeDirectory(); }

std::string NSTemporaryDirectory() { return path::join(NSHomeDirectory(), "tmp") + "/"; }

std::vector<std::string> NSSearchPathForDirectoriesInDomains(unsigned directory, unsigned domainMask, bool) {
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
    if (baseSlash && compSlash) return base + component.substr(1);
    if (baseSlash || compSlash) return base + component;
    return base + "/" + component;
}
