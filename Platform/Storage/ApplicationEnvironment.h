// Where the application lives on this machine: its home directory (Documents,
// Library, Library/Caches, tmp), its read-only resources directory (the main
// bundle) and its configuration file.
//
// Each is chosen, in this order, by a command-line option (--home, --resources,
// --config, as "--home=DIR" or "--home DIR"), by an environment variable
// (QUENDA_HOME, QUENDA_RESOURCES, QUENDA_CONFIG), or by a default: the home is
// $XDG_DATA_HOME/quenda (else ~/.local/share/quenda), the resources are the
// "Resources" folder found next to the executable or in one of its parent
// folders, the configuration is Configuration.json in the resources.
//
// Caches built over these places (user defaults, keychain, bundle, settings)
// remember the generation they were built for and rebuild themselves when it
// changes, so switching the home (tests do) or calling resetCaches() (a
// simulated relaunch) makes the next access read the disk again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"

class ApplicationEnvironment {
public:
    // Applies the options found in argv (unknown arguments are left alone) and the
    // environment variables. Creates the home's standard folders.
    static Status configure(int argc, const char* const* argv);

    static std::string homeDirectory();
    static std::string resourcesDirectory();
    static std::string configurationFile();

    // Sets the home and creates Documents, Library, Library/Caches and tmp in it.
    static Status setHomeDirectory(const std::string& path);
    // An empty path puts the default back.
    static void setResourcesDirectory(const std::string& path);
    static void setConfigurationFile(const std::string& path);

    // The home set explicitly (nothing while the default applies), and a way to put
    // such a value back without creating anything (used by TemporaryHome).
    static std::optional<std::string> explicitHomeDirectory();
    // The configuration file named with --config or QUENDA_CONFIG (nothing while the
    // default applies).
    static std::optional<std::string> explicitConfigurationFile();
    static void restoreHomeDirectory(std::optional<std::string> home);

    // Drops every cache built over the places above (a simulated relaunch).
    static void resetCaches();
    // Increases whenever a place changes or resetCaches() runs.
    static uint64_t generation();

    // Creates Documents, Library, Library/Caches and tmp below the home.
    static Status createStandardFolders();
};
