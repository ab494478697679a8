// A read-only folder of resources: the main bundle is the application's
// resources directory; nested bundles ("SP4QuendaRes.bundle") are folders in it.
//
// Resource names may name sub-folders ("Hollo.bundle/EmoticonInfo") but can
// never leave the bundle: absolute names, ".." steps and links pointing outside
// are not found.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class NSBundle : public NSObject {
    QD_CLASS(NSBundle, NSObject)
public:
    NSBundle() = default;
    explicit NSBundle(std::string path);

    // The application's resources directory (rebuilt when it changes).
    static std::shared_ptr<NSBundle> mainBundle();
    // A bundle over a folder; nullptr when the folder does not exist.
    static std::shared_ptr<NSBundle> bundleWithPath(const std::string& path);

    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }

    // Info.plist of the bundle (an empty dictionary when missing or unreadable).
    Value infoDictionary() const;
    Value objectForInfoDictionaryKey(const std::string& key) const;
    // "CFBundleIdentifier".
    std::optional<std::string> bundleIdentifier() const;

    // The path of name.type (or of name when type is empty), optionally in a
    // sub-folder; nothing when there is no such file inside the bundle.
    std::optional<std::string> pathForResourceOfType(const std::string& name, const std::string& type) const;
    std::optional<std::string> pathForResourceOfTypeInDirectory(const std::string& name, const std::string& type,
                                                                const std::string& subpath) const;
    // Paths of every file with the extension (all files when empty) in a sub-folder, sorted.
    std::vector<std::string> pathsForResourcesOfType(const std::string& type, const std::string& subpath = "") const;

    // The translation of key in the strings table (Localizable when empty).
    // A missing key answers value when it is non-empty, else the key itself.
    std::string localizedStringForKeyValueTable(const std::string& key, const std::string& value = "",
                                                const std::string& table = "") const;

    // An image resource by name: "name" (".png" assumed when there is no extension)
    // or its double-resolution variant "name@2x.png" preferred at a scale of 2 or more.
    struct ImageResource {
        std::string path;
        double scale = 1;
    };
    std::optional<ImageResource> pathForImageNamed(const std::string& name, double screenScale) const;

private:
    // The path of a name inside the bundle, when it stays inside and exists.
    std::optional<std::string> resolve(const std::string& relative) const;
    const Value& table(const std::string& name) const;

    std::string path_;
    mutable std::mutex mutex_;
    mutable std::optional<Value> info_;
    mutable std::map<std::string, Value> tables_;
};

// The main bundle's translation of key, or key itself.
std::string NSLocalizedString(const std::string& key, const std::string& comment = "");
