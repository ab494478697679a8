/*
 * Serves configuration values by dotted key path from one JSON document, with per-process
 * overrides in front of it, and rewrites texts written for the shipped hosts to the hosts in use.
 * All reads and changes go through one lazily created State under its mutex. valueForKeyPath
 * consults the overrides newest first, then reloads the document when ApplicationEnvironment's
 * generation has moved, then walks the key path. The typed getters convert what valueForKeyPath
 * returns. withConfiguredHosts compares the shipped file's hosts, cached on their own generation,
 * against stringForKeyPath for each key.
 */
#include "Configuration.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "ApplicationEnvironment.h"
#include "AtomicFile.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Runtime/JSON.h"

namespace {

struct State {
    std::mutex mutex;
    // The ApplicationEnvironment generation the document was last loaded for. A load records it
    // even when it fails, so a broken file is not read again until the environment changes or
    // reload() is called.
    uint64_t generation = 0;
    Value document;
    // Key paths with their replacement values in the order they were set. Duplicates are kept, and
    // the last one wins because lookups scan backwards.
    std::vector<std::pair<std::string, Value>> overrides;
};

State& state() {
    static State s;
    return s;
}

// The caller holds s.mutex. The document is emptied before reading, so any failure (a read that
// fails, bad JSON, a non-object) leaves every key absent rather than keeping the previous values.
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

// Errors are only printed: readers then see an empty document and fall back to their defaults.
void ensureLoaded(State& s) {
    if (s.generation == ApplicationEnvironment::generation()) return;
    Status st = loadLocked(s);
    if (!st) std::fprintf(stderr, "Configuration: %s\n", st.error()->localizedDescription().c_str());
}

// Walks one dictionary level per dot-separated step: "hosts.gateway" reads root["hosts"], then its
// "gateway". A step taken from a non-dictionary yields nil, and an empty path yields the root
// itself.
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

// As a URL in a query has it.
std::string encodedInQuery(const std::string& text) {
    return NSString::stringByAddingPercentEscapes(text, NSUTF8StringEncoding, NSString::kURLReservedCharacters);
}

// Where an origin may end: a path, a query, a fragment, the end of a string or of a query value.
bool endsAnOrigin(const std::string& text, size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    return c == '/' || c == '?' || c == '#' || c == '"' || c == '%' || c == '&' || c == '\'' || c == ' ' || c == '\n';
}

// The shipped file's "hosts" object, read again when the places change.
Value shippedHosts() {
    static std::mutex mutex;
    // All ones, so the first call always reads, whatever the environment's generation is.
    static uint64_t generation = ~uint64_t(0);
    static Value hosts;
    std::lock_guard lock(mutex);
    if (generation != ApplicationEnvironment::generation()) {
        generation = ApplicationEnvironment::generation();
        // Cleared first so that an unreadable or non-object shipped file leaves nil, which makes
        // withConfiguredHosts return texts untouched.
        hosts = Value();
        auto data = AtomicFile::read(ApplicationEnvironment::resourcesDirectory() + "/Configuration.json", size_t(16) << 20);
        if (data)
            if (auto parsed = JSON::parse(*data); parsed && parsed->isDictionary()) hosts = (*parsed)["hosts"];
    }
    return hosts;
}

}  // namespace

std::string Configuration::withConfiguredHosts(std::string text) {
    const Value shipped = shippedHosts();
    if (!shipped.isDictionary()) return text;
    // (written for the shipped hosts, written for the hosts in use)
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& key : shipped.dictionaryPtr()->allKeys()) {
        const std::string from = shipped[key].asString().value_or("");
        // This goes through the overrides and the file in use. A key the file in use lacks yields
        // "", which has no scheme and is skipped below.
        std::string to = stringForKeyPath("hosts." + key);
        while (!to.empty() && to.back() == '/') to.pop_back();
        const size_t fromScheme = from.find("://"), toScheme = to.find("://");
        if (fromScheme == std::string::npos || toScheme == std::string::npos || to == from) continue;
        const std::string fromHost = from.substr(fromScheme + 3), toHost = to.substr(toScheme + 3);
        // Only origins move: a base with a path says more than where the server is.
        if (fromHost.empty() || toHost.empty() || fromHost.find('/') != std::string::npos ||
            toHost.find('/') != std::string::npos)
            continue;
        // Two shipped keys naming the same origin produce one set of moves, and the first key read
        // wins.
        if (std::any_of(moves.begin(), moves.end(), [&](const auto& move) { return move.first == from; })) continue;
        moves.emplace_back(from, to);
        moves.emplace_back(encodedInQuery(from), encodedInQuery(to));
        moves.emplace_back(encodedInQuery(encodedInQuery(from)), encodedInQuery(encodedInQuery(to)));
        moves.emplace_back("tablepage://" + fromHost, "tablepage://" + toHost);
    }
    if (moves.empty()) return text;
    std::string out;
    out.reserve(text.size());
    // Scans left to right. At each position the first move whose source matches and ends at a
    // boundary is written and skipped over, so replaced text is never scanned again; any other
    // character is copied one by one.
    for (size_t at = 0; at < text.size();) {
        bool moved = false;
        for (const auto& [from, to] : moves)
            if (text.compare(at, from.size(), from) == 0 && endsAnOrigin(text, at + from.size())) {
                out += to;
                at += from.size();
                moved = true;
                break;
            }
        if (!moved) out += text[at++];
    }
    return out;
}

// Overrides match the exact key path string, so an override of "hosts" does not change what
// "hosts.gateway" reads. An overridden key returns without loading the file.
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
    // Only numbers and strings convert; nil, dictionaries and other kinds give the fallback.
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
    // Loads even when the generation has not moved, so a file edited in place is picked up.
    return loadLocked(s);
}

void Configuration::setOverride(std::string_view keyPath, Value value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Appended, not replaced: the reverse scan in valueForKeyPath makes the newest setting for a
    // key path win.
    s.overrides.emplace_back(std::string(keyPath), std::move(value));
}

void Configuration::clearOverrides() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.overrides.clear();
}
