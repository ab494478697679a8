// One page of the web engine (a WPE WebKitWebView over the fdo shared-memory backend),
// drawn as a view: each frame the engine hands over is copied into the layer's contents
// at the view's size (one pixel a point), and the page is resized with the view.
//
// Touches reach the page as the pointer: a touch that ends where it began (within a few
// points) is a click there; a drag scrolls the page by the finger's motion. While a
// field of the page has the focus the view is the first responder and a key input:
// typed text and the delete key go to the page as key presses.
//
// What the page does is told to the client on the main run loop, outside the engine's
// own dispatch: navigation questions (answered later, so the client may start other
// loads or run scripts while deciding), load starts, finishes and failures. When the
// page's web process ends the client is told so (the page is gone, a running load never
// ends otherwise); the next load starts a new process. Scripts run synchronously with a
// time limit (runScript).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/NSError.h"
#include "Platform/UIKit/UITextInputTraits.h"
#include "Platform/UIKit/UIView.h"

typedef struct _WebKitWebView WebKitWebView;
struct wpe_view_backend_exportable_fdo;
struct wpe_fdo_shm_exported_buffer;

// What the page asks and tells its owner.
class UIWebEngineViewClient {
public:
    virtual ~UIWebEngineViewClient() = default;
    struct Navigation {
        std::string url;
        std::string method;
        std::map<std::string, std::string> headers;
        int type = 5;  // the engine's navigation type: link, form, back/forward, reload, resubmit, other
        bool mainFrame = true;
        bool redirect = false;
    };
    virtual bool webEngineViewShouldNavigate(const Navigation& navigation) { return true; }
    virtual void webEngineViewDidStartLoad() {}
    virtual void webEngineViewDidFinishLoad() {}
    virtual void webEngineViewDidFailLoad(const std::shared_ptr<NSError>& error) {}
    // The page's web process ended (crashed, or never started): the page and any load are
    // gone. The error is a lost connection's.
    virtual void webEngineViewProcessDidTerminate(const std::shared_ptr<NSError>& error) {
        webEngineViewDidFailLoad(error);
    }
};

class UIWebEngineView : public UIView, public UIKeyInput {
    QD_CLASS(UIWebEngineView, UIView)
public:
    explicit UIWebEngineView(const CGRect& frame);
    ~UIWebEngineView() override;

    void setClient(UIWebEngineViewClient* client) { client_ = client; }

    void loadURL(const std::string& url, const std::map<std::string, std::string>& headers = {});
    void loadHTML(const std::string& html, const std::string& baseURL);
    void reload();
    void stopLoading();
    void goBack();
    void goForward();
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const;
    // The address shown (or being loaded), empty before any.
    std::string currentURL() const;
    std::string title() const;

    // Runs the script in the page and answers its value as text ("" for undefined, null,
    // an exception or when the time limit passed).
    std::string runScript(const std::string& script);

    // Frames drawn since the view was made.
    uint64_t frameCount() const { return frames_; }
    // Whether a frame came since the page being shown was committed (it shows the page).
    bool hasDrawnShownPage() const { return frames_ > framesAtCommit_; }

    // Input as the engine takes it (view coordinates, points).
    void click(const CGPoint& point);
    void scrollBy(const CGPoint& at, double dx, double dy);
    void pressKey(uint32_t keysym, uint32_t hardwareCode = 0);

    // UIView / UIResponder
    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    bool canBecomeFirstResponder() const override { return true; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // UIKeyInput
    bool hasText() const override { return true; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;

    // For the engine's callbacks.
    void engineFrame(int width, int height, int stride, bool opaque, const uint8_t* pixels);
    void engineFrameShown(wpe_fdo_shm_exported_buffer* buffer);
    void engineDecidePolicy(void* decision, int decisionType);
    void engineLoadChanged(int event);
    void engineLoadFailed(const std::string& domain, int code, const std::string& message, const std::string& uri);
    void engineProcessTerminated();

    // Tests: ends the page's web process as a crash would.
    void terminateWebProcess();

    // The engine's page takes the view's size now (layout does it too).
    void resizeEngine();

private:
    void pointer(int type, const CGPoint& point, uint32_t button, uint32_t state);
    void afterClick();

    UIWebEngineViewClient* client_ = nullptr;
    WebKitWebView* webView_ = nullptr;
    wpe_view_backend_exportable_fdo* exportable_ = nullptr;
    int width_ = 0, height_ = 0;
    uint64_t frames_ = 0, framesAtCommit_ = 0;
    bool failed_ = false;
    bool processEnded_ = false;  // the page's process ended: its end is told, the engine's own reports dropped
    // The local base address of the HTML the application gave, until its navigation is decided.
    std::string givenLocalBase_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    CGPoint touchStart_{0, 0}, touchLast_{0, 0};
    bool dragging_ = false;
};
