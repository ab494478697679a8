/*
 * Shares one locked record of opened URLs, a test override of openable schemes and the installed
 * system opener. openURL checks canOpenURL, records the URL, then passes it to handToSystem, which
 * forwards only web addresses; every call into the system opener runs with the lock released.
 */
#include "URLOpener.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "Platform/Storage/Configuration.h"

namespace {

struct OpenerState {
    std::mutex mutex;
    std::vector<std::string> opened;
    std::optional<std::vector<std::string>> schemes;
    std::shared_ptr<URLOpener::SystemOpener> system;
};

OpenerState& openerState() {
    static OpenerState s;
    return s;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::optional<std::string> URLOpener::schemeOf(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return std::nullopt;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    }
    return lower(url.substr(0, colon));
}

bool URLOpener::canOpenURL(const std::string& url) {
    auto scheme = schemeOf(url);
    if (!scheme) return false;
    std::optional<std::vector<std::string>> fixed;
    {
        OpenerState& s = openerState();
        std::lock_guard lock(s.mutex);
        fixed = s.schemes;
    }
    std::vector<std::string> schemes;
    // The test override wins over the configuration, which is read again on every call; non-string
    // entries are ignored, and with no list at all nothing can be opened.
    if (fixed) {
        schemes = *fixed;
    } else {
        Value configured = Configuration::valueForKeyPath("system.openableURLSchemes");
        if (configured.isArray())
            for (const Value& v : *configured.arrayPtr())
                if (v.isString()) schemes.push_back(lower(v.stringValue()));
    }
    return std::find(schemes.begin(), schemes.end(), *scheme) != schemes.end();
}

bool URLOpener::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    {
        OpenerState& s = openerState();
        std::lock_guard lock(s.mutex);
        s.opened.push_back(url);
    }
    // Outside the lock: handToSystem takes the same non-recursive mutex itself.
    handToSystem(url);
    return true;
}

void URLOpener::setSystemOpener(SystemOpener opener) {
    OpenerState& s = openerState();
    std::lock_guard lock(s.mutex);
    // Held by shared_ptr so handToSystem can copy it under the lock and call it after releasing
    // it; an empty function removes the opener.
    s.system = opener ? std::make_shared<SystemOpener>(std::move(opener)) : nullptr;
}

bool URLOpener::hasSystemOpener() {
    OpenerState& s = openerState();
    std::lock_guard lock(s.mutex);
    return s.system != nullptr;
}

void URLOpener::handToSystem(const std::string& url) {
    auto scheme = schemeOf(url);
    if (!scheme || (*scheme != "http" && *scheme != "https")) return;
    std::shared_ptr<SystemOpener> system;
    {
        OpenerState& s = openerState();
        std::lock_guard lock(s.mutex);
        system = s.system;
    }
    // Called unlocked, so the opener may call back into URLOpener.
    if (system) (*system)(url);
}

std::vector<std::string> URLOpener::openedURLs() {
    OpenerState& s = openerState();
    std::lock_guard lock(s.mutex);
    return s.opened;
}

void URLOpener::clearOpenedURLs() {
    OpenerState& s = openerState();
    std::lock_guard lock(s.mutex);
    s.opened.clear();
}

void URLOpener::setOpenableSchemes(std::optional<std::vector<std::string>> schemes) {
    OpenerState& s = openerState();
    std::lock_guard lock(s.mutex);
    if (schemes)
        for (auto& x : *schemes) x = lower(x);
    s.schemes = std::move(schemes);
}
