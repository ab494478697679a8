// Asks a page's server whether the page is a shop: one GET of the page through a URL
// connection (the protocol's cache policy, 10 s without progress), read up to the head
// of the answer only. A shop page answers the header "At_shoptype" with a shop type and a
// shop id joined by "_" ("1_123"); any value makes isShop YES, and its second "_"-separated
// part, when there is one, is shopId. The delegate hears didFinishCheck once per
// check, also when the request fails or times out (isShop NO then).
//
// A new check cancels the one running, which then reports nothing. The checker is kept
// alive by its running connection; destroying it cancels the connection. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Network/NSURLConnection.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/UIKit/UIWebView.h"
#include "Platform/UIKit/WeakDelegate.h"

class NSURL;
class QDShopURLChecker;

class QDShopURLCheckerDelegate {
public:
    virtual ~QDShopURLCheckerDelegate() = default;
    virtual void didFinishCheck(const std::shared_ptr<QDShopURLChecker>& checker) = 0;
};

class QDShopURLChecker : public NSObject, public NSURLConnectionDelegate {
    QD_CLASS(QDShopURLChecker, NSObject)
public:
    static constexpr const char* kShopTypeHeader = "At_shoptype";
    static constexpr double kCheckTimeoutInterval = 10.0;

    QDShopURLChecker() = default;
    explicit QDShopURLChecker(std::shared_ptr<NSURL> checkURL) : checkURL_(std::move(checkURL)) {}
    ~QDShopURLChecker() override;

    const std::shared_ptr<NSURL>& checkURL() const { return checkURL_; }
    void setCheckURL(std::shared_ptr<NSURL> url) { checkURL_ = std::move(url); }
    // The web request that led to the check, loaded later when the page is no shop.
    const std::optional<UIWebViewRequest>& originRequest() const { return originRequest_; }
    void setOriginRequest(std::optional<UIWebViewRequest> request) { originRequest_ = std::move(request); }
    QDShopURLCheckerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDShopURLCheckerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool isShop() const { return isShop_; }
    const std::optional<std::string>& shopId() const { return shopId_; }
    // YES while a check runs.
    bool isChecking() const { return checkConnection_ != nullptr; }

    // Starts a check of checkURL (a URL the connection cannot start reports at once).
    void check();

    void connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                      const std::shared_ptr<NSHTTPURLResponse>& response) override;
    void connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                    const std::shared_ptr<NSError>& error) override;

private:
    void cancelCheck();
    void finish();

    std::shared_ptr<NSURL> checkURL_;
    std::optional<UIWebViewRequest> originRequest_;
    WeakDelegate<QDShopURLCheckerDelegate> delegate_;
    bool isShop_ = false;
    std::optional<std::string> shopId_;
    std::shared_ptr<NSURLConnection> checkConnection_;
};
