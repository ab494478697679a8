/*
 * Answers each device fact from the configuration with a built-in default, so an unset key still
 * gives a value. Orientation also has a process-wide override with its own mutex; once
 * setOrientation sets it, it wins over the configuration. Free memory and hardware addresses fall
 * back to the machine: /proc/meminfo, and interface folders under the configured root, each
 * holding one-line type, address and ifindex files. hardwareAddress first resolves the primary
 * name, then checks the interface name, then reads and parses its address.
 */
#include "DeviceFacts.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "Platform/Storage/Configuration.h"

namespace fs = std::filesystem;

namespace {

std::string setting(const char* key, const char* fallback) { return Configuration::stringForKeyPath(key, fallback); }

// Missing, non-string and empty values all count as absent, so an empty carrier name reads as no
// carrier.
std::optional<std::string> optionalText(const char* key) {
    Value v = Configuration::valueForKeyPath(key);
    if (v.isString() && !v.stringValue().empty()) return v.stringValue();
    return std::nullopt;
}

std::mutex& orientationMutex() {
    static std::mutex m;
    return m;
}
// Once set it is never cleared, since only setOrientation writes it.
std::optional<UIDeviceOrientation>& orientationOverride() {
    static std::optional<UIDeviceOrientation> o;
    return o;
}

// Only the first line is read, with trailing newline, carriage return and blanks trimmed. A
// missing file gives the empty string because line stays empty when the stream fails.
std::string readLine(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

// Accepts exactly six colon-separated hex fields of up to two digits. The trailing %c turns any
// extra character into a seventh conversion and a refusal: "aa:bb:cc:dd:ee:ff" passes and
// "aa:bb:cc:dd:ee:ff0" does not. Six zero bytes also count as no address.
std::optional<HardwareAddress> parseAddress(const std::string& s) {
    HardwareAddress a{};
    unsigned v[6];
    char tail;
    if (std::sscanf(s.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &tail) != 6)
        return std::nullopt;
    for (int i = 0; i < 6; ++i) a[size_t(i)] = uint8_t(v[i]);
    if (std::all_of(a.begin(), a.end(), [](uint8_t b) { return b == 0; })) return std::nullopt;
    return a;
}

fs::path interfacesRoot() { return setting("device.networkInterfacesPath", "/sys/class/net"); }

// The first Ethernet-like (type 1) interface with a real address, by interface index.
std::optional<std::string> firstNonLoopback() {
    // Errors end the scan quietly: an unreadable root or a failed step stops iteration, and
    // whatever was found so far is used.
    std::error_code ec;
    std::vector<std::pair<long, std::string>> found;
    for (auto it = fs::directory_iterator(interfacesRoot(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Skips loopback by name and any interface whose type file is not exactly "1".
        if (name == "lo" || readLine(it->path() / "type") != "1") continue;
        if (!parseAddress(readLine(it->path() / "address"))) continue;
        // An unreadable index parses as 0 and so sorts first.
        long index = std::strtol(readLine(it->path() / "ifindex").c_str(), nullptr, 10);
        found.emplace_back(index, name);
    }
    if (found.empty()) return std::nullopt;
    // Pairs sort by index, then by name, so the lowest index wins; for example, eth0 at index 2
    // beats wlan0 at index 3.
    std::sort(found.begin(), found.end());
    return found.front().second;
}

// Refuses names that could leave the interfaces root when joined as a path: empty names, names
// over 15 characters, dot entries, and names with a slash or NUL.
bool safeInterfaceName(const std::string& name) {
    if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string DeviceFacts::name() { return setting("device.name", "iPad"); }
std::string DeviceFacts::model() { return setting("device.model", "iPad"); }
std::string DeviceFacts::localizedModel() { return setting("device.localizedModel", "iPad"); }
std::string DeviceFacts::systemName() { return setting("device.systemName", "iPhone OS"); }
std::string DeviceFacts::systemVersion() { return setting("device.systemVersion", "6.1.3"); }
std::string DeviceFacts::machine() { return setting("device.machine", "iPad2,1"); }

UIUserInterfaceIdiom DeviceFacts::userInterfaceIdiom() {
    // Any value other than exactly "phone" gives the pad idiom.
    return setting("device.idiom", "pad") == "phone" ? UIUserInterfaceIdiomPhone : UIUserInterfaceIdiomPad;
}

UIDeviceOrientation DeviceFacts::orientation() {
    {
        std::lock_guard lock(orientationMutex());
        // The override is read and copied out under the lock before the configuration is
        // consulted.
        if (orientationOverride()) return *orientationOverride();
    }
    int64_t o = Configuration::integerForKeyPath("device.orientation", UIDeviceOrientationLandscapeLeft);
    // Values outside 0..6, such as 7 or -1, become UIDeviceOrientationUnknown.
    return o >= 0 && o <= 6 ? UIDeviceOrientation(o) : UIDeviceOrientationUnknown;
}

void DeviceFacts::setOrientation(UIDeviceOrientation orientation) {
    std::lock_guard lock(orientationMutex());
    orientationOverride() = orientation;
}

double DeviceFacts::screenWidth() { return Configuration::doubleForKeyPath("device.screenWidth", 1024); }
double DeviceFacts::screenHeight() { return Configuration::doubleForKeyPath("device.screenHeight", 768); }
double DeviceFacts::screenScale() { return Configuration::doubleForKeyPath("device.screenScale", 1); }

std::string DeviceFacts::localeIdentifier() { return setting("locale.identifier", "zh_CN"); }
std::string DeviceFacts::timeZoneName() { return setting("locale.timeZone", "Asia/Shanghai"); }

std::vector<std::string> DeviceFacts::preferredLanguages() {
    std::vector<std::string> out;
    Value v = Configuration::valueForKeyPath("locale.languages");
    if (v.isArray())
        for (const Value& e : *v.arrayPtr())
            if (e.isString()) out.push_back(e.stringValue());
    // An absent or non-array setting, or one with no strings, falls back to simplified Chinese and
    // then English.
    if (out.empty()) out = {"zh-Hans", "en"};
    return out;
}

std::optional<std::string> DeviceFacts::carrierName() { return optionalText("device.carrierName"); }
std::optional<std::string> DeviceFacts::carrierIsoCountryCode() { return optionalText("device.carrierCountryCode"); }

bool DeviceFacts::multitaskingSupported() { return Configuration::boolForKeyPath("device.multitaskingSupported", true); }
bool DeviceFacts::cameraAvailable() { return Configuration::boolForKeyPath("device.cameraAvailable", true); }

uint64_t DeviceFacts::freeMemoryBytes() {
    Value fixed = Configuration::valueForKeyPath("device.freeMemoryBytes");
    // A configured number wins, even when it is 0.
    if (fixed.isNumber()) return fixed.unsignedLongLongValue();
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kb = 0;
    std::string unit;
    // Reads whitespace-separated key, kilobytes and unit triples; for example, 2048000 kB gives
    // 2097152000 bytes. A missing file or no MemAvailable entry gives 0.
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:") return kb * 1024;
    return 0;
}

Result<HardwareAddress> DeviceFacts::hardwareAddress(const std::string& interfaceName) {
    std::string name = interfaceName;
    // Only the literal "en0" is resolved; any other name is looked up as given.
    if (interfaceName == "en0") {
        // A configured address is final: when it does not parse, its error is returned without
        // trying the machine.
        if (auto fixed = optionalText("device.hardwareAddress")) {
            if (auto a = parseAddress(*fixed)) return *a;
            return NSError::make(kErrorDomain, kAddressUnreadable, "The configured hardware address is not valid");
        }
        // Next comes a configured interface name, then the lowest-index interface found on the
        // machine.
        std::string configured = setting("device.hardwareInterface", "");
        if (!configured.empty()) {
            name = configured;
        } else if (auto first = firstNonLoopback()) {
            name = *first;
        } else {
            return NSError::make(kErrorDomain, kNoSuchInterface, "The machine has no network interface with an address");
        }
    }
    std::error_code ec;
    // Applies to resolved and caller-given names alike, so a configured interface name is checked
    // too.
    if (!safeInterfaceName(name) || !fs::is_directory(interfacesRoot() / name, ec))
        return NSError::make(kErrorDomain, kNoSuchInterface, "No network interface named " + name);
    // An interface that exists but whose address file is missing, malformed or all zeros gives
    // kAddressUnreadable, not kNoSuchInterface.
    auto a = parseAddress(readLine(interfacesRoot() / name / "address"));
    if (!a) return NSError::make(kErrorDomain, kAddressUnreadable, "The interface " + name + " has no hardware address");
    return *a;
}

// Drops the error and keeps only whether an address was found.
std::optional<std::string> DeviceFacts::hardwareAddressText(const std::string& interfaceName) {
    auto a = hardwareAddress(interfaceName);
    if (!a) return std::nullopt;
    return formatHardwareAddress(*a);
}

std::string DeviceFacts::formatHardwareAddress(const HardwareAddress& a) {
    // Seventeen characters plus the terminating NUL, in upper-case hex; bytes 0x0a through 0x0f
    // become "0A:0B:0C:0D:0E:0F".
    char buf[18];
    std::snprintf(buf, sizeof buf, "%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]);
    return buf;
}
