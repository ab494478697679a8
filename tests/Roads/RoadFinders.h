// Finders the roads share beside the harness: the web page the user sees (the cashier's, say).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Runtime/JSON.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/UIWindow.h"

namespace road_test {

// Whether the JSON text of a call's "data" holds the pair "key":"value" (with whole false: a
// value that begins so).
inline bool callDataHas(const std::string& data, const std::string& key, const std::string& value, bool whole = true) {
    return data.find("\"" + key + "\":\"" + value + (whole ? "\"" : "")) != std::string::npos;
}

// The views of a kind shown under the view (neither hidden nor faded out), in order.
template <class Kind>
void shownViewsOf(const std::shared_ptr<UIView>& view, std::vector<std::shared_ptr<Kind>>& into) {
    if (!view || view->isHidden() || view->alpha() <= 0.01) return;
    if (auto found = std::dynamic_pointer_cast<Kind>(view)) into.push_back(found);
    for (const auto& sub : view->subviews()) shownViewsOf(sub, into);
}
template <class Kind>
std::vector<std::shared_ptr<Kind>> shownViewsOf(const std::shared_ptr<UIView>& view) {
    std::vector<std::shared_ptr<Kind>> found;
    shownViewsOf(view, found);
    return found;
}
// The same in every window shown.
template <class Kind>
std::vector<std::shared_ptr<Kind>> shownViewsOnScreen() {
    std::vector<std::shared_ptr<Kind>> found;
    for (const auto& window : UIApplication::sharedApplication()->windows())
        if (window && !window->isHidden()) shownViewsOf(std::static_pointer_cast<UIView>(window), found);
    return found;
}

// The first web view shown in the view or below it.
inline std::shared_ptr<UIWebView> webViewIn(const std::shared_ptr<UIView>& view) {
    if (view->isHidden()) return nullptr;
    if (auto web = std::dynamic_pointer_cast<UIWebView>(view)) return web;
    for (auto& sub : view->subviews())
        if (auto found = webViewIn(sub)) return found;
    return nullptr;
}

// The web page the user sees, frontmost window first.
inline std::shared_ptr<UIWebView> shownWebView() {
    auto windows = UIApplication::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto web = webViewIn(*it)) return web;
    return nullptr;
}

// Whether the page the user sees has loaded and holds the text (and the engine has drawn it).
inline bool webPageShows(const std::string& text) {
    auto web = shownWebView();
    return web && !web->isLoading() && web->pageHTML().find(text) != std::string::npos &&
           (!web->engineView() || web->engineView()->hasDrawnShownPage());
}

// The frontmost web view drawn by the web engine in the view or below it (later subviews first).
inline std::shared_ptr<UIWebView> frontEngineWebViewIn(const std::shared_ptr<UIView>& view) {
    if (view->isHidden()) return nullptr;
    const auto& subviews = view->subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto found = frontEngineWebViewIn(*it)) return found;
    if (auto web = std::dynamic_pointer_cast<UIWebView>(view); web && web->engineView()) return web;
    return nullptr;
}

// Where the shown page's element with the text is, in its window (a button's or field's value,
// placeholder or name, or an element's whole text); the page is scrolled to show it first. Only
// pages drawn by the web engine have elements to find.
inline std::optional<CGPoint> webPageElementInWindow(const std::string& text, std::shared_ptr<UIWebView>* in = nullptr) {
    std::shared_ptr<UIWebView> web;
    auto windows = UIApplication::sharedApplication()->windows();
    for (auto it = windows.rbegin(); it != windows.rend() && !web; ++it)
        if (*it) web = frontEngineWebViewIn(*it);
    if (!web) return std::nullopt;
    if (in) *in = web;
    const std::string found = web->stringByEvaluatingJavaScriptFromString(
        "(function(t){var all=document.querySelectorAll('input,button,a,textarea,select,label,[onclick],td,span,div,p');"
        "var hit=null;for(var i=0;i<all.length&&!hit;i++){var e=all[i];"
        "if(e.value===t||e.placeholder===t||e.name===t||(e.children.length==0&&(e.textContent||'').trim()===t))hit=e;}"
        "if(!hit)return '';hit.scrollIntoView({block:'center'});var r=hit.getBoundingClientRect();"
        "return (r.left+r.width/2)+','+(r.top+r.height/2);})(" +
        JSON::write(Value(text)) + ")");
    const size_t comma = found.find(',');
    if (comma == std::string::npos) return std::nullopt;
    CGPoint inPage = CGPointMake(std::atof(found.substr(0, comma).c_str()), std::atof(found.substr(comma + 1).c_str()));
    // The page is as tall as its document in the web view's scroll view: scrolled to show the element.
    const auto& scroll = web->scrollView();
    const CGPoint inScroll = web->engineView()->convertPointToView(inPage, scroll.get());
    const CGRect shown = scroll->bounds();
    if (inScroll.y < shown.origin.y || inScroll.y >= shown.origin.y + shown.size.height) {
        const double highest = std::max(0.0, scroll->contentSize().height - shown.size.height);
        const double top = -scroll->contentInset().top;
        scroll->setContentOffset({shown.origin.x, std::clamp(inScroll.y - shown.size.height / 2, top, highest)});
    }
    return web->engineView()->convertPointToView(inPage, nullptr);
}

// A wait condition: the shown engine page's state holds (the check, a script expression, answers
// "true") and the engine has drawn it, so that a picture taken then shows that state. Once the state
// holds, a point of a colour of its own is painted at the page's upper left corner; a frame that shows
// it was drawn after the state held. The point is then taken away again and the condition holds once
// a frame without it has come.
class WebPageStateDrawn {
public:
    explicit WebPageStateDrawn(std::string check) : check_(std::move(check)) {}
    bool operator()() {
        auto web = shownWebView();
        if (!web || !web->engineView() || web->isLoading()) return false;
        if (web.get() != marked_.lock().get()) phase_ = Phase::Checking;
        switch (phase_) {
        case Phase::Checking:
            if (web->stringByEvaluatingJavaScriptFromString(
                    "(function(){if(!(" + check_ +
                    "))return false;var d=document.createElement('div');d.id='qd-drawn-mark';d.style.cssText="
                    "'position:fixed;left:0;top:0;width:1px;height:1px;z-index:2147483647;background:#010203;"
                    "pointer-events:none';(document.body||document.documentElement).appendChild(d);return true;})()") !=
                "true")
                return false;
            marked_ = web;
            phase_ = Phase::Marked;
            return false;
        case Phase::Marked:
            if (!showsMark(*web)) return false;
            web->stringByEvaluatingJavaScriptFromString(
                "(function(){var d=document.getElementById('qd-drawn-mark');if(d)d.remove();})()");
            phase_ = Phase::Unmarked;
            return false;
        case Phase::Unmarked: return !showsMark(*web);
        }
        return false;
    }

private:
    enum class Phase { Checking, Marked, Unmarked };
    static bool showsMark(UIWebView& web) {
        const auto& contents = web.engineView()->layer()->contents();
        return contents && !contents->words().empty() && (contents->words()[0] & 0x00ffffffu) == 0x010203u;
    }
    std::string check_;
    std::weak_ptr<UIWebView> marked_;
    Phase phase_ = Phase::Checking;
};

// The cashier page as the user sees it once its fix script has run: the prepaid amount shown, drawn.
inline WebPageStateDrawn cashierAmountDrawn() {
    return WebPageStateDrawn(
        "(function(){var e=document.getElementById('J_prepaidAmount');"
        "return !!e&&getComputedStyle(e).display!='none';})()");
}

}  // namespace road_test
