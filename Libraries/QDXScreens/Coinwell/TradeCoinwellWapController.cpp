/*
 * Runs a trade's Coinwell cashier in a UIWebView it owns, handling that web view's delegate calls.
 * The address is given directly, built from the trade's Coinwell number, or for goods confirmation
 * asked from the server first. Each load start shows the HUD, hides any failure and arms a
 * time-out timer. A finish runs a bundled script and takes the page title. A failure or time-out
 * puts a label and a refresh button in place of the page, with an alert now if the view is on
 * screen. A clicked link to another page opens a new controller, and a login notification reloads
 * the first page when its session id is stale. loadView must run before viewDidLoad, which wires
 * the delegate, observer and buttons and starts the first load.
 */
#include "Libraries/QDXScreens/Coinwell/TradeCoinwellWapController.h"

#include <algorithm>

#include "Libraries/QDHollo/HUD/HUDActivityView.h"
#include "Libraries/QDSDK/Classes/KAPIRequest.h"
#include "Libraries/QDSDK/Classes/Models/QDTrade.h"
#include "Libraries/QDSDK/Classes/QDSession.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSHTTPCookieStorage.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"

QD_REGISTER_CLASS(TradeCoinwellWapController, b) {
    b.initializer("initWithWapURL:", &TradeCoinwellWapController::initWithWapURL);
    b.initializer("initWithTrade:action:", &TradeCoinwellWapController::initWithTradeAction);
    b.initializer("initWithTradeNoArray:", &TradeCoinwellWapController::initWithTradeNoArray);
    b.initializer("initWithTradeId:action:", &TradeCoinwellWapController::initWithTradeIdAction);
    b.selector("refreshWebview:", &TradeCoinwellWapController::refreshWebview);
    b.selector("goBack:", &TradeCoinwellWapController::goBack);
    b.selector("webViewLoadTimeout:", &TradeCoinwellWapController::webViewLoadTimeout);
}

namespace {

// Upper bound handed to AtomicFile::read for the bundled script run after each finished load.
constexpr size_t kCoinwellScriptMaxSize = size_t(1) << 20;
constexpr int64_t kCancelledErrorCode = -999;  // the web view's stopped load

// "host" followed by "path" of an address; empty for no address.
std::string coinwellPageOf(const std::string& address) {
    auto url = NSURL::URLWithString(address);
    return url ? url->host() + url->path() : std::string();
}

std::string coinwellHostOf(const std::string& address) {
    auto url = NSURL::URLWithString(address);
    return url ? url->host() : std::string();
}

bool coinwellLoadableAddress(const std::string& address) {
    auto url = NSURL::URLWithString(address);
    // Only http or https addresses with a host are loadable; anything else makes loadURL do
    // nothing and makes refresh look up the trade's address again.
    if (!url || url->host().empty()) return false;
    return url->scheme() == "http" || url->scheme() == "https";
}

bool coinwellHasNumber(const std::optional<std::string>& number) { return number && !number->empty(); }

// Where the value of the address's query entry "s_id" begins and how long it is; npos when
// the address carries none.
std::pair<size_t, size_t> coinwellSessionValueIn(const std::string& address) {
    const size_t query = address.find('?');
    if (query == std::string::npos) return {std::string::npos, 0};
    // The query ends at a fragment or at the end of the string, so an s_id after '#' is not found.
    const size_t end = std::min(address.find('#', query), address.size());
    for (size_t at = query + 1; at < end;) {
        size_t next = std::min(address.find('&', at), end);
        // Requiring at + 5 <= next keeps the key inside this entry. E.g. "x?a=1&s_id=XY#f": '?' is
        // at 1 and the end at 13. The entry "a=1" spans 2 to 5; the next entry starts at 6 and
        // runs to 13, and the value starts at 11, giving {11, 2}.
        if (address.compare(at, 5, "s_id=") == 0 && at + 5 <= next) return {at + 5, next - at - 5};
        at = next + 1;
    }
    return {std::string::npos, 0};
}

std::optional<std::string> coinwellSessionOf(const std::string& address) {
    auto [at, length] = coinwellSessionValueIn(address);
    if (at == std::string::npos) return std::nullopt;
    return address.substr(at, length);
}

// The lowest bottom, in the page's coordinates, of the shown notice strips in the view's tree
// that overlap the rectangle of the page; 0 when none does.
double coinwellNoticeBottomOver(const UIView& view, const UIView& page, const CGRect& rectInPage) {
    // A hidden or fully transparent branch is skipped along with everything under it.
    if (view.isHidden() || view.alpha() <= 0) return 0;
    // A notice strip ends the search down its branch; only its own bounds, converted into the
    // page's coordinates, are tested.
    if (view.isKindOfClass(QDToolbarNoticeView::staticClass())) {
        const CGRect strip = view.convertRectToView(view.bounds(), &page);
        return CGRectIntersectsRect(strip, rectInPage) ? CGRectGetMaxY(strip) : 0;
    }
    double bottom = 0;
    for (const auto& sub : view.subviews()) bottom = std::max(bottom, coinwellNoticeBottomOver(*sub, page, rectInPage));
    return bottom;
}

}  // namespace

TradeCoinwellWapController::~TradeCoinwellWapController() {
    // Each web view's delegate is cleared before the stop, so stopping sends no delegate calls to
    // this object.
    if (sessionObserver_) NSNotificationCenter::defaultCenter()->removeObserver(sessionObserver_);
    if (webView_) {
        webView_->setDelegate({});
        webView_->stopLoading();
    }
    if (loadTimer_) loadTimer_->invalidate();
}

std::shared_ptr<TradeCoinwellWapController> TradeCoinwellWapController::initWithTradeIdAction(
    const std::shared_ptr<NSDecimalNumber>& tradeId, int32_t action) {
    // Only the id is set on the new model, so unless the model already has a Coinwell number the
    // action asks the server for it.
    auto trade = QDModel::model<QDTrade>();
    trade->tid = tradeId;
    return initWithTradeAction(trade, action);
}

std::optional<std::string> TradeCoinwellWapController::payURLOfTradeNos(const std::vector<std::string>& tradeNos) {
    // No numbers give no address, one number the single-trade pay page, and two or more the batch
    // page.
    if (tradeNos.empty()) return std::nullopt;
    if (tradeNos.size() == 1) return VOX::tradePayURL(tradeNos.front());
    return VOX::batchPayURL(tradeNos);
}

std::vector<std::string> TradeCoinwellWapController::lotteryHosts() {
    std::vector<std::string> hosts;
    // A configured array gives its non-empty string entries, possibly none. Only a nil value falls
    // back to the built-in pair; any other value yields an empty list.
    Value configured = Configuration::valueForKeyPath("payment.lotteryHosts");
    if (configured.isArray())
        for (const Value& host : *configured.arrayPtr())
            if (auto text = host.asString(); text && !text->empty()) hosts.push_back(*text);
    if (configured.isNil()) hosts = {"caipiao.m.quenda.example", "caipiao.quenda.example"};
    return hosts;
}

void TradeCoinwellWapController::setTrade(const std::shared_ptr<QDTrade>& trade, int32_t action) {
    // A null trade leaves the id and number as they were and only sets the action.
    if (trade) {
        tradeId_ = trade->tid;
        coinwellNo_ = trade->coinwell_no;
    }
    action_ = action;
}

// ---- what to load

std::string TradeCoinwellWapController::addressWithSession(const std::string& address, const std::string& sessionId) {
    // Only the value is swapped: "x?s_id=OLD&a=1" with "NEW" gives "x?s_id=NEW&a=1". An address
    // without s_id is returned unchanged.
    auto [at, length] = coinwellSessionValueIn(address);
    if (at == std::string::npos) return address;
    return address.substr(0, at) + sessionId + address.substr(at + length);
}

void TradeCoinwellWapController::loadURL() {
    // Before loadView there is no web view, so nothing happens; viewDidLoad calls this again once
    // the view exists.
    if (!webView_ || !url_ || !coinwellLoadableAddress(*url_)) return;
    // The session as it is now: the address may have been made before a renewal.
    if (VOX::isLoggedIn()) url_ = addressWithSession(*url_, VOX::wapSID());
    webView_->loadRequest(UIWebViewRequest(*url_));
}

void TradeCoinwellWapController::sessionRenewed() {
    if (!webView_ || !url_ || !VOX::isLoggedIn()) return;
    // Only the first address, still shown (or loading) with a session no longer in use: a
    // page the person moved on from, or a form's answer, stays as it is.
    auto shown = webView_->request();
    // Pages are compared by host plus path, so a differing query or fragment still counts as the
    // first page.
    if (!shown || coinwellPageOf(shown->url) != coinwellPageOf(*url_)) return;
    auto carried = coinwellSessionOf(shown->url);
    if (!carried || *carried == VOX::wapSID()) return;
    // With the count back at 0, the reload and its redirects pass the first-load branch of the
    // should-start check.
    loadCount_ = 0;
    loadURL();
}

void TradeCoinwellWapController::doAction() {
    // Action 1 pays and 2 confirms goods; any other value loads nothing.
    if (action_ == 1) doPayOrder();
    else if (action_ == 2) doConfirmGoods();
}

void TradeCoinwellWapController::loadPageOfNumberOrAsk(std::string (*pageOfNumber)(const std::string&)) {
    // Without a number, the lookup's success calls doAction, which comes back here with the number
    // set.
    if (coinwellHasNumber(coinwellNo_)) {
        url_ = pageOfNumber(*coinwellNo_);
        loadURL();
    } else {
        getTradeCoinwellNo();
    }
}

void TradeCoinwellWapController::doPayOrder() { loadPageOfNumberOrAsk(&VOX::tradePayURL); }

void TradeCoinwellWapController::doConfirmGoods() {
    // The server link is tried first. After one failed or empty answer the flag stays set, and
    // every later call, refresh included, goes to the number-based page.
    if (!confirmGoodsUrlRequestFailed_) {
        auto request = KAPIRequest::requestWithMethod(kConfirmGoodsMethod);
        request->addParam(Value(tradeId_ ? tradeId_->stringValue() : std::string()), "payOrderId");
        // The callbacks hold only a weak reference, so an answer arriving after the controller is
        // gone is dropped.
        auto weak = weakSelf<TradeCoinwellWapController>();
        request->setSuccessBlock([weak](const std::shared_ptr<VOXRequest>& done) {
            auto self = weak.lock();
            if (!self) return;
            auto result = done->responseJSON()["result"].asString();
            if (!result || result->empty()) {
                self->confirmGoodsUrlRequestFailed_ = true;
                self->doConfirmGoods();
                return;
            }
            // The signature comes with its leading "&"; one "&" joins the two.
            std::string signature = VOX::coinwellClientSignature().value_or("");
            // E.g. result "p?a=1" with signature "&sig=x" gives "p?a=1&sig=x". The signature
            // "sig=x" gets the "&" added, and an empty one leaves a trailing "&".
            self->url_ = *result + (signature.starts_with("&") ? signature : "&" + signature);
            self->loadURL();
        });
        request->setFailBlock([weak](const std::shared_ptr<VOXRequest>&) {
            auto self = weak.lock();
            if (!self) return;
            self->confirmGoodsUrlRequestFailed_ = true;
            self->doConfirmGoods();
        });
        request->sendRequest();
        return;
    }
    loadPageOfNumberOrAsk(&VOX::confirmGoodsURL);
}

void TradeCoinwellWapController::getTradeCoinwellNo() {
    // One question per page: an answer without a number leaves the page empty.
    if (askedCoinwellNo_) return;
    askedCoinwellNo_ = true;
    auto request = VOXRequest::requestWithMethod(kTradeFullInfoMethod);
    request->addParam(Value(tradeId_ ? tradeId_->stringValue() : std::string()), "tid");
    request->addParam(Value("coinwell_no"), "fields");
    auto weak = weakSelf<TradeCoinwellWapController>();
    request->setSuccessBlock([weak](const std::shared_ptr<VOXRequest>& done) {
        auto self = weak.lock();
        if (!self) return;
        Value tradeJSON = done->responseJSON()["trade"];
        if (!tradeJSON.isDictionary()) return;
        auto trade = QDModel::modelWithJSON<QDTrade>(tradeJSON);
        self->coinwellNo_ = trade->coinwell_no;
        // With a number now set, doAction reaches loadPageOfNumberOrAsk, which loads the page;
        // without one nothing more happens.
        if (coinwellHasNumber(self->coinwellNo_)) self->doAction();
    });
    // Without the number there is nothing to load: the page says so and refresh asks again.
    request->setFailBlock([weak](const std::shared_ptr<VOXRequest>&) {
        if (auto self = weak.lock()) {
            // Clearing the flag is what lets a later refresh send the question again.
            self->askedCoinwellNo_ = false;
            self->showLoadFailure();
        }
    });
    request->sendRequest();
}

// ---- buttons

void TradeCoinwellWapController::refreshWebview(const std::shared_ptr<NSObject>&) {
    if (!webView_) return;
    if (!url_ || !coinwellLoadableAddress(*url_)) {
        // Nothing loaded yet: the trade's address is looked for again.
        showFailureInPage(nullptr);
        doAction();
        return;
    }
    // A count of 1 means only the first address has started: it is rebuilt with the current
    // session and loaded again. With any other count the web view reloads what it shows.
    if (loadCount_ == 1) {
        loadCount_ = 0;
        loadURL();
    } else {
        webView_->reload();
    }
}

void TradeCoinwellWapController::setupRefreshButton() {
    // The bar button is made even before the view loads; the in-page button and the failure label
    // only once it has.
    refreshButton_ = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItemRefresh, this, "refreshWebview:");
    if (!isViewLoaded()) return;
    // The same button inside the page, where the alerts point: at the top right.
    const CGRect bounds = view()->bounds();
    pageRefreshButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    auto image = URLImageResponse::cachedImageForURL(kPageRefreshImageURL);
    pageRefreshButton_->setImageForState(image, UIControlStateNormal);
    // An image not yet cached leaves an imageless 40 by 40 point button.
    const CGSize size = image ? image->size() : CGSizeMake(40, 40);
    // E.g. bounds 320 wide and a 40-point button give x = 280 minus the margin, and y = the
    // margin.
    pageRefreshButton_->setFrame(CGRectMake(bounds.size.width - kPageRefreshMargin - size.width, kPageRefreshMargin,
                                            size.width, size.height));
    pageRefreshButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    pageRefreshButton_->addTargetActionForControlEvents(this, "refreshWebview:", UIControlEventTouchUpInside);
    // Both stay hidden until showFailureInPage gets a message.
    pageRefreshButton_->setHidden(true);
    failureLabel_ = std::make_shared<UILabel>(CGRectMake(20, bounds.size.height / 2 - 20, bounds.size.width - 40, 40));
    failureLabel_->setTextAlignment(UITextAlignmentCenter);
    failureLabel_->setTextColor(UIColor::grayColor());
    failureLabel_->setFont(UIFont::systemFontOfSize(16));
    failureLabel_->setBackgroundColor(UIColor::clearColor());
    failureLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                                       UIViewAutoresizingFlexibleBottomMargin);
    failureLabel_->setHidden(true);
    view()->addSubview(failureLabel_);
    // Added after the label, so the button lies above it.
    view()->addSubview(pageRefreshButton_);
}

void TradeCoinwellWapController::placePageRefreshButton() {
    if (!pageRefreshButton_ || !isViewLoaded()) return;
    const CGRect bounds = view()->bounds();
    const CGSize size = pageRefreshButton_->frame().size;
    CGRect frame = CGRectMake(bounds.size.width - kPageRefreshMargin - size.width, kPageRefreshMargin, size.width,
                              size.height);
    // At the top right, below the notice strip where the strip lies over the page there.
    if (auto window = view()->window()) {
        // The search starts at the window because a notice strip may sit outside this view's
        // branch. E.g. a strip ending at y = 64 over the button moves it to 64 plus the margin.
        if (const double stripBottom = coinwellNoticeBottomOver(*window, *view(), frame); stripBottom > 0)
            frame.origin.y = stripBottom + kPageRefreshMargin;
    }
    pageRefreshButton_->setFrame(frame);
}

void TradeCoinwellWapController::showFailureInPage(const char* message) {
    // The failure replaces the page: what the page showed (a form that would send again) is
    // gone until the next load starts.
    if (webView_) webView_->setHidden(message != nullptr);
    // The button is re-placed only when it is shown, so a strip that appeared after setup is
    // avoided.
    if (message) placePageRefreshButton();
    if (failureLabel_) {
        failureLabel_->setText(message ? message : "");
        failureLabel_->setHidden(!message);
    }
    if (pageRefreshButton_) {
        pageRefreshButton_->setHidden(!message);
        if (message && pageRefreshButton_->superview()) pageRefreshButton_->superview()->bringSubviewToFront(pageRefreshButton_);
    }
    // A cleared failure no longer needs an alert when the view next appears.
    if (!message) failureUnseen_ = false;
}

void TradeCoinwellWapController::showLoadFailure() {
    showFailureInPage(kLoadFailedMessage);
    // Off screen, the alert waits for viewDidAppear.
    if (isViewAppearing_) alertLoadFailure();
    else failureUnseen_ = true;
}

void TradeCoinwellWapController::alertLoadFailure() {
    // Cleared first, so viewDidAppear does not alert the same failure twice.
    failureUnseen_ = false;
    showRefreshButton();
    auto alert = std::make_shared<UIAlertView>("", kLoadFailedMessage, WeakDelegate<UIAlertViewDelegate>(),
                                               std::string(kAlertButtonTitle), std::vector<std::string>{});
    alert->show();
}

void TradeCoinwellWapController::goBack(const std::shared_ptr<NSObject>&) {
    if (webView_) webView_->goBack();
}

bool TradeCoinwellWapController::needGotoNewWebView(const std::string& url) {
    // The link opens in a fresh controller of this base class with no trade. With neither a
    // navigation controller nor a step navigator, the link is dropped.
    auto page = TradeCoinwellWapController::initWithWapURL(url);
    if (auto navigation = navigationController()) {
        navigation->pushViewControllerAnimated(page, true);
    } else if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this)) {
        steps->pushViewControllerAnimated(page, true);
    }
    // False keeps this web view from loading the link in either case.
    return false;
}

// ---- web view

void TradeCoinwellWapController::deleteAllCookies() {
    NSHTTPCookieStorage::sharedHTTPCookieStorage()->deleteAllCookies();
}

bool TradeCoinwellWapController::webViewShouldStartLoadWithRequestNavigationType(
    UIWebView* webView, const UIWebViewRequest& request, UIWebViewNavigationType navigationType) {
    // Cookies are cleared before every load the web view asks about, including ones then refused.
    deleteAllCookies();
    std::string current = webView && webView->request() ? coinwellPageOf(webView->request()->url) : std::string();
    std::string next = coinwellPageOf(request.url);
    // This branch takes loads while nothing has loaded yet, any non-link navigation (redirect,
    // form post, reload, back), and links that stay on the same host and path.
    if (loadCount_ < 1 || navigationType != UIWebViewNavigationTypeLinkClicked || next == current) {
        std::string host = coinwellHostOf(request.url);
        // Lottery hosts are refused without being counted.
        for (const auto& lottery : lotteryHosts())
            if (host == lottery) return false;
        // Counted only once allowed; refresh relies on a count of 1 meaning only the first address
        // has loaded.
        ++loadCount_;
        return true;
    }
    return needGotoNewWebView(request.url);
}

void TradeCoinwellWapController::webViewDidStartLoad(UIWebView*) {
    // Until viewWillAppear creates the HUD there is none to show; viewWillAppear then unhides it
    // if a load is running.
    if (hudLoadingView_ && isViewLoaded()) hudLoadingView_->animateShowInView(view());
    navigationItem()->setRightBarButtonItemAnimated(nullptr, true);
    showFailureInPage(nullptr);
    // Each start replaces the time-out timer, so only the latest load can time out. The flag is
    // reset so a later failure is reported again.
    stopLoadTimer();
    isloadTimeOut_ = false;
    auto weak = weakSelf<TradeCoinwellWapController>();
    loadTimer_ = NSTimer::scheduledTimerWithTimeInterval(kLoadTimeout, false, [weak](const std::shared_ptr<NSTimer>& timer) {
        if (auto self = weak.lock()) self->webViewLoadTimeout(timer);
    });
}

void TradeCoinwellWapController::webViewDidFinishLoad(UIWebView* webView) {
    if (hudLoadingView_) hudLoadingView_->animateToHide();
    if (webView) {
        if (auto path = NSBundle::mainBundle()->pathForResourceOfType(kScriptResource, "js")) {
            if (auto bytes = AtomicFile::read(*path, kCoinwellScriptMaxSize))
                webView->stringByEvaluatingJavaScriptFromString(std::string(bytes->begin(), bytes->end()));
        }
        // The title is read after the bundled script has run.
        setTitle(webView->stringByEvaluatingJavaScriptFromString("document.title"));
    }
    stopLoadTimer();
}

bool TradeCoinwellWapController::isCancelledLoad(const std::shared_ptr<NSError>& error) {
    return error && error->code() == kCancelledErrorCode;
}

void TradeCoinwellWapController::webViewDidFailLoadWithError(UIWebView* webView, const std::shared_ptr<NSError>& error) {
    // A cancelled load was replaced by a newer one (a form sent again, a second tap on its
    // button) or stopped by the page itself (its time-out, which tells its own message): no
    // failure. While the newer load runs, its indicator and time-out stay.
    const bool cancelled = isCancelledLoad(error);
    if (cancelled && webView && webView->isLoading()) return;
    removeLoadingView();
    stopLoadTimer();
    // After a time-out the stop's failure stays silent, since webViewLoadTimeout already showed
    // its own message.
    if (isloadTimeOut_ || cancelled) return;
    showLoadFailure();
}

void TradeCoinwellWapController::webViewLoadTimeout(const std::shared_ptr<NSTimer>&) {
    // The non-repeating timer has already fired, so it is only dropped, not invalidated.
    loadTimer_.reset();
    isloadTimeOut_ = true;
    removeLoadingView();
    // The stop arrives as a cancelled-load failure, which isloadTimeOut_ keeps from being
    // reported.
    if (webView_) webView_->stopLoading();
    showFailureInPage(kLoadTimeoutTitle);
    // Off screen, only the in-page message and button are shown.
    if (isViewAppearing_) {
        showRefreshButton();
        auto alert = std::make_shared<UIAlertView>(kLoadTimeoutTitle, "", WeakDelegate<UIAlertViewDelegate>(),
                                                   std::string(kAlertButtonTitle), std::vector<std::string>{});
        alert->show();
    }
}

void TradeCoinwellWapController::stopLoadTimer() {
    if (loadTimer_) loadTimer_->invalidate();
    loadTimer_.reset();
}

void TradeCoinwellWapController::removeLoadingView() {
    if (hudLoadingView_) hudLoadingView_->removeFromSuperview();
}

void TradeCoinwellWapController::showRefreshButton() {
    navigationItem()->setRightBarButtonItemAnimated(refreshButton_, true);
}

// ---- controller

void TradeCoinwellWapController::loadView() {
    UIViewController::loadView();
    // The web view is sized to the view's bounds when created.
    webView_ = std::make_shared<UIWebView>(view()->bounds());
    webView_->setScalesPageToFit(true);
    view()->addSubview(webView_);
}

void TradeCoinwellWapController::viewDidLoad() {
    UIViewController::viewDidLoad();
    webView_->setDelegate(WeakDelegate<UIWebViewDelegate>(self<TradeCoinwellWapController>()));
    // Registered once even if the view loads again after viewDidUnload; the destructor removes it.
    if (!sessionObserver_) {
        sessionObserver_ = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kQDNotificationUserLoggedIn, Value(),
            [weak = weakSelf<TradeCoinwellWapController>()](const std::shared_ptr<NSNotification>&) {
                if (auto self = weak.lock()) self->sessionRenewed();
            });
    }
    setupRefreshButton();
    // A given address takes precedence over the trade action; with action 0 and no address the
    // page stays empty.
    if (url_) loadURL();
    else if (action_ != 0) doAction();
}

void TradeCoinwellWapController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!hudLoadingView_) {
        // Created on first appearance and again after each unload; its visibility follows whether
        // a load is already running.
        hudLoadingView_ = std::make_shared<HUDActivityView>(view()->bounds(), false);
        view()->addSubview(hudLoadingView_);
        hudLoadingView_->sizeToIndicator();
        hudLoadingView_->setHidden(!webView_ || !webView_->isLoading());
    }
    deleteAllCookies();
}

void TradeCoinwellWapController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    isViewAppearing_ = true;
    // A failure reported while off screen is alerted now.
    if (failureUnseen_) alertLoadFailure();
}

void TradeCoinwellWapController::viewWillDisappear(bool animated) {
    UIViewController::viewWillDisappear(animated);
    isViewAppearing_ = false;
}

void TradeCoinwellWapController::viewDidUnload() {
    UIViewController::viewDidUnload();
    if (hudLoadingView_) hudLoadingView_->removeFromSuperview();
    hudLoadingView_.reset();
    // The next viewDidLoad rebuilds these through setupRefreshButton.
    pageRefreshButton_.reset();
    failureLabel_.reset();
    if (webView_) {
        // As in the destructor, the delegate is cleared before the stop, so the stop reaches no
        // delegate method.
        webView_->setDelegate({});
        webView_->stopLoading();
    }
    webView_.reset();
}
