/*
 * Runs the one web engine the application shares. It sets up the engine's context, settings and
 * injected page scripts, then drives GLib's default main context from the application's main run
 * loop. A watcher thread polls the descriptors and time-out that the last step published; once one
 * is ready, it posts the next step. step runs one prepare-query-check-dispatch round and publishes
 * a fresh set, and a generation counter plus an eventfd tell the watcher its set has changed.
 * stepPosted_ under mutex_ keeps at most one step queued, and cookies are merged both ways with
 * the application's storage against a snapshot of the previous merge.
 */
#include "Platform/UIKit/UIWebEngine.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/Storage/NSPathUtilities.h"

namespace {

// The watcher looks again at least this often even when the engine asks for nothing.
constexpr int kWebEngineLongestWatchMs = 1000;
// Set once the constructor has started the watcher; atomic so isStarted can be read from any
// thread without constructing the engine through shared().
std::atomic<bool> webEngineStarted{false};

// Creates the directory under the home directory, dropping any error, and narrows only its last
// component to owner-only access; the path is returned whether or not it exists.
std::string webEnginePrivateDirectory(const std::string& relative) {
    std::filesystem::path path = std::filesystem::path(NSHomeDirectory()) / relative;
    std::error_code error;
    std::filesystem::create_directories(path, error);
    ::chmod(path.c_str(), 0700);
    return path.string();
}

// The cookie's identity (name, domain, path) and the rest of it.
std::string webEngineCookieKey(const NSHTTPCookie& c) { return c.name + '\n' + c.domain + '\n' + c.path; }
// Value first, ending at the first newline, then the expiry or "-" and the flags: a secure session
// cookie sid=42 gives "42\n-s", which synchronizeCookies compares to spot changes.
std::string webEngineCookieRest(const NSHTTPCookie& c) {
    return c.value + '\n' + (c.expiresDate ? std::to_string(int64_t(c.expiresDate->timeIntervalSince1970)) : "-") +
           (c.secure ? "s" : "") + (c.httpOnly ? "h" : "");
}

// Copies a libsoup cookie into the application's form: a missing path becomes "/", and a cookie
// without expiry stays a session cookie with no expiresDate.
std::shared_ptr<NSHTTPCookie> webEngineCookieFromSoup(SoupCookie* soup) {
    auto c = std::make_shared<NSHTTPCookie>();
    c->name = soup_cookie_get_name(soup);
    c->value = soup_cookie_get_value(soup);
    c->domain = soup_cookie_get_domain(soup);
    c->path = soup_cookie_get_path(soup) ? soup_cookie_get_path(soup) : "/";
    if (GDateTime* expires = soup_cookie_get_expires(soup)) c->expiresDate = Date{double(g_date_time_to_unix(expires))};
    c->secure = soup_cookie_get_secure(soup);
    c->httpOnly = soup_cookie_get_http_only(soup);
    return c;
}

// The reverse copy; a max age of -1 makes a session cookie unless an expiry is then set. The
// caller frees the result with soup_cookie_free.
SoupCookie* webEngineSoupCookie(const NSHTTPCookie& c) {
    SoupCookie* soup = soup_cookie_new(c.name.c_str(), c.value.c_str(), c.domain.c_str(), c.path.c_str(), -1);
    if (c.expiresDate) {
        // Whole seconds, the same precision the rest string records, so a cookie that goes round
        // trip compares equal.
        GDateTime* expires = g_date_time_new_from_unix_utc(gint64(c.expiresDate->timeIntervalSince1970));
        soup_cookie_set_expires(soup, expires);
        g_date_time_unref(expires);
    }
    soup_cookie_set_secure(soup, c.secure);
    soup_cookie_set_http_only(soup, c.httpOnly);
    return soup;
}

}  // namespace

// Built on first call and kept until static destruction; calling this constructs the engine, which
// isStarted avoids.
UIWebEngine& UIWebEngine::shared() {
    static UIWebEngine engine;
    return engine;
}

bool UIWebEngine::isStarted() { return webEngineStarted.load(); }

UIWebEngine::UIWebEngine() {
    // The fdo backend with shared-memory export is set up before any view backend is made, as
    // relatedView does.
    wpe_loader_init("libWPEBackend-fdo-1.0.so.1");
    wpe_fdo_initialize_shm();

    // The main thread owns the default context from now on: threads that add work to
    // it wake its poll, which the watcher waits on.
    g_main_context_acquire(g_main_context_default());

    // Owner-only directories for stored site data and for the cache.
    const std::string data = webEnginePrivateDirectory("Library/WebKit");
    const std::string cache = webEnginePrivateDirectory("Library/Caches/WebKit");
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr);
    // A page with a certificate error fails to load instead of going on.
    webkit_website_data_manager_set_tls_errors_policy(manager, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    // Pages go straight to their servers, as the application's own requests do.
    webkit_website_data_manager_set_network_proxy_settings(manager, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    context_ = webkit_web_context_new_with_website_data_manager(manager);
    // The context holds its own reference to the manager, so this one is released.
    g_object_unref(manager);
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
    // Every cookie is accepted here; synchronizeCookies carries them over to the application's
    // storage.
    webkit_cookie_manager_set_accept_policy(webkit_web_context_get_cookie_manager(context_),
                                            WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS);

    settings_ = webkit_settings_new();
    webkit_settings_set_enable_javascript(settings_, TRUE);
    // Local files may not read other files or other origins, and scripts cannot open windows on
    // their own.
    webkit_settings_set_allow_file_access_from_file_urls(settings_, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings_, FALSE);
    webkit_settings_set_enable_developer_extras(settings_, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings_, FALSE);

    // Both scripts below are injected into every frame at document start, before the page's own
    // scripts run.
    userContent_ = webkit_user_content_manager_new();
    WebKitUserScript* sizes = webkit_user_script_new(
        // The content's size, not the viewport's: what overflows the viewport, else the
        // root element's own box.
        "if(!('height' in document)){Object.defineProperty(Document.prototype,'height',{configurable:true,"
        "get:function(){var e=this.documentElement;if(!e)return 0;"
        "return e.scrollHeight>window.innerHeight?e.scrollHeight:Math.ceil(e.getBoundingClientRect().height);}});"
        "Object.defineProperty(Document.prototype,'width',{configurable:true,"
        "get:function(){var e=this.documentElement;if(!e)return 0;"
        "return e.scrollWidth>window.innerWidth?e.scrollWidth:Math.ceil(e.getBoundingClientRect().width);}});}",
        WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(userContent_, sizes);
    webkit_user_script_unref(sizes);
    // The engine's navigation request carries no body: the page keeps the form-encoded
    // fields of the POST form it submits last (with the submitter's own pair), for the web
    // view to read while it decides on that navigation (UIWebView::kPostedFormScript). Read
    // when the submit event has gone through the page's own handlers, and on a scripted
    // submit(), which sends no event.
    WebKitUserScript* forms = webkit_user_script_new(
        "(function(){if(window.__qdPostedFormWatch)return;window.__qdPostedFormWatch=1;"
        "function note(f,s){if(!f||!f.tagName||f.tagName!='FORM'||(f.method||'').toLowerCase()!='post')return;"
        "var d=new FormData(f);if(s&&s.name)d.append(s.name,s.value||'');var p=[];"
        "d.forEach(function(v,k){if(typeof v=='string')p.push(encodeURIComponent(k)+'='+encodeURIComponent(v));});"
        "window.__qdPostedForm={action:f.action,body:p.join('&')};}"
        "window.addEventListener('submit',function(e){note(e.target,e.submitter);},true);"
        "window.addEventListener('submit',function(e){if(!e.defaultPrevented)note(e.target,e.submitter);},false);"
        "var submit=HTMLFormElement.prototype.submit;"
        "HTMLFormElement.prototype.submit=function(){note(this,null);return submit.apply(this,arguments);};})();",
        WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(userContent_, forms);
    webkit_user_script_unref(forms);

    // Cookies a page's script or a later request sets come over to the application too.
    g_signal_connect(webkit_web_context_get_cookie_manager(context_), "changed",
                     G_CALLBACK(+[](WebKitCookieManager*, gpointer data) {
                         auto* engine = static_cast<UIWebEngine*>(data);
                         // However many changes arrive before the posted task runs, one
                         // synchronisation follows; the flag is cleared before synchronising, so
                         // changes made during it post another.
                         if (engine->cookieSyncPosted_) return;
                         engine->cookieSyncPosted_ = true;
                         NSRunLoop::mainRunLoop()->post([engine] {
                             engine->cookieSyncPosted_ = false;
                             engine->synchronizeCookies();
                         });
                     }),
                     this);

    // Non-blocking counter the watcher adds to each poll, so step and the destructor can break it
    // out of a wait on a stale set.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The watcher starts first and waits until the step below publishes a set.
    watcher_ = std::thread([this] { watch(); });
    webEngineStarted = true;
    // The first step primes the main context and hands the watcher its first descriptors.
    schedule();
}

UIWebEngine::~UIWebEngine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stops schedule from queuing more; notify_all reaches a watcher waiting on the condition
        // variable, the eventfd write one that is inside poll.
        stopping_ = true;
    }
    changed_.notify_all();
    uint64_t one = 1;
    if (wakeFd_ >= 0) (void)::write(wakeFd_, &one, sizeof one);
    if (watcher_.joinable()) watcher_.join();
    // Closed only after the join, since the watcher polls it until then.
    if (wakeFd_ >= 0) ::close(wakeFd_);
    // The context and settings stay with the engine's processes until the process ends.
}

// Queues one step on the main run loop unless one is queued already or the engine is stopping;
// used after work done outside the watcher's cycle.
void UIWebEngine::schedule() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stepPosted_ || stopping_) return;
        stepPosted_ = true;
    }
    NSRunLoop::mainRunLoop()->post([this] { step(); });
}

// One manual round of the GLib main context on the main thread; the watcher has already waited, so
// the poll here only reads readiness without blocking.
void UIWebEngine::step() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Cleared first, so work dispatched below can queue the next step.
        stepPosted_ = false;
    }
    GMainContext* context = g_main_context_default();
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    // Starts with room for 16; query answers how many it needs, so a context with 20 descriptors
    // grows the buffer to 20 and queries again, then the buffer is cut to the real count.
    std::vector<GPollFD> fds(16);
    gint timeout = -1;
    gint count;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size()))) > gint(fds.size()))
        fds.resize(size_t(count));
    fds.resize(size_t(count));
    // GPollFD and pollfd differ in layout, so descriptors are copied across and results copied
    // back.
    std::vector<pollfd> ready(fds.size());
    for (size_t i = 0; i < fds.size(); ++i) ready[i] = {fds[i].fd, short(fds[i].events), 0};
    if (!ready.empty()) ::poll(ready.data(), ready.size(), 0);
    for (size_t i = 0; i < fds.size(); ++i) fds[i].revents = gushort(ready[i].revents);
    // check and query take the priority that prepare returned.
    const bool dispatched = g_main_context_check(context, priority, fds.data(), gint(fds.size()));
    if (dispatched) g_main_context_dispatch(context);

    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Publishes the set for the watcher; a timeout of -1 (no timer due) is clamped there to
        // kWebEngineLongestWatchMs.
        watched_.clear();
        for (auto& fd : fds) watched_.push_back({fd.fd, short(fd.events)});
        // What was dispatched may have added work the query did not see: look again at once.
        watchTimeoutMs_ = dispatched ? 0 : timeout;
        // A new generation tells the watcher its set is stale.
        ++generation_;
    }
    // The eventfd breaks a watcher out of poll on the old set; notify_all reaches one waiting on
    // the condition variable.
    uint64_t one = 1;
    (void)::write(wakeFd_, &one, sizeof one);
    changed_.notify_all();
}

// Runs on the watcher thread and never calls into GLib; it only turns readiness of the published
// set into a posted step.
void UIWebEngine::watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t seen = 0;
    changed_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    while (!stopping_) {
        seen = generation_;
        std::vector<pollfd> fds;
        for (auto& w : watched_) fds.push_back({w.fd, w.events, 0});
        int timeout = watchTimeoutMs_;
        // A timeout of 0 returns at once with n == 0 and so posts a step straight away.
        if (timeout < 0 || timeout > kWebEngineLongestWatchMs) timeout = kWebEngineLongestWatchMs;
        lock.unlock();
        // The eventfd goes last, so the loop below looks at the engine's descriptors only.
        fds.push_back({wakeFd_, POLLIN, 0});
        const int n = ::poll(fds.data(), fds.size(), timeout);
        bool engineReady = n == 0;  // the engine's time-out passed
        for (size_t i = 0; i + 1 < fds.size(); ++i)
            if (fds[i].revents) engineReady = true;
        // Drains the counter so the next poll does not wake at once on it.
        if (fds.back().revents & POLLIN) {
            uint64_t value;
            (void)::read(wakeFd_, &value, sizeof value);
        }
        lock.lock();
        if (stopping_) break;
        // A newer set arrived meanwhile: watch that one instead.
        if (generation_ != seen) continue;
        // Only our own wake-up, left from an earlier set: watch this one again.
        if (!engineReady && n > 0) continue;
        // Reached when the engine's time-out passed, one of its descriptors is ready, or poll
        // failed (n < 0); a step already queued by schedule is not queued twice.
        if (!stepPosted_) {
            stepPosted_ = true;
            lock.unlock();
            NSRunLoop::mainRunLoop()->post([this] { step(); });
            lock.lock();
        }
        // Sleeps until the posted step publishes its new set, which the next round then watches.
        changed_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    }
}

// Runs the main context directly and blocking until the condition holds or the limit passes. The
// timeout source wakes a blocked iteration at the limit: 2.5 seconds gives a 2500 ms source and a
// deadline 2,500,000 microseconds ahead. The answer is the condition checked once more.
bool UIWebEngine::iterateUntil(const std::function<bool()>& condition, double seconds) {
    GMainContext* context = g_main_context_default();
    const gint64 deadline = g_get_monotonic_time() + gint64(seconds * 1e6);
    bool expired = false;
    GSource* limit = g_timeout_source_new(guint(seconds * 1000));
    g_source_set_callback(
        limit,
        [](gpointer data) -> gboolean {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &expired, nullptr);
    g_source_attach(limit, context);
    while (!condition() && !expired && g_get_monotonic_time() < deadline) g_main_context_iteration(context, TRUE);
    // Removed before returning because its callback writes to expired in this stack frame.
    g_source_destroy(limit);
    g_source_unref(limit);
    // The iterations here bypass step, so the watcher's set may be stale; a fresh step republishes
    // it.
    schedule();
    return condition();
}

WebKitWebView* UIWebEngine::relatedView() {
    // Made once per engine: a 1×1 off-screen view with the engine's context, settings and scripts.
    if (!relatedView_) {
        static const wpe_view_backend_exportable_fdo_client kRelatedClient = {
            nullptr, nullptr,
            [](void* data, wpe_fdo_shm_exported_buffer* buffer) {
                // Each shared-memory frame is released and reported complete at once, so the
                // engine keeps rendering with nothing displaying it.
                auto* exportable = static_cast<wpe_view_backend_exportable_fdo*>(*static_cast<void**>(data));
                wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(exportable, buffer);
                wpe_view_backend_exportable_fdo_dispatch_frame_complete(exportable);
            },
            nullptr, nullptr};
        // The client data must exist before the exportable does, so a static slot is passed and
        // filled with the exportable right after creation; the callback reads it from there.
        static void* exportableSlot = nullptr;
        auto* exportable = wpe_view_backend_exportable_fdo_create(&kRelatedClient, &exportableSlot, 1, 1);
        exportableSlot = exportable;
        WebKitWebViewBackend* backend =
            webkit_web_view_backend_new(wpe_view_backend_exportable_fdo_get_view_backend(exportable), nullptr, nullptr);
        relatedView_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", backend, "web-context", context_,
                                                    "settings", settings_, "user-content-manager", userContent_, nullptr));
    }
    return relatedView_;
}

bool UIWebEngine::waitFor(const std::function<bool()>& condition) {
    // The blocking wait behind the synchronous calls, bounded by kSynchronousTimeLimit.
    return iterateUntil(condition, kSynchronousTimeLimit);
}

void UIWebEngine::noteAddress(const std::string& url) {
    auto parsed = NSURL::URLWithString(url);
    if (!parsed || parsed->host().empty()) return;
    std::string scheme = parsed->scheme();
    for (auto& ch : scheme) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    if (scheme != "http" && scheme != "https") return;
    std::string path = parsed->percentEncodedPath().empty() ? "/" : parsed->percentEncodedPath();
    addresses_.insert(scheme + "://" + parsed->host() + (parsed->port() ? ":" + std::to_string(*parsed->port()) : "") + path);
}

// A three-way merge of the engine's jar and the application's storage, with cookieSnapshot_ (key
// to rest after the last merge) as the common base; the result is written to both sides and
// becomes the new snapshot.
void UIWebEngine::synchronizeCookies() {
    auto store = NSHTTPCookieStorage::sharedHTTPCookieStorage();
    WebKitCookieManager* manager = webkit_web_context_get_cookie_manager(context_);

    // The pages' side: the engine's cookies for every address pages came from.
    struct Fetch {
        int pending = 0;
        std::map<std::string, std::shared_ptr<NSHTTPCookie>> cookies;
    };
    // Each callback owns a heap copy of this pointer, so the results outlive a waitFor that gives
    // up first; a cookie returned for two addresses is kept once by key.
    auto fetch = std::make_shared<Fetch>();
    for (const auto& address : addresses_) {
        ++fetch->pending;
        webkit_cookie_manager_get_cookies(
            manager, address.c_str(), nullptr,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                std::unique_ptr<std::shared_ptr<Fetch>> held(static_cast<std::shared_ptr<Fetch>*>(data));
                GList* list = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(object), result, nullptr);
                for (GList* l = list; l; l = l->next) {
                    auto c = webEngineCookieFromSoup(static_cast<SoupCookie*>(l->data));
                    (*held)->cookies[webEngineCookieKey(*c)] = c;
                }
                g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
                --(*held)->pending;
            },
            new std::shared_ptr<Fetch>(fetch));
    }
    waitFor([&] { return fetch->pending == 0; });

    std::map<std::string, std::shared_ptr<NSHTTPCookie>> application;
    for (auto& c : store->cookies()) application[webEngineCookieKey(*c)] = c;
    // What a page set or changed since the last synchronisation wins.
    for (auto& [key, cookie] : fetch->cookies) {
        // New in the engine, or its rest differs from the snapshot: the page's version replaces
        // the application's.
        auto before = cookieSnapshot_.find(key);
        if (before == cookieSnapshot_.end() || before->second != webEngineCookieRest(*cookie)) {
            store->setCookie(cookie);
            application[key] = cookie;
        }
    }
    // What a page deleted (it was seen at one of these addresses and is gone there), unless
    // the application changed it meanwhile.
    for (auto& [key, rest] : cookieSnapshot_) {
        // Missing from the fetch; deleted from the store only if the application still holds it
        // unchanged and it would be sent to a noted address, since one for other addresses was
        // simply not asked for.
        if (fetch->cookies.count(key)) continue;
        auto mine = application.find(key);
        if (mine == application.end() || webEngineCookieRest(*mine->second) != rest) continue;
        bool seenHere = false;
        for (const auto& address : addresses_) {
            auto url = NSURL::URLWithString(address);
            if (url && mine->second->matches(url->host(), url->percentEncodedPath().empty() ? "/" : url->percentEncodedPath(),
                                             url->scheme() == "https"))
                seenHere = true;
        }
        if (!seenHere) continue;
        store->deleteCookie(mine->second);
        application.erase(mine);
    }

    // The application's side: what it set, changed or deleted is changed in the engine, cookie by cookie.
    std::map<std::string, std::string> now;
    for (auto& [key, cookie] : application) now[key] = webEngineCookieRest(*cookie);
    // The engine's side as best known: the snapshot overlaid with what was fetched.
    std::map<std::string, std::string> engineRest = cookieSnapshot_;
    for (auto& [key, cookie] : fetch->cookies) engineRest[key] = webEngineCookieRest(*cookie);
    // Counts outstanding adds and deletes; each callback holds the counter through its own heap
    // pointer, as in the fetch.
    auto pending = std::make_shared<int>(0);
    auto done = [](GObject*, GAsyncResult*, gpointer data) {
        std::unique_ptr<std::shared_ptr<int>> held(static_cast<std::shared_ptr<int>*>(data));
        --**held;
    };
    for (auto& [key, rest] : engineRest) {
        if (now.count(key)) continue;
        // Gone from the application's jar: gone from the engine's.
        auto gone = std::make_shared<NSHTTPCookie>();
        // Rebuilds identity from the key: "sid\n.a.test\n/" gives name sid, domain .a.test, path
        // /.
        const size_t a = key.find('\n'), b = key.find('\n', a + 1);
        gone->name = key.substr(0, a);
        gone->domain = key.substr(a + 1, b - a - 1);
        gone->path = key.substr(b + 1);
        gone->value = rest.substr(0, rest.find('\n'));  // the engine matches the value too
        SoupCookie* soup = webEngineSoupCookie(*gone);
        ++*pending;
        webkit_cookie_manager_delete_cookie(manager, soup, nullptr, done, new std::shared_ptr<int>(pending));
        soup_cookie_free(soup);
    }
    for (auto& [key, cookie] : application) {
        auto engine = engineRest.find(key);
        // Only cookies the engine lacks, or holds with a different rest, are written to it.
        if (engine != engineRest.end() && engine->second == now[key]) continue;
        SoupCookie* soup = webEngineSoupCookie(*cookie);
        ++*pending;
        webkit_cookie_manager_add_cookie(manager, soup, nullptr, done, new std::shared_ptr<int>(pending));
        soup_cookie_free(soup);
    }
    waitFor([&] { return *pending == 0; });
    // Taken from the merged application side, which both jars now hold once the adds and deletes
    // have finished.
    cookieSnapshot_ = std::move(now);
}

// An empty URL restores direct connections; otherwise requests go through the proxy except to
// loopback hosts, and a step is queued so the main context takes up the change.
void UIWebEngine::setNamedHostProxy(const std::string& proxyURL) {
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(context_);
    if (proxyURL.empty()) {
        webkit_website_data_manager_set_network_proxy_settings(manager, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
    } else {
        const char* direct[] = {"127.0.0.1", "localhost", "::1", nullptr};
        WebKitNetworkProxySettings* settings = webkit_network_proxy_settings_new(proxyURL.c_str(), direct);
        webkit_website_data_manager_set_network_proxy_settings(manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, settings);
        webkit_network_proxy_settings_free(settings);
    }
    schedule();
}
