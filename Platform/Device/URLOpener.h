// Stand-in for handing URLs to other applications (the browser, the store,
// the phone): opened URLs are recorded, and "can open" answers from the set of
// schemes this machine pretends to handle ("system.openableURLSchemes"). An "http" or
// "https" address, and only such an address, also goes to the system opener when one is
// installed: the runner's window installs the desktop's browser while it is open, so tests
// and headless runs only record.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

class URLOpener {
public:
    // The URL's scheme, lower-cased; nothing when the text has none.
    static std::optional<std::string> schemeOf(const std::string& url);
    static bool canOpenURL(const std::string& url);
    // Records the URL; YES when it can be opened (only such URLs are recorded).
    static bool openURL(const std::string& url);

    static std::vector<std::string> openedURLs();
    static void clearOpenedURLs();
    // Replaces the configured schemes for this process (tests); nothing restores them.
    static void setOpenableSchemes(std::optional<std::vector<std::string>> schemes);

    // Installs the system opener of web addresses; nullptr removes it.
    using SystemOpener = std::function<void(const std::string& url)>;
    static void setSystemOpener(SystemOpener opener);
    static bool hasSystemOpener();
    // Hands a web address to the system opener, when one is installed; anything else is kept.
    static void handToSystem(const std::string& url);
};
