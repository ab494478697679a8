// Deployment values (hosts, application keys, signing material, salts, pass
// phrases) and the device facts a machine pretends to have, read from one JSON
// file (ApplicationEnvironment::configurationFile()). The repository ships a
// file with invented defaults; a deployment supplies its own with --config.
//
// Values are addressed by dotted key paths ("hosts.gateway"). Code reads them
// from here and never spells them as literals. The file is read on first use
// and again after ApplicationEnvironment changes; its values are never logged.
#pragma once

#include <string>
#include <string_view>

#include "Platform/Runtime/NSError.h"
#include "Platform/Runtime/Value.h"

class Configuration {
public:
    // The value at a dotted key path; nil when any step is missing.
    static Value valueForKeyPath(std::string_view keyPath);
    static std::string stringForKeyPath(std::string_view keyPath, const std::string& fallback = "");
    static int64_t integerForKeyPath(std::string_view keyPath, int64_t fallback = 0);
    static double doubleForKeyPath(std::string_view keyPath, double fallback = 0);
    static bool boolForKeyPath(std::string_view keyPath, bool fallback = false);

    // Reads the file again; an error when it is missing or not a JSON object
    // (the values then read as absent).
    static Status reload();

    // Replaces one value for this process (tests fix device facts this way).
    // Overrides survive reloads until clearOverrides().
    static void setOverride(std::string_view keyPath, Value value);
    static void clearOverrides();
};
