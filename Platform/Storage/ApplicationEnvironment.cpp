/*
 * Keeps the home, resources and configuration places in one mutex-guarded record, fills each
 * default lazily on its first read, and counts every change in an atomic generation. configure
 * reads the options and environment variables and applies them through the setters. Each setter
 * changes the record under the mutex and bumps the generation after releasing it. setHomeDirectory
 * and configure end with createStandardFolders, which reads the home again and so must run outside
 * the lock.
 */
#include "ApplicationEnvironment.h"

#include "AtomicFile.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct Places {
    std::optional<std::string> home;
    std::optional<std::string> resources;
    std::optional<std::string> config;
};

std::mutex& placesMutex() {
    static std::mutex m;
    return m;
}
// Function-local statics, so they exist before their first use whatever the order of static
// initialization.
Places& places() {
    static Places p;
    return p;
}
std::atomic<uint64_t> gGeneration{1};

// An empty variable counts as unset.
std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (v && *v) return std::string(v);
    return std::nullopt;
}

std::string defaultHome() {
    if (auto xdg = env("XDG_DATA_HOME")) return (fs::path(*xdg) / "quenda").string();
    if (auto home = env("HOME")) return (fs::path(*home) / ".local" / "share" / "quenda").string();
    // Used only when neither variable is set: a per-user folder in /tmp named with the user id.
    return "/tmp/quenda-" + std::to_string(getuid());
}

std::string defaultResources() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Walks up from the executable's folder, taking the first Resources that holds Info.plist:
        // for /opt/app/bin/app it tries /opt/app/bin/Resources, /opt/app/Resources, /opt/Resources
        // and then /Resources, where the root check ends the walk.
        for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            fs::path candidate = dir / "Resources";
            if (fs::exists(candidate / "Info.plist", ec)) return candidate.string();
            if (dir == dir.root_path()) break;
        }
    }
    // Used when /proc/self/exe cannot be read or no candidate was found.
    return (fs::current_path(ec) / "Resources").string();
}

// "--name=value" or "--name value".
std::optional<std::string> option(int argc, const char* const* argv, std::string_view name) {
    std::string flag = "--" + std::string(name);
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i] ? argv[i] : "";
        if (a == flag && i + 1 < argc && argv[i + 1]) return std::string(argv[i + 1]);
        // The '=' check keeps "--homely" from matching "--home"; "--home=" gives an empty value.
        if (a.size() > flag.size() && a.substr(0, flag.size()) == flag && a[flag.size()] == '=')
            return std::string(a.substr(flag.size() + 1));
    }
    return std::nullopt;
}

}  // namespace

Status ApplicationEnvironment::configure(int argc, const char* const* argv) {
    auto home = option(argc, argv, "home");
    if (!home) home = env("QUENDA_HOME");
    auto resources = option(argc, argv, "resources");
    if (!resources) resources = env("QUENDA_RESOURCES");
    auto config = option(argc, argv, "config");
    if (!config) config = env("QUENDA_CONFIG");
    // Options win over variables. The home comes last, so the status of creating its folders is
    // what configure returns; with no home given, the default home's folders are created instead.
    if (resources) setResourcesDirectory(*resources);
    if (config) setConfigurationFile(*config);
    if (home) return setHomeDirectory(*home);
    return createStandardFolders();
}

std::string ApplicationEnvironment::homeDirectory() {
    std::lock_guard lock(placesMutex());
    if (!places().home) places().home = defaultHome();
    return *places().home;
}

std::string ApplicationEnvironment::resourcesDirectory() {
    std::lock_guard lock(placesMutex());
    if (!places().resources) places().resources = defaultResources();
    return *places().resources;
}

std::string ApplicationEnvironment::configurationFile() {
    // Read before taking the lock: resourcesDirectory locks the same non-recursive mutex, so
    // calling it under the lock would deadlock.
    std::string resources = resourcesDirectory();
    std::lock_guard lock(placesMutex());
    if (places().config) return *places().config;
    return (fs::path(resources) / "Configuration.json").string();
}

Status ApplicationEnvironment::setHomeDirectory(const std::string& path) {
    {
        std::lock_guard lock(placesMutex());
        std::error_code ec;
        fs::path abs = fs::absolute(path, ec);
        // A relative path is resolved against the working folder and normalized, so "a/../b" in /w
        // becomes /w/b; if that fails, the path is kept as given.
        places().home = ec ? path : abs.lexically_normal().string();
    }
    gGeneration.fetch_add(1);
    // Runs after the lock is released, since it calls homeDirectory, which takes the mutex.
    return createStandardFolders();
}

void ApplicationEnvironment::setResourcesDirectory(const std::string& path) {
    {
        std::lock_guard lock(placesMutex());
        if (path.empty()) {
            places().resources.reset();
            gGeneration.fetch_add(1);
            return;
        }
        std::error_code ec;
        fs::path abs = fs::absolute(path, ec);
        places().resources = ec ? path : abs.lexically_normal().string();
    }
    gGeneration.fetch_add(1);
}

void ApplicationEnvironment::setConfigurationFile(const std::string& path) {
    {
        std::lock_guard lock(placesMutex());
        if (path.empty()) places().config.reset();
        else places().config = path;
    }
    gGeneration.fetch_add(1);
}

std::optional<std::string> ApplicationEnvironment::explicitHomeDirectory() {
    std::lock_guard lock(placesMutex());
    return places().home;
}

std::optional<std::string> ApplicationEnvironment::explicitConfigurationFile() {
    std::lock_guard lock(placesMutex());
    return places().config;
}

void ApplicationEnvironment::restoreHomeDirectory(std::optional<std::string> home) {
    {
        std::lock_guard lock(placesMutex());
        places().home = std::move(home);
    }
    gGeneration.fetch_add(1);
}

void ApplicationEnvironment::resetCaches() { gGeneration.fetch_add(1); }

uint64_t ApplicationEnvironment::generation() { return gGeneration.load(); }

Status ApplicationEnvironment::createStandardFolders() {
    fs::path home = homeDirectory();
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"}) {
        // Private to the user (0700), like everything below the home.
        if (Status st = AtomicFile::createPrivateDirectories((home / sub).string()); !st)
            return NSError::make("NSCocoaErrorDomain", 513, st.error()->localizedDescription());
    }
    return Ok{};
}
