// The payment service's web cashier in a page of its own: the pay page of one trade,
// the batch pay page of several, an address the server gave, or the page on which the
// buyer confirms receipt. Given only a trade, the page finds the address itself:
//
// - pay (action 1): the pay page of the trade's payment number;
// - confirm receipt (action 2): the gateway's "com.quenda.wireless.coinwell.getConfirmGoodsUrl"
//   for the trade id, followed by "&" and the client signature; when the gateway gives
//   none, the confirm-goods page of the payment number;
// - a trade whose payment number is unknown asks "quenda.trade.fullinfo.get" for it
//   once; a failure or a second answer without a number leaves the page empty.
//
// Only http and https addresses are loaded. Before every navigation and on every
// appearance all cookies of the shared web cookie store are deleted (so web pages
// elsewhere start without cookies afterwards). The first load, redirects, form posts and
// reloads of the same page are counted and allowed unless they go to one of the
// marketplace's lottery hosts (configuration "payment.lotteryHosts"); a link the user
// follows to another page after the first load is pushed as a new page (answer NO,
// needGotoNewWebView) — QDXTradeCoinwellWapController loads it in place instead.
//
// Load watch: the loading indicator shows while a page loads; a load that has not
// finished 30 s after it started (the run loop's clock) is stopped and, on screen, the
// alert "加载超时，请点击右上角的刷新按钮重新加载" and the refresh button show; the
// failure that stopping reports shows nothing more. A failure on screen shows the
// refresh button and "加载失败，请点击右上角的刷新按钮重新加载". A finished load takes the
// page's "document.title" as the screen's title and runs the resource script
// "coinwell_fix_prepaid.js". Refresh loads the first address again while only one load
// has been allowed, else reloads the current page.
//
// The page usually sits on a step navigation, which has no navigation bar: a failure or
// time-out therefore also shows, in the page itself, its message and the round refresh
// button at the top right (pageRefreshButton; below the main screen's notice strip where
// that lies over the page's corner), both hidden again when a load starts. The failure
// replaces the page: the web view is hidden until the next load starts, so nothing of the
// page before (a form that would send again) stays usable. A
// failure that came before the page was on screen (a marketplace that is down answers at
// once) alerts when the page appears. A trade whose payment number could not be asked
// for fails the same way; refresh asks again.
//
// A page is opened for the person with the session as it is when it opens: the address's
// "s_id" is the gateway session in use at each load of the first address (the address may
// have been made before a silent re-login renewed the session). When a login is announced
// ("QD_NOTIFICATION_USER_LOGGED_IN", a renewal among them) while the first address shows (or
// loads) with another session than the one now in use, that page was refused for its lapsed
// session: it is loaded once more with the renewed one.
//
// Addresses and the web session id they carry are never logged. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDecimalNumber.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWebView.h"

class HUDActivityView;
class NSTimer;
class QDTrade;
class UIBarButtonItem;
class UIButton;
class UILabel;

class TradeCoinwellWapController : public UIViewController, public UIWebViewDelegate {
    QD_CLASS(TradeCoinwellWapController, UIViewController)
public:
    static constexpr double kLoadTimeout = 30.0;
    static constexpr const char* kConfirmGoodsMethod = "com.quenda.wireless.coinwell.getConfirmGoodsUrl";
    static constexpr const char* kTradeFullInfoMethod = "quenda.trade.fullinfo.get";
    static constexpr const char* kLoadFailedMessage = "加载失败，请点击右上角的刷新按钮重新加载";
    static constexpr const char* kLoadTimeoutTitle = "加载超时，请点击右上角的刷新按钮重新加载";
    static constexpr const char* kAlertButtonTitle = "确定";
    static constexpr const char* kScriptResource = "coinwell_fix_prepaid";
    static constexpr const char* kPageRefreshImageURL = "bundle://web_toolBar_refresh.png";
    static constexpr double kPageRefreshMargin = 10;

    TradeCoinwellWapController() = default;
    ~TradeCoinwellWapController() override;

    static std::shared_ptr<TradeCoinwellWapController> initWithWapURL(const std::optional<std::string>& url) {
        return initWithWapURLOf<TradeCoinwellWapController>(url);
    }
    static std::shared_ptr<TradeCoinwellWapController> initWithTradeAction(const std::shared_ptr<QDTrade>& trade,
                                                                          int32_t action) {
        return initWithTradeActionOf<TradeCoinwellWapController>(trade, action);
    }
    static std::shared_ptr<TradeCoinwellWapController> initWithTradeNoArray(const std::vector<std::string>& tradeNos) {
        return initWithWapURL(payURLOfTradeNos(tradeNos));
    }
    static std::shared_ptr<TradeCoinwellWapController> initWithTradeIdAction(
        const std::shared_ptr<NSDecimalNumber>& tradeId, int32_t action);

    // The pay page of one number, the batch pay page of two or more, nothing for none.
    static std::optional<std::string> payURLOfTradeNos(const std::vector<std::string>& tradeNos);
    // The hosts the page never opens.
    static std::vector<std::string> lotteryHosts();
    // The address with the value of its query entry "s_id" replaced (unchanged without one).
    static std::string addressWithSession(const std::string& address, const std::string& sessionId);

    // ---- what to load
    void doAction();
    void doPayOrder();
    void doConfirmGoods();
    void getTradeCoinwellNo();

    // ---- buttons
    void refreshWebview(const std::shared_ptr<NSObject>& sender);
    void setupRefreshButton();
    void goBack(const std::shared_ptr<NSObject>& sender);
    // A followed link to another page: the base pushes it as a new page and answers NO.
    virtual bool needGotoNewWebView(const std::string& url);

    // ---- web view
    bool webViewShouldStartLoadWithRequestNavigationType(UIWebView* webView, const UIWebViewRequest& request,
                                                         UIWebViewNavigationType navigationType) override;
    void webViewDidStartLoad(UIWebView* webView) override;
    void webViewDidFinishLoad(UIWebView* webView) override;
    void webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) override;
    void webViewLoadTimeout(const std::shared_ptr<NSTimer>& timer);
    // A failure that only says the load was cancelled: replaced by a newer load, or stopped by
    // the page itself (its time-out).
    static bool isCancelledLoad(const std::shared_ptr<NSError>& error);

    // ---- controller
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

    // ---- state
    const std::shared_ptr<UIWebView>& webView() const { return webView_; }
    const std::shared_ptr<NSDecimalNumber>& tradeId() const { return tradeId_; }
    const std::optional<std::string>& coinwellNo() const { return coinwellNo_; }
    int32_t action() const { return action_; }
    bool confirmGoodsUrlRequestFailed() const { return confirmGoodsUrlRequestFailed_; }
    const std::optional<std::string>& url() const { return url_; }
    const std::shared_ptr<HUDActivityView>& hudLoadingView() const { return hudLoadingView_; }
    int32_t loadCount() const { return loadCount_; }
    const std::shared_ptr<UIBarButtonItem>& refreshButton() const { return refreshButton_; }
    // The refresh button and the failure's message inside the page (hidden until a failure).
    const std::shared_ptr<UIButton>& pageRefreshButton() const { return pageRefreshButton_; }
    const std::shared_ptr<UILabel>& failureLabel() const { return failureLabel_; }
    const std::shared_ptr<NSTimer>& loadTimer() const { return loadTimer_; }
    bool isViewAppearing() const { return isViewAppearing_; }
    bool isloadTimeOut() const { return isloadTimeOut_; }

protected:
    template <class T>
    static std::shared_ptr<T> initWithWapURLOf(const std::optional<std::string>& url) {
        auto page = std::make_shared<T>();
        page->url_ = url;
        return page;
    }
    template <class T>
    static std::shared_ptr<T> initWithTradeActionOf(const std::shared_ptr<QDTrade>& trade, int32_t action) {
        auto page = std::make_shared<T>();
        page->setTrade(trade, action);
        return page;
    }
    void setTrade(const std::shared_ptr<QDTrade>& trade, int32_t action);

private:
    // Loads url_ when it is an http or https address; anything else leaves the page empty.
    void loadURL();
    // A login was announced: the first address goes once more when it shows with another session.
    void sessionRenewed();
    // The page of the payment number when it is known, else the question for it.
    void loadPageOfNumberOrAsk(std::string (*pageOfNumber)(const std::string&));
    void stopLoadTimer();
    void removeLoadingView();
    void showRefreshButton();
    // The failure's message and the refresh button in the page; hidden with a null message.
    void showFailureInPage(const char* message);
    // The page's refresh button at the top right, clear of a notice strip over it.
    void placePageRefreshButton();
    // A failed load or question: in the page, and alerted now on screen or when the page appears.
    void showLoadFailure();
    void alertLoadFailure();
    static void deleteAllCookies();

    std::shared_ptr<UIWebView> webView_;
    std::shared_ptr<NSDecimalNumber> tradeId_;
    std::optional<std::string> coinwellNo_;
    int32_t action_ = 0;
    bool confirmGoodsUrlRequestFailed_ = false;
    bool askedCoinwellNo_ = false;
    std::optional<std::string> url_;
    std::shared_ptr<HUDActivityView> hudLoadingView_;
    int32_t loadCount_ = 0;
    std::shared_ptr<UIBarButtonItem> refreshButton_;
    std::shared_ptr<UIButton> pageRefreshButton_;
    std::shared_ptr<UILabel> failureLabel_;
    bool failureUnseen_ = false;  // failed before the page was on screen: alert when it appears
    std::shared_ptr<NSTimer> loadTimer_;
    bool isViewAppearing_ = false;
    bool isloadTimeOut_ = false;
    std::shared_ptr<NSObject> sessionObserver_;
};
