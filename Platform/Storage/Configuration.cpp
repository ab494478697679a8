#include "Configuration.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
#include "Platform/Runtime/JSON.h"

namespace {

struct State {
    std::mutex mutex;
    uint64_t generation = 0;
    Value document;
    std::vector<std::pair<std::string, Value>> overrides;
};

State& state() {
    static State s;
    return s;
}

Status loadLocked(State& s) {
    s.generation = ApplicationEnvironment::generation();
    s.document = Value::dictionary();
    std::string path = ApplicationEnvironment::configurationFile();
    auto data = AtomicFile::read(path, size_t(16) << 20);
    if (!data) return data.error();
    auto parsed = JSON::parse(*data);
    if (!parsed)
        return NSError::make("QDConfigurationError", 1,
                             "The configuration file " + path + " is not valid JSON (" +
                                 parsed.error()->localizedDescription() + ")");
    if (!parsed->isDictionary())
        return NSError::make("QDConfigurationError", 2, "The configuration file " + path + " does not hold an object");
    s.document = *parsed;
    return Ok{};
}

void ensureLoaded(State& s) {
    if (s.generation == ApplicationEnvironment::generation()) return;
    Status st = loadLocked(s);
    if (!st) std::fprintf(stderr, "Configuration: %s\n", st.error()->localizedDescription().c_str());
}

Value lookup(const Value& root, std::string_view keyPath) {
    Value cur = root;
    while (!keyPath.empty()) {
        size_t dot = keyPath.find('.');
        std::string_view step = keyPath.substr(0, dot);
        if (!cur.isDictionary()) return {};
        cur = cur[step];
        if (dot == std::string_view::npos) break;
        keyPath.remove_prefix(dot + 1);
    }
    return cur;
}

}  // namespace

Value Configuration::valueForKeyPath(std::string_view keyPath) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto it = s.overrides.rbegin(); it != s.overrides.rend(); ++it)
        if (it->first == keyPath) return it->second;
    ensureLoaded(s);
    return lookup(s.document, keyPath);
}

std::string Configuration::stringForKeyPath(std::string_view keyPath, const std::string& fallback) {
    Value v = valueForKeyPath(keyPath);
    if (auto s = v.asString()) return *s;
    return fallback;
}

int64_t Configuration::integerForKeyPath(std::string_view keyPath, int64_t fallback) {
    Value v = valueForKeyPath(keyPath);
    return v.isNumber() || v.isString() ? v.longLongValue() : fallback;
}

double Configuration::doubleForKeyPath(std::string_view keyPath, double fallback) {
    Value v = valueForKeyPath(keyPath);
    return v.isNumber() || v.isString() ? v.doubleValue() : fallback;
}

bool Configuration::boolForKeyPath(std::string_view keyPath, bool fallback) {
    Value v = valueForKeyPath(keyPath);
    return v.isNumber() || v.isString() ? v.boolValue() : fallback;
}

Status Configuration::reload() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return loadLocked(s);
}

void Configuration::setOverride(std::string_view keyPath, Value value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides.emplace_back(std::string(keyPath), std::move(value));
}

void Configuration::clearOverrides() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
}
