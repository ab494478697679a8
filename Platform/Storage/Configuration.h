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

    // A text written for the hosts of the shipped file (Configuration.json in the
    // resources: a built-in document of the resources) with each of its "hosts"
    // URLs that the file in use names otherwise put in its place: the origin
    // ("https://www.quenda.example") as written, percent-encoded in a query and
    // encoded twice (a query inside a query), and the host after "tablepage://".
    // The text as it was when the two files agree.
    static std::string withConfiguredHosts(std::string text);

    // Reads the file again; an error when it is missing or not a JSON object
    // (the values then read as absent).
    static Status reload();

    // Replaces one value for this process (tests fix device facts this way).
    // Overrides survive reloads until clearOverrides().
    static void setOverride(std::string_view keyPath, Value value);
    static void clearOverrides();
};
