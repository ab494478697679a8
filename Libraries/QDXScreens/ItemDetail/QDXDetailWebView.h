// The web view of the detail tab: its own scroll view carries a header (the detail
// table) above the page, so summary, rows and description scroll as one surface.
//
//   web->setHeaderView(table);         // at the top; the content is at least its height
//   web->loadHTMLString(html);         // page laid out below the header, loaded YES
//   web->cleanup();                    // the empty page, loaded NO
//
// The drawn page (engineView) and its box (webBroserView) lie right below the header after
// layoutDetailView; the box is as high as the page reports (documentSize). Data detection
// and inline media are off.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIWebView.h"

class QDXDetailWebView : public UIWebView {
    QD_CLASS(QDXDetailWebView, UIWebView)
public:
    QDXDetailWebView() : QDXDetailWebView(CGRectZero) {}
    // initWithFrame:
    explicit QDXDetailWebView(const CGRect& frame);

    const std::shared_ptr<UIView>& headerView() const { return detailHeaderView_; }
    // Nil or the current header changes nothing; a new one replaces the old at the top of
    // the scroll view, and the content grows to its height when lower.
    void setHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIScrollView>& enclosingScrollView() const { return scrollView(); }
    // The page's box inside the scroll view.
    const std::shared_ptr<UIView>& webBroserView() const { return webBroserView_; }
    bool loaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }

    // The header at the top, the page right below it, the content as high as both.
    void layoutDetailView();
    void loadHTMLString(const std::string& html);
    // Stops loading and shows the empty page; loaded NO. The platform keeps no response
    // cache behind the web view, so nothing else is emptied (the table framework's URL
    // cache holds other screens' documents and pictures and is left alone).
    void cleanup();

private:
    void placePage(double top);

    std::shared_ptr<UIView> detailHeaderView_;
    std::shared_ptr<UIView> webBroserView_;
    bool loaded_ = false;
};
