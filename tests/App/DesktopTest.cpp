// The desktop behind the window: web addresses handed to the system go to the desktop's
// browser program as one argument, never through a shell, and only while a window is open
// on a display; the general pasteboard's text is then the desktop's clipboard.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "App/DesktopBrowser.h"
#include "App/WindowHost.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Storage/TemporaryHome.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

// Each case is checked two ways. commandFor gives exactly {"xdg-open", url} for an address that
// opens and an empty command for anything else. spawn, pointed at a program path that cannot
// exist, must not return a positive pid for any case, even one that opens. An upper-case scheme is
// still accepted. A bare scheme with nothing after "//", a scheme without "//", and any text led
// by a dash are all refused.
TEST(DesktopBrowser, OnlyWebAddressesMakeACommandAndTheAddressIsItsOneArgument) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {
        {"http://127.0.0.1:8080/member/reg.htm", true},
        {"HTTPS://example.com/a?b=1&c='$(touch x)';rm -rf ~", true},
        {"https://", false},
        {"http:relative", false},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-http://example.com/", false},
        {"--help", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto command = DesktopBrowser::commandFor(c.url);
        // The expected vector is wrapped in parentheses because the comma inside its braces would
        // otherwise split the macro's arguments.
        if (c.opens) EXPECT_EQ(command, (std::vector<std::string>{"xdg-open", c.url}));
        else EXPECT_TRUE(command.empty());
        EXPECT_EQ(DesktopBrowser::spawn(c.url, "/nonexistent/browser") > 0, false);
    }
}

// The address holds a semicolon, a $( ), backquotes and both quote marks, and each of them would
// create the trap file if a shell read the address. The test passes only if the program receives
// the address as exactly one argument, byte for byte, and the trap file never appears.
TEST(DesktopBrowser, TheProgramGetsTheAddressUntouchedWithoutAShell) {
    TemporaryHome home;
    const std::string script = home.path() + "/browser.sh", out = home.path() + "/arguments.txt",
                      trap = home.path() + "/pwned";
    {
        std::ofstream file(script);
        // The script quotes "$@" and the output path, so it neither splits nor expands anything
        // itself. Each argument it receives becomes one line of arguments.txt.
        file << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << "'\n";
    }
    // spawn runs the script directly, so it needs execute permission; without it spawn fails and
    // ASSERT_GT stops the test.
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const std::string url = "http://127.0.0.1/a?x=1;touch " + trap + "&y=$(touch " + trap + ")'\"`touch " + trap + "`";
    const pid_t pid = DesktopBrowser::spawn(url, script);
    ASSERT_GT(pid, 0);
    int status = 0;
    // The output file is written by the child, so it is read only after waitpid has collected the
    // child's exit.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(out);
    std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, url + "\n") << "one argument, as given";
    // stat fails, returning non-zero, when the trap file does not exist. That is the expected
    // outcome here.
    struct stat info {};
    EXPECT_NE(stat(trap.c_str(), &info), 0) << "nothing in the address ran";
}

// SDL's dummy video driver plays the display: its clipboard is SDL's own.
class DesktopWindow : public ::testing::Test {
protected:
    // The driver must be set to dummy before any WindowHost opens a window. The previous value is
    // kept so TearDown can put it back, or remove the variable if there was none.
    void SetUp() override {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if (driver) savedDriver_ = driver;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        URLOpener::clearOpenedURLs();
        // Only http, https and mailto count as openable in these tests. The recorded list starts
        // empty so each test sees only its own addresses.
        URLOpener::setOpenableSchemes(std::vector<std::string>{"http", "https", "mailto"});
    }
    void TearDown() override {
        if (savedDriver_) setenv("SDL_VIDEODRIVER", savedDriver_->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        // nullopt drops the scheme list set in SetUp, so later tests do not inherit it.
        URLOpener::setOpenableSchemes(std::nullopt);
        URLOpener::clearOpenedURLs();
    }
    std::optional<std::string> savedDriver_;
};

// The WindowHost lives only inside the braces. Its destruction at the closing brace must remove
// both the browser opener and the clipboard link, which the lines after the block check.
TEST_F(DesktopWindow, AnOpenWindowInstallsTheBrowserAndTheClipboardAndTakesThemAway) {
    EXPECT_FALSE(URLOpener::hasSystemOpener()) << "headless: addresses are only recorded";
    auto board = UIPasteboard::generalPasteboard();
    {
        WindowHost host;
        ASSERT_TRUE(host.open("Quenda"));
        EXPECT_TRUE(URLOpener::hasSystemOpener());

        board->setString(std::string("http://m.quenda.example/item.htm?id=7"));
        // SDL_GetClipboardText returns memory the caller owns, so it is released with SDL_free.
        char* desktop = SDL_GetClipboardText();
        EXPECT_STREQ(desktop, "http://m.quenda.example/item.htm?id=7") << "copied here, pasteable elsewhere";
        SDL_free(desktop);
        // Text set through SDL is picked up when the board is next read, and it counts as exactly
        // one change.
        const int64_t count = board->changeCount();
        SDL_SetClipboardText("复制自别处");
        EXPECT_EQ(board->string(), std::optional<std::string>("复制自别处")) << "copied elsewhere, read here";
        EXPECT_EQ(board->changeCount(), count + 1);
    }
    EXPECT_FALSE(URLOpener::hasSystemOpener()) << "the window closed";
    // With the window gone, the board keeps its text on its own again.
    board->setString(std::string("只在程序里"));
    EXPECT_EQ(board->string(), std::optional<std::string>("只在程序里"));
}

// Three paths are compared. openedURLs records the openable addresses opened through URLOpener,
// but not the one opened through UIApplication. Only http and https addresses reach the system
// opener; mailto returns true but is only recorded. tel is not openable, so it returns false and
// appears in neither list. The itms-apps address through UIApplication also appears in neither.
// Once the opener is set to nullptr, an http address is only recorded.
TEST_F(DesktopWindow, OnlyWebAddressesReachTheSystemOpener) {
    std::vector<std::string> handed;
    URLOpener::setSystemOpener([&](const std::string& url) { handed.push_back(url); });
    EXPECT_TRUE(URLOpener::openURL("https://127.0.0.1/reg.htm"));
    EXPECT_TRUE(URLOpener::openURL("mailto:a@b.example"));
    EXPECT_FALSE(URLOpener::openURL("tel:10086"));
    UIApplication::sharedApplication()->openURL("http://127.0.0.1/update");
    UIApplication::sharedApplication()->openURL("itms-apps://itunes.example/app/id1");
    URLOpener::setSystemOpener(nullptr);
    URLOpener::openURL("http://127.0.0.1/after");
    EXPECT_EQ(handed, (std::vector<std::string>{"https://127.0.0.1/reg.htm", "http://127.0.0.1/update"}));
    EXPECT_EQ(URLOpener::openedURLs(),
              (std::vector<std::string>{"https://127.0.0.1/reg.htm", "mailto:a@b.example", "http://127.0.0.1/after"}));
}

}  // namespace
