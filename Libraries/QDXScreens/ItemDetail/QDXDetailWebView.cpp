/*
 * Makes a web view whose own scroll view carries a header view above the rendered page and a
 * non-interactive box sized to that page. Both setHeaderView and layoutDetailView push the drawn
 * page down by the header's height through placePage; layoutDetailView also sets the content to
 * the header's height plus the document's height. loadHTMLString lays out before loading and sets
 * loaded_. cleanup loads the empty string through loadHTMLString and only then clears loaded_.
 */
#include "QDXDetailWebView.h"

#include <algorithm>

#include "Platform/UIKit/UIWebEngineView.h"

QD_REGISTER_CLASS(QDXDetailWebView, b) {
    b.selector("layoutDetailView", &QDXDetailWebView::layoutDetailView);
    b.selector("cleanup", &QDXDetailWebView::cleanup);
}

QDXDetailWebView::QDXDetailWebView(const CGRect& frame) : UIWebView(frame) {
    setDataDetectorTypes(0);
    setAllowsInlineMediaPlayback(false);
    // The box starts at full width with zero height; layoutDetailView later gives it the page's
    // height. With interaction turned off, touches pass through to the page.
    webBroserView_ = std::make_shared<UIView>(CGRectMake(0, 0, frame.size.width, 0));
    webBroserView_->setUserInteractionEnabled(false);
    scrollView()->addSubview(webBroserView_);
}

void QDXDetailWebView::setHeaderView(std::shared_ptr<UIView> view) {
    if (!view || view == detailHeaderView_) return;
    if (detailHeaderView_) detailHeaderView_->removeFromSuperview();
    detailHeaderView_ = std::move(view);
    const auto& scroll = scrollView();
    const double height = detailHeaderView_->frame().size.height;
    detailHeaderView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
    scroll->addSubview(detailHeaderView_);
    // The header spans the scroll view's width, and its flexible-width mask keeps it that way on
    // resize.
    detailHeaderView_->setFrame(CGRectMake(0, 0, scroll->frame().size.width, height));
    placePage(height);
    const CGSize content = scroll->contentSize();
    // The content only ever grows here; layoutDetailView sets the exact size.
    if (content.height < height) scroll->setContentSize(CGSizeMake(content.width, height));
}

void QDXDetailWebView::layoutDetailView() {
    const auto& scroll = scrollView();
    const double width = scroll->frame().size.width;
    const double headerHeight = detailHeaderView_ ? detailHeaderView_->frame().size.height : 0;
    if (detailHeaderView_) detailHeaderView_->setFrame(CGRectMake(0, 0, width, headerHeight));
    // A negative document height is clamped to zero.
    const double pageHeight = std::max(0.0, documentSize().height);
    webBroserView_->setFrame(CGRectMake(0, headerHeight, width, pageHeight));
    placePage(headerHeight);
    scroll->setContentSize(CGSizeMake(width, headerHeight + pageHeight));
}

void QDXDetailWebView::placePage(double top) {
    // Only the origin changes; the engine view keeps its own size.
    const CGRect page = engineView()->frame();
    engineView()->setFrame(CGRectMake(0, top, page.size.width, page.size.height));
}

void QDXDetailWebView::loadHTMLString(const std::string& html) {
    // Laid out before loading, so the page is placed under the header from the start.
    layoutDetailView();
    loadHTMLStringBaseURL(html, "");
    loaded_ = true;
}

void QDXDetailWebView::cleanup() {
    stopLoading();
    loadHTMLString("");
    // Must follow loadHTMLString, which sets loaded_ to true.
    loaded_ = false;
}
