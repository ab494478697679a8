/*
 * Shows one engine page inside a view: the constructor makes a WPE WebKit view on the shared
 * engine with a shared-memory export backend, each frame the engine draws is copied into the
 * layer's contents, and engine signals become client calls posted to the main loop. Navigation
 * decisions are held by reference and answered on a later main-loop step, after the client agrees
 * and cookies are synchronised. The flags failed_ and processEnded_ make sure a load is reported
 * once: as finished, failed or ended with its process. Touches become scrolls or clicks, typed
 * text becomes script commands, and most calls that hand work to the engine end with schedule() so
 * the main run loop iterates it.
 */
#include "Platform/UIKit/UIWebEngineView.h"

#include <wayland-server.h>
#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>

#include <cmath>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWebEngine.h"

QD_IMPLEMENT_CLASS(UIWebEngineView)

namespace {

// A touch that moves less than this (points) is a click.
constexpr double kWebEngineClickSlop = 8;
// Error codes given to the client, chosen from engine errors in webEngineLoadFailed; only
// kWebEngineErrorFrameLoadInterrupted goes with "WebKitErrorDomain", the rest with
// "NSURLErrorDomain". kWebEngineKeyReturn is the keysym pressed for each line break in insertText.
constexpr int64_t kWebEngineErrorCancelled = -999;
constexpr int64_t kWebEngineErrorTimedOut = -1001;
constexpr int64_t kWebEngineErrorUnsupportedURL = -1002;
constexpr int64_t kWebEngineErrorCannotConnectToHost = -1004;
constexpr int64_t kWebEngineErrorCertificateUntrusted = -1202;
constexpr int64_t kWebEngineErrorFrameLoadInterrupted = 102;
constexpr uint32_t kWebEngineKeyReturn = 0xff0d;

// Milliseconds of GLib's monotonic clock, cut to the 32 bits the input events take, so it wraps
// after about 49.7 days; it runs in real time whatever the tests' virtual clock does.
uint32_t webEngineTime() { return uint32_t(g_get_monotonic_time() / 1000); }

// Called by the backend when the engine exports a frame in shared memory; the pixels are read only
// between begin and end access, and engineFrameShown then returns the buffer, even when
// engineFrame dropped the frame, so the engine never waits on an unreturned buffer. XRGB8888
// counts as opaque, any other format keeps its alpha.
void webEngineExportShm(void* data, wpe_fdo_shm_exported_buffer* buffer) {
    auto* view = static_cast<UIWebEngineView*>(data);
    wl_shm_buffer* shm = wpe_fdo_shm_exported_buffer_get_shm_buffer(buffer);
    wl_shm_buffer_begin_access(shm);
    view->engineFrame(wl_shm_buffer_get_width(shm), wl_shm_buffer_get_height(shm), wl_shm_buffer_get_stride(shm),
                      wl_shm_buffer_get_format(shm) == WL_SHM_FORMAT_XRGB8888,
                      static_cast<const uint8_t*>(wl_shm_buffer_get_data(shm)));
    wl_shm_buffer_end_access(shm);
    view->engineFrameShown(buffer);
}

// Only the shared-memory export slot is set, so this backend hands frames over in no other form.
const wpe_view_backend_exportable_fdo_client kWebEngineExportClient = {nullptr, nullptr, webEngineExportShm, nullptr,
                                                                      nullptr};

// Returning TRUE stops further handlers and default handling; the decision is answered by
// engineDecidePolicy, at once or from a posted step.
gboolean webEngineDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                               gpointer data) {
    static_cast<UIWebEngineView*>(data)->engineDecidePolicy(decision, int(type));
    return TRUE;
}

void webEngineLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    static_cast<UIWebEngineView*>(data)->engineLoadChanged(int(event));
}

// Engine errors become client codes: cancelled stays cancelled, an unknown protocol or an address
// the engine cannot show becomes an unsupported address, any other policy error an interrupted
// frame load, an I/O time-out a time-out, and everything else a failed connection; a refused
// connection, for instance, reaches the client as -1004 in "NSURLErrorDomain".
gboolean webEngineLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    int64_t code = kWebEngineErrorCannotConnectToHost;
    std::string domain = "NSURLErrorDomain";
    if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
        code = kWebEngineErrorCancelled;
    else if (error->domain == WEBKIT_NETWORK_ERROR && error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL)
        code = kWebEngineErrorUnsupportedURL;
    else if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI)
        code = kWebEngineErrorUnsupportedURL;  // a scheme the engine does not load
    else if (error->domain == WEBKIT_POLICY_ERROR) {
        domain = "WebKitErrorDomain";
        code = kWebEngineErrorFrameLoadInterrupted;
    } else if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_TIMED_OUT)
        code = kWebEngineErrorTimedOut;
    static_cast<UIWebEngineView*>(data)->engineLoadFailed(domain, int(code), error->message ? error->message : "",
                                                          uri ? uri : "");
    return TRUE;
}

void webEngineProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    static_cast<UIWebEngineView*>(data)->engineProcessTerminated();
}

// Any certificate problem, whatever its flags, reaches the client as an untrusted certificate;
// returning TRUE stops further handlers.
gboolean webEngineLoadFailedWithTLSErrors(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags,
                                          gpointer data) {
    static_cast<UIWebEngineView*>(data)->engineLoadFailed(
        "NSURLErrorDomain", int(kWebEngineErrorCertificateUntrusted), "the server's certificate is not trusted",
        uri ? uri : "");
    return TRUE;
}

}  // namespace

// Sizes are rounded and kept at least 1 so the backend never gets a zero size: a frame 0.4 points
// wide gives width 1.
UIWebEngineView::UIWebEngineView(const CGRect& frame) : UIView(frame) {
    UIWebEngine& engine = UIWebEngine::shared();
    width_ = std::max(1, int(std::lround(frame.size.width)));
    height_ = std::max(1, int(std::lround(frame.size.height)));
    // The view itself is the client data, so webEngineExportShm receives it; the exportable is
    // destroyed by the destroy callback given to the web view backend below, when that backend is
    // freed.
    exportable_ = wpe_view_backend_exportable_fdo_create(&kWebEngineExportClient, this, uint32_t(width_), uint32_t(height_));
    wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(exportable_);
    WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
        backend, [](gpointer data) { wpe_view_backend_exportable_fdo_destroy(static_cast<wpe_view_backend_exportable_fdo*>(data)); },
        exportable_);
    // Every view shares the engine's context, settings and user scripts, and is related to the
    // never-shown page so that all views run in one web process.
    webView_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context", engine.context(),
                                            "settings", engine.settings(), "user-content-manager",
                                            engine.userContent(), "related-view", engine.relatedView(), nullptr));
    // Marked visible, focused and in a window so that the engine draws frames and takes input for
    // it.
    wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_visible | wpe_view_activity_state_focused |
                                                     wpe_view_activity_state_in_window);
    // Handlers get the raw view pointer; the destructor disconnects every handler with this data
    // before the view goes.
    g_signal_connect(webView_, "decide-policy", G_CALLBACK(webEngineDecidePolicy), this);
    g_signal_connect(webView_, "load-changed", G_CALLBACK(webEngineLoadChanged), this);
    g_signal_connect(webView_, "load-failed", G_CALLBACK(webEngineLoadFailed), this);
    g_signal_connect(webView_, "load-failed-with-tls-errors", G_CALLBACK(webEngineLoadFailedWithTLSErrors), this);
    g_signal_connect(webView_, "web-process-terminated", G_CALLBACK(webEngineProcessTerminated), this);
    engine.schedule();
}

// Handlers are disconnected before the page is closed and released, so no signal raised while
// closing reaches a view being destroyed.
UIWebEngineView::~UIWebEngineView() {
    *alive_ = false;
    if (webView_) {
        g_signal_handlers_disconnect_by_data(webView_, this);
        webkit_web_view_try_close(webView_);
        g_object_unref(webView_);
    }
    // isStarted keeps a destructor from starting the engine just to schedule it.
    if (UIWebEngine::isStarted()) UIWebEngine::shared().schedule();
}

// ---------------------------------------------------------------- loading

void UIWebEngineView::loadURL(const std::string& url, const std::map<std::string, std::string>& headers) {
    // Clearing the flags lets this load's failure or finish be reported even after the last page
    // failed or lost its process; clearing givenLocalBase_ means a local address passes only after
    // loadHTML.
    failed_ = false;
    processEnded_ = false;
    givenLocalBase_.clear();
    // Given headers replace any the request already has under the same name.
    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* h = webkit_uri_request_get_http_headers(request))
        for (auto& [name, value] : headers) soup_message_headers_replace(h, name.c_str(), value.c_str());
    webkit_web_view_load_request(webView_, request);
    g_object_unref(request);
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::loadHTML(const std::string& html, const std::string& baseURL) {
    failed_ = false;
    processEnded_ = false;
    // The application's own page may sit at a local address (its bundle's resources); only
    // that one navigation is let through, never one the page starts.
    givenLocalBase_ = g_ascii_strncasecmp(baseURL.c_str(), "file:", 5) == 0 ? baseURL : std::string();
    // An empty base address is passed as null rather than as an empty string.
    webkit_web_view_load_html(webView_, html.c_str(), baseURL.empty() ? nullptr : baseURL.c_str());
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::reload() {
    failed_ = false;
    processEnded_ = false;
    webkit_web_view_reload(webView_);
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::stopLoading() {
    webkit_web_view_stop_loading(webView_);
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::goBack() {
    failed_ = false;
    processEnded_ = false;
    webkit_web_view_go_back(webView_);
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::goForward() {
    failed_ = false;
    processEnded_ = false;
    webkit_web_view_go_forward(webView_);
    UIWebEngine::shared().schedule();
}

bool UIWebEngineView::canGoBack() const { return webkit_web_view_can_go_back(webView_); }
bool UIWebEngineView::canGoForward() const { return webkit_web_view_can_go_forward(webView_); }
bool UIWebEngineView::isLoading() const { return webkit_web_view_is_loading(webView_); }

std::string UIWebEngineView::currentURL() const {
    const gchar* uri = webkit_web_view_get_uri(webView_);
    return uri ? uri : "";
}

std::string UIWebEngineView::title() const {
    const gchar* t = webkit_web_view_get_title(webView_);
    return t ? t : "";
}

// The answer is shared between this frame and the engine's callback through a heap-held pointer
// the callback always deletes, so a script answering after the time limit writes into a
// still-living Answer instead of this frame. Undefined, null, a script error or a time-out all
// give an empty string; a script "1+1" gives "2".
std::string UIWebEngineView::runScript(const std::string& script) {
    struct Answer {
        bool done = false;
        std::string text;
    };
    auto answer = std::make_shared<Answer>();
    auto* holder = new std::shared_ptr<Answer>(answer);
    webkit_web_view_run_javascript(
        webView_, script.c_str(), nullptr,
        [](GObject* object, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::shared_ptr<Answer>> held(static_cast<std::shared_ptr<Answer>*>(data));
            GError* error = nullptr;
            WebKitJavascriptResult* js = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(object), result, &error);
            Answer& a = **held;
            if (js) {
                JSCValue* value = webkit_javascript_result_get_js_value(js);
                if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
                    gchar* text = jsc_value_to_string(value);
                    if (text) a.text = text;
                    g_free(text);
                }
                webkit_javascript_result_unref(js);
            }
            if (error) g_error_free(error);
            a.done = true;
        },
        holder);
    // Runs the engine on this thread, up to kSynchronousTimeLimit real seconds, with nothing else
    // of the application running meanwhile.
    UIWebEngine::shared().iterateUntil([&] { return answer->done; });
    return answer->done ? answer->text : std::string();
}

// ---------------------------------------------------------------- engine callbacks

void UIWebEngineView::engineFrame(int width, int height, int stride, bool opaque, const uint8_t* pixels) {
    // Rows are copied into a tightly packed buffer because the stride may exceed width times four
    // bytes: for width 3 and stride 16, each row reads 12 of its 16 bytes. Opaque frames get the
    // top byte set to 0xff; frames of zero or unacceptable size are dropped and not counted.
    if (width > 0 && height > 0 && CGImage::sizeIsAcceptable(width, height)) {
        std::vector<uint32_t> words(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * size_t(stride));
            uint32_t* out = words.data() + size_t(y) * size_t(width);
            if (opaque)
                for (int x = 0; x < width; ++x) out[x] = row[x] | 0xff000000u;
            else std::copy(row, row + width, out);
        }
        layer()->setContents(CGImage::create(width, height, std::move(words), opaque));
        // frames_ counts the frames shown; engineLoadChanged records it at commit so later frames
        // can be told apart from earlier pages'.
        ++frames_;
    }
}

// Returning the buffer and reporting the frame complete, in this order, is what lets the engine
// draw the next frame.
void UIWebEngineView::engineFrameShown(wpe_fdo_shm_exported_buffer* buffer) {
    // The frame is shown: the engine may draw the next one.
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(exportable_, buffer);
    wpe_view_backend_exportable_fdo_dispatch_frame_complete(exportable_);
}

// Response decisions are answered at once; navigation decisions for local files are refused at
// once, and all others wait for a posted step that asks the client.
void UIWebEngineView::engineDecidePolicy(void* opaqueDecision, int decisionType) {
    auto* decision = WEBKIT_POLICY_DECISION(opaqueDecision);
    if (decisionType == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        // Only what the engine can show is shown; nothing is downloaded.
        if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
            webkit_policy_decision_use(decision);
        else webkit_policy_decision_ignore(decision);
        return;
    }
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    UIWebEngineViewClient::Navigation navigation;
    const gchar* uri = webkit_uri_request_get_uri(request);
    navigation.url = uri ? uri : "";
    const gchar* method = webkit_uri_request_get_http_method(request);
    navigation.method = method ? method : "GET";
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
        soup_message_headers_foreach(
            headers,
            [](const char* name, const char* value, gpointer data) {
                (*static_cast<std::map<std::string, std::string>*>(data))[name] = value;
            },
            &navigation.headers);
    navigation.type = int(webkit_navigation_action_get_navigation_type(action));
    navigation.redirect = webkit_navigation_action_is_redirect(action);
    const bool newWindow = decisionType == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    // Pages never open local files: only the HTML the application gave at its local base address shows.
    if (g_ascii_strncasecmp(navigation.url.c_str(), "file:", 5) == 0) {
        const bool given = !givenLocalBase_.empty() && navigation.url == givenLocalBase_ && !newWindow &&
                           navigation.type == WEBKIT_NAVIGATION_TYPE_OTHER;
        givenLocalBase_.clear();
        if (!given) {
            webkit_policy_decision_ignore(decision);
            return;
        }
    }
    // The reference keeps the decision alive until the posted step answers it and drops it; if the
    // view is gone by then, the weak pointer fails and the navigation is refused.
    g_object_ref(decision);
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAPostToMainLoop([weak, decision, navigation, newWindow] {
        auto self = std::static_pointer_cast<UIWebEngineView>(weak.lock());
        // A view without a client allows every navigation that got this far.
        bool allowed = self && (!self->client_ || self->client_->webEngineViewShouldNavigate(navigation));
        if (allowed) {
            // The page goes with the application's cookies of the moment.
            UIWebEngine::shared().noteAddress(navigation.url);
            UIWebEngine::shared().synchronizeCookies();
        }
        // A page opened for a new window is shown here instead.
        if (allowed && !newWindow) webkit_policy_decision_use(decision);
        else webkit_policy_decision_ignore(decision);
        g_object_unref(decision);
        // For a new window the engine's navigation is refused first, then the same address is
        // loaded in this view.
        if (allowed && newWindow && self) self->loadURL(navigation.url);
        UIWebEngine::shared().schedule();
    });
}

// A load that failed is not reported as finished: failed_ is set by engineLoadFailed and
// engineProcessTerminated, and cleared only when the next load starts.
void UIWebEngineView::engineLoadChanged(int event) {
    std::weak_ptr<NSObject> weak = weak_from_this();
    // A committed load records the frame count, so frames counted later belong to the new page.
    if (event == WEBKIT_LOAD_COMMITTED) framesAtCommit_ = frames_;
    if (event == WEBKIT_LOAD_STARTED) {
        failed_ = false;
        processEnded_ = false;
        CAPostToMainLoop([weak] {
            auto self = std::static_pointer_cast<UIWebEngineView>(weak.lock());
            if (self && self->client_) self->client_->webEngineViewDidStartLoad();
        });
    } else if (event == WEBKIT_LOAD_FINISHED && !failed_) {
        CAPostToMainLoop([weak] {
            auto self = std::static_pointer_cast<UIWebEngineView>(weak.lock());
            if (!self) return;
            // What the page set is the application's before it hears of the page.
            UIWebEngine::shared().noteAddress(self->currentURL());
            UIWebEngine::shared().synchronizeCookies();
            if (self->client_) self->client_->webEngineViewDidFinishLoad();
        });
    }
}

// failed_ is set here so that the finish event of the same load is not reported as a success.
void UIWebEngineView::engineLoadFailed(const std::string& domain, int code, const std::string& message,
                                       const std::string& uri) {
    // The end of a page whose process ended has been told already.
    if (processEnded_) return;
    failed_ = true;
    auto error = NSError::make(domain, code, message);
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAPostToMainLoop([weak, error] {
        auto self = std::static_pointer_cast<UIWebEngineView>(weak.lock());
        if (self && self->client_) self->client_->webEngineViewDidFailLoad(error);
    });
}

void UIWebEngineView::engineProcessTerminated() {
    // The page is gone with its process, and the engine reports no end of a load that was
    // running: the client hears of a failure as of a lost connection. The next load starts
    // a new process.
    failed_ = true;
    // processEnded_ keeps a later failure of the same load from being reported a second time; the
    // next load or reload clears it.
    processEnded_ = true;
    auto error = NSError::make("NSURLErrorDomain", int(kWebEngineErrorCannotConnectToHost), "the page's web process ended");
    std::weak_ptr<NSObject> weak = weak_from_this();
    CAPostToMainLoop([weak, error] {
        auto self = std::static_pointer_cast<UIWebEngineView>(weak.lock());
        if (self && self->client_) self->client_->webEngineViewProcessDidTerminate(error);
    });
}

void UIWebEngineView::terminateWebProcess() {
    webkit_web_view_terminate_web_process(webView_);
    UIWebEngine::shared().schedule();
}

// ---------------------------------------------------------------- size and input

void UIWebEngineView::layoutSubviews() {
    UIView::layoutSubviews();
    resizeEngine();
}

// Bounds are rounded with a minimum of 1, and an unchanged size sends nothing: bounds of 320.4 by
// 0.2 give 320 by 1.
void UIWebEngineView::resizeEngine() {
    const int width = std::max(1, int(std::lround(bounds().size.width)));
    const int height = std::max(1, int(std::lround(bounds().size.height)));
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    wpe_view_backend_dispatch_set_size(wpe_view_backend_exportable_fdo_get_view_backend(exportable_), uint32_t(width),
                                       uint32_t(height));
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::pointer(int type, const CGPoint& point, uint32_t button, uint32_t state) {
    wpe_input_pointer_event event{};
    event.type = wpe_input_pointer_event_type(type);
    event.time = webEngineTime();
    event.x = int(std::lround(point.x));
    event.y = int(std::lround(point.y));
    event.button = button;
    event.state = state;
    // While a button is down, the button-1 modifier goes with the event as well.
    event.modifiers = state ? wpe_input_pointer_modifier_button1 : 0;
    wpe_view_backend_dispatch_pointer_event(wpe_view_backend_exportable_fdo_get_view_backend(exportable_), &event);
    UIWebEngine::shared().schedule();
}

// The engine is resized first so the page's coordinates match the view's. The editable probe runs
// synchronously before the pointer events, because after the click the element under the point may
// have changed.
void UIWebEngineView::click(const CGPoint& point) {
    resizeEngine();
    // Whether the finger lands on a field of the page decides whether the keyboard shows.
    const std::string at = "document.elementFromPoint(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
    const std::string editable = runScript(
        "(function(){var e=" + at + ";if(!e)return '';if(e.isContentEditable||e.tagName=='TEXTAREA')return '1';"
        "if(e.tagName!='INPUT')return '';var t=(e.type||'text').toLowerCase();"
        "return ['text','password','email','number','search','tel','url'].indexOf(t)>=0?'1':'';})()");
    pointer(wpe_input_pointer_event_type_motion, point, 0, 0);
    pointer(wpe_input_pointer_event_type_button, point, 1, 1);
    pointer(wpe_input_pointer_event_type_button, point, 1, 0);
    if (editable == "1") {
        // Keys typed at once go to the field: the click has given it the focus first.
        const std::string focused = "document.activeElement===" + at + "?'1':''";
        // Waits up to 2 real seconds for the field to take focus; each check itself runs the
        // engine until its script answers, or up to its own time limit.
        UIWebEngine::shared().iterateUntil([&] { return runScript(focused) == "1"; }, 2);
        becomeFirstResponder();
    }
    else if (isFirstResponder()) resignFirstResponder();
}

// Sends one smooth two-axis motion with the deltas as given, at the rounded point.
void UIWebEngineView::scrollBy(const CGPoint& at, double dx, double dy) {
    wpe_input_axis_2d_event event{};
    event.base.type = wpe_input_axis_event_type(wpe_input_axis_event_type_mask_2d | wpe_input_axis_event_type_motion_smooth);
    event.base.time = webEngineTime();
    event.base.x = int(std::lround(at.x));
    event.base.y = int(std::lround(at.y));
    event.x_axis = dx;
    event.y_axis = dy;
    wpe_view_backend_dispatch_axis_event(wpe_view_backend_exportable_fdo_get_view_backend(exportable_), &event.base);
    UIWebEngine::shared().schedule();
}

void UIWebEngineView::pressKey(uint32_t keysym, uint32_t hardwareCode) {
    wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(exportable_);
    // The same event is sent pressed and then released, with no modifiers, so each call is one
    // whole key press.
    wpe_input_keyboard_event event{webEngineTime(), keysym, hardwareCode, true, 0};
    wpe_view_backend_dispatch_keyboard_event(backend, &event);
    event.pressed = false;
    wpe_view_backend_dispatch_keyboard_event(backend, &event);
    UIWebEngine::shared().schedule();
}

// Only the first touch is followed; a new touch starts as a possible click.
void UIWebEngineView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    touchStart_ = touchLast_ = touches.front()->locationInView(this);
    dragging_ = false;
}

void UIWebEngineView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    const CGPoint point = touches.front()->locationInView(this);
    // The slop is measured from where the touch began: a move of 5 by 5 points (about 7.07) stays
    // a click, 6 by 6 (about 8.49) starts a drag, which lasts until the touch ends.
    if (!dragging_ && std::hypot(point.x - touchStart_.x, point.y - touchStart_.y) > kWebEngineClickSlop) dragging_ = true;
    // The page follows the finger: moving it up scrolls further down.
    if (dragging_) scrollBy(point, point.x - touchLast_.x, point.y - touchLast_.y);
    touchLast_ = point;
}

void UIWebEngineView::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (touches.empty()) return;
    const CGPoint point = touches.front()->locationInView(this);
    // A touch that never became a drag clicks where it ended.
    if (!dragging_) click(point);
    dragging_ = false;
}

// A cancelled touch neither clicks nor keeps dragging.
void UIWebEngineView::touchesCancelled(const UITouchSet&, UIEvent*) { dragging_ = false; }

// The change goes through the shared keyboard; the callback that makes the view first responder
// calls UIView's version, not this override, so it does not call back into the keyboard.
bool UIWebEngineView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    return UIKeyboard::sharedKeyboard()->beginEditing(
        this, {[] { return true; }, [this] { return UIView::becomeFirstResponder(); }, [] {}, [] {}});
}

bool UIWebEngineView::resignFirstResponder() {
    // A view that is not first responder resigns without involving the keyboard.
    if (!isFirstResponder()) return UIView::resignFirstResponder();
    return UIKeyboard::sharedKeyboard()->endEditing(
        this, {[] { return true; }, [this] { return UIView::resignFirstResponder(); }, [] {}, [] {}});
}

// Text is split at line breaks: "ab\ncd" inserts "ab", presses Return, inserts "cd"; "\n" alone
// only presses Return; empty text does nothing. JSON::write turns each part into a quoted string
// literal for the script.
void UIWebEngineView::insertText(const std::string& text) {
    // Text goes to the focused field at once, in order with everything the page is asked
    // (key presses travel on a queue of their own); the return key is pressed.
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        const std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!part.empty()) runScript("document.execCommand('insertText',false," + JSON::write(Value(part)) + ")");
        if (end == std::string::npos) break;
        pressKey(kWebEngineKeyReturn);
        start = end + 1;
    }
}

// Runs synchronously, like insertText, so a deletion is done before the next text is inserted.
void UIWebEngineView::deleteBackward() { runScript("document.execCommand('delete',false)"); }
