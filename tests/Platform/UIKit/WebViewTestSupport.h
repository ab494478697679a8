// What the web view tests share: a scripted site as the page loader and a delegate
// that records every question and report.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIWebView.h"

// A scripted site: answers by URL and records every request it is asked for.
class Site : public UIWebViewPageLoader {
public:
    std::map<std::string, UIWebViewResponse> pages;
    std::vector<UIWebViewRequest> asked;
    bool hold = false;  // keep answers back until release()
    std::vector<std::function<void()>> held;

    void page(const std::string& url, const std::string& html, int status = 200) {
        UIWebViewResponse r;
        r.statusCode = status;
        r.body.assign(html.begin(), html.end());
        pages[url] = r;
    }
    void redirect(const std::string& url, const std::string& location) {
        UIWebViewResponse r;
        r.statusCode = 302;
        r.headers["Location"] = location;
        pages[url] = r;
    }
    void loadRequest(const UIWebViewRequest& request,
                     std::function<void(const Result<UIWebViewResponse>&)> done) override {
        asked.push_back(request);
        // The page is looked up when the answer runs, not when it is queued, so a page added while
        // answers are held is found on release; the captured this means the Site must outlive its
        // held answers.
        auto answer = [this, request, done] {
            auto it = pages.find(request.url);
            if (it == pages.end()) done(NSError::make("test", 404, "no such page"));
            else done(it->second);
        };
        if (hold) held.push_back(answer);
        else answer();
    }
    void release() {
        // Held answers are moved out before any runs, so a load started from inside an answer
        // while hold is still set queues for the next release().
        auto h = std::move(held);
        held.clear();
        for (auto& f : h) f();
    }
};

class Navigation : public NSObject, public UIWebViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<std::string> refusedSchemes{"script", "rlyoauth"};
    std::vector<std::string> offered;
    // Every offered URL is recorded before the scheme check, so refused ones still appear in
    // offered and events, e.g. "should 0 script:x".
    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView*, const UIWebViewRequest& r,
                                                         UIWebViewNavigationType type) override {
        offered.push_back(r.url);
        events.push_back("should " + std::to_string(int(type)) + " " + r.url);
        for (auto& s : refusedSchemes)
            if (r.url.rfind(s + ":", 0) == 0) return false;
        return true;
    }
    void webViewDidStartLoad(UIWebView*) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView*) override { events.push_back("finish"); }
    void webViewDidFailLoadWithError(UIWebView*, const std::shared_ptr<NSError>& e) override {
        // A URL missing from a Site's pages records "fail 404".
        events.push_back("fail " + std::to_string(e->code()));
    }
};
