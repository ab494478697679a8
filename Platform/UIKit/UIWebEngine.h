// The web engine of the process: one WPE WebKit web context shared by every engine-drawn
// web view, started on first use on the main thread (the engine's web and network
// processes start then, once per process).
//
// The engine's GLib main context is served by the main run loop: the main thread owns it
// for the whole process, a watcher thread only waits on its file descriptors and
// time-out (real time) and posts one step to the main run loop when something is
// ready; the step runs one GLib iteration without waiting. So no second UI thread runs
// and the virtual clock of tests keeps driving the application's own timers while the
// engine keeps real time.
//
// The engine's data (cookies, local storage, caches) lives under the home directory
// ("Library/WebKit", "Library/Caches/WebKit", private to the user); certificates are
// verified (a page with a TLS error fails to load); pages cannot read local files.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitUserContentManager WebKitUserContentManager;
typedef struct _WebKitWebView WebKitWebView;

class UIWebEngine {
public:
    // Script and synchronous waits give up after this long (real seconds).
    static constexpr double kSynchronousTimeLimit = 10;

    // The process's engine, started on first use (main thread only).
    static UIWebEngine& shared();
    // True once shared() has started it.
    static bool isStarted();

    WebKitWebContext* context() const { return context_; }
    // The settings every view shares (scripts on, no local file access).
    WebKitSettings* settings() const { return settings_; }
    // What every page gets beside its own scripts: "document.width" and
    // "document.height" (the document's scrolled size), which pages and the application
    // still ask for.
    WebKitUserContentManager* userContent() const { return userContent_; }
    // A page never shown that every view is made related to, so that all pages share one web
    // process (started with the first view) instead of starting one each.
    WebKitWebView* relatedView();

    // One cookie jar with the application's HTTP client (NSHTTPCookieStorage): what the
    // pages changed (set, changed or deleted, at the addresses pages were loaded from)
    // goes into the shared store, then what the application changed replaces the
    // engine's cookies. Runs before every navigation is allowed and after every load;
    // noteAddress records an address pages come from.
    void synchronizeCookies();
    void noteAddress(const std::string& url);

    // Sends the pages' requests for named hosts through the HTTP proxy at the address (tests:
    // a loopback server that plays those hosts, as HTTPEngine::mapHostToLoopback does for the
    // application's own requests); loopback addresses go straight. Empty: no proxy again.
    void setNamedHostProxy(const std::string& proxyURL);

    // Makes the main run loop look at the engine soon (after a call into the engine
    // that may have added work).
    void schedule();
    // Iterates the engine's main context on the calling (main) thread until the
    // condition holds or the real-time limit passes; nothing else of the application
    // runs meanwhile. Answers whether the condition holds.
    bool iterateUntil(const std::function<bool()>& condition, double seconds = kSynchronousTimeLimit);

    UIWebEngine(const UIWebEngine&) = delete;
    UIWebEngine& operator=(const UIWebEngine&) = delete;
    ~UIWebEngine();

    bool cookieSyncPosted_ = false;

private:
    UIWebEngine();
    void step();
    void watch();
    bool waitFor(const std::function<bool()>& condition);

    // What both jars held after the last synchronisation: name, domain and path to the
    // rest of the cookie.
    std::map<std::string, std::string> cookieSnapshot_;
    std::set<std::string> addresses_;

    WebKitWebContext* context_ = nullptr;
    WebKitSettings* settings_ = nullptr;
    WebKitUserContentManager* userContent_ = nullptr;
    WebKitWebView* relatedView_ = nullptr;

    struct WatchedDescriptor {
        int fd;
        short events;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<WatchedDescriptor> watched_;
    int watchTimeoutMs_ = -1;
    uint64_t generation_ = 0;
    bool stepPosted_ = false;
    bool stopping_ = false;
    int wakeFd_ = -1;
    std::thread watcher_;
};
