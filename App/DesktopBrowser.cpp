/*
 * Decides which addresses go to the desktop's browser and builds the argument vector for them. It
 * starts the program with posix_spawnp, which searches PATH and passes the address as a separate
 * argument. open then waits for the child on a detached thread so that the finished child is
 * reaped.
 */
#include "App/DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <thread>

extern char** environ;

namespace {

bool desktopBrowserTakes(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    // Only a full web address: "http://host..." or "https://host...".
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

}  // namespace

std::vector<std::string> DesktopBrowser::commandFor(const std::string& url, const std::string& program) {
    if (!desktopBrowserTakes(url) || program.empty()) return {};
    return {program, url};
}

pid_t DesktopBrowser::spawn(const std::string& url, const std::string& program) {
    auto command = commandFor(url, program);
    if (command.empty()) return -1;
    std::vector<char*> argv;
    for (auto& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // argv points into the strings held by command, which stay alive until this call returns.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

void DesktopBrowser::open(const std::string& url) {
    const pid_t pid = spawn(url);
    if (pid <= 0) return;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
