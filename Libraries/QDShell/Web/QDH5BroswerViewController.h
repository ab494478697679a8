// A web page of the site with back, forward and refresh buttons in the lower right
// corner, a loading label over the page while it loads, an optional font for the page
// (customFontEnabled) and a viewport as wide as the web view.
//
// Three links of the mobile site lead back into the app instead of loading: the portal
// link (hosts.mobileHomeBaseURL + "/?pds=goshopping") switches the main screen to
// module 0, the favourites link (hosts.mobileFavoritesBaseURL +
// "/favorite/h_5_proxy-mid_fav.htm?pds=gotofav") to module 3, and the back link
// (hosts.mobileBackLinkBaseURL + "/auction/aso/t_back.htm") runs goBackToQuenda, which
// opens the first address again (subclasses go back elsewhere). The main screen is
// reached through QDXVozContainerHelper by selector text ("gotoModulePageWithType:").
//
// After every load (a failed one too) the page is asked to take the web view's width
// as its viewport, and with customFontEnabled to show its body in the app's font; a
// rotation sets the viewport again.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDShell/Web/QDWebViewController.h"

class ActivityLabel;
class UIButton;

class QDH5BroswerViewController : public QDWebViewController {
    QD_CLASS(QDH5BroswerViewController, QDWebViewController)
public:
    static constexpr int64_t kRefreshButtonTag = 3;
    static constexpr const char* kPortalLinkKey = "hosts.mobileHomeBaseURL";
    static constexpr const char* kPortalLinkPath = "/?pds=goshopping";
    static constexpr const char* kFavoritesLinkKey = "hosts.mobileFavoritesBaseURL";
    static constexpr const char* kFavoritesLinkPath = "/favorite/h_5_proxy-mid_fav.htm?pds=gotofav";
    static constexpr const char* kBackLinkKey = "hosts.mobileBackLinkBaseURL";
    static constexpr const char* kBackLinkPath = "/auction/aso/t_back.htm";
    static constexpr int64_t kPortalModule = 0;
    static constexpr int64_t kFavoriteItemsModule = 3;
    // The page's viewport takes the web view's width ("%d" is the width cut to a whole number).
    static constexpr const char* kViewportScriptFormat =
        "document.querySelector('meta[name=viewport]').setAttribute('content', 'width=%d;', false); ";

    QDH5BroswerViewController() = default;
    // initWithURL: customFontEnabled NO.
    explicit QDH5BroswerViewController(std::shared_ptr<NSURL> url) : QDWebViewController(std::move(url)) {}
    static std::shared_ptr<QDH5BroswerViewController> initWithURL(const std::string& url);

    bool customFontEnabled() const { return customFontEnabled_; }
    void setCustomFontEnabled(bool enabled) { customFontEnabled_ = enabled; }
    const std::shared_ptr<UIButton>& backButton() const { return backButton_; }
    const std::shared_ptr<UIButton>& forwardButton() const { return forwardButton_; }
    const std::shared_ptr<UIButton>& refreshButton() const { return refreshButton_; }
    // The loading label while a page loads (made on the first load).
    const std::shared_ptr<ActivityLabel>& loadingActivityView() const { return loadingActivityView_; }

    // Opens the first address; QDXDetailH5BroswerViewController pops its step panel instead.
    virtual void goBackToQuenda();
    // Sets the page's viewport to the web view's width.
    void layoutSubviews();

    void _backAction(const std::shared_ptr<NSObject>& sender);
    void _forwardAction(const std::shared_ptr<NSObject>& sender);
    void _refreshAction(const std::shared_ptr<NSObject>& sender);
    // Stops loading, deletes every cookie and opens the first address (no button sends it).
    void _homeAction(const std::shared_ptr<NSObject>& sender);

    void loadView() override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;

    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView* webView) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;

    // The script that appends to the document a style element showing the body in the
    // app's main font ("BODY{font-family: FZLanTingHeiS-R-GB;}").
    static std::string bodyCSSScript();

protected:
    void _refreshButtons();
    void _showLoading(bool show);
    void _addBodyCSS();
    void _resetViewportContentWidth();

private:
    bool customFontEnabled_ = false;
    std::shared_ptr<ActivityLabel> loadingActivityView_;
    std::shared_ptr<UIButton> refreshButton_, forwardButton_, backButton_;
};
