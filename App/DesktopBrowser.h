// The desktop's browser for addresses the application hands to the system: an "http" or
// "https" address, and only such an address, is given to `xdg-open` as its one argument,
// started directly (no shell reads the address). The window host installs it as the
// application's system URL opener while a window is open on a display; tests and headless
// runs keep only the record of UIApplication.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class DesktopBrowser {
public:
    static constexpr const char* kProgram = "xdg-open";

    // The program and its arguments that open the address; empty for any other kind of address.
    static std::vector<std::string> commandFor(const std::string& url, const std::string& program = kProgram);
    // Starts the command without waiting for it; the child's id, or -1 when nothing started.
    // The caller reaps the child.
    static pid_t spawn(const std::string& url, const std::string& program = kProgram);
    // Starts it and reaps it on a thread of its own once it ends.
    static void open(const std::string& url);
};
