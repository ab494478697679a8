/*
 * Runs one header-only probe per check. check drops any running connection and the previous
 * result, then starts a connection with the checker as its delegate. The first response or failure
 * from that same connection sets isShop and shopId, drops the connection and reports through
 * finish. Callbacks from any connection other than the current one are ignored, which is how a
 * replaced check stays silent.
 */
#include "Libraries/QDShell/Web/QDShopURLChecker.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Network/NSMutableURLRequest.h"

QD_IMPLEMENT_CLASS(QDShopURLChecker)

QDShopURLChecker::~QDShopURLChecker() {
    if (checkConnection_) checkConnection_->cancel();
}

void QDShopURLChecker::cancelCheck() {
    if (!checkConnection_) return;
    checkConnection_->cancel();
    checkConnection_.reset();
}

void QDShopURLChecker::check() {
    cancelCheck();
    isShop_ = false;
    shopId_.reset();
    auto request = NSMutableURLRequest::requestWithURLCachePolicyTimeoutInterval(
        checkURL_, NSURLRequestUseProtocolCachePolicy, kCheckTimeoutInterval);
    checkConnection_ = NSURLConnection::connectionWithRequestDelegate(
        request, std::static_pointer_cast<QDShopURLChecker>(shared_from_this()));
    // A page the connection cannot ask about is no shop.
    if (!checkConnection_) finish();
}

void QDShopURLChecker::connectionDidReceiveResponse(const std::shared_ptr<NSURLConnection>& connection,
                                                    const std::shared_ptr<NSHTTPURLResponse>& response) {
    if (connection != checkConnection_) return;
    const std::string shopType = response ? response->valueForHTTPHeaderField(kShopTypeHeader) : std::string();
    if (!shopType.empty()) {
        isShop_ = true;
        // "<type>_<id>": the type is not used.
        auto parts = NSString::componentsSeparatedByString(shopType, "_");
        // '1_123' yields shopId '123'; '1' alone leaves shopId unset with isShop YES; '1_2_3'
        // yields '2'.
        if (parts.size() > 1) shopId_ = parts[1];
    }
    // The connection is dropped before the delegate hears, so isChecking is NO there and the
    // delegate may start a new check.
    cancelCheck();
    finish();
}

void QDShopURLChecker::connectionDidFailWithError(const std::shared_ptr<NSURLConnection>& connection,
                                                  const std::shared_ptr<NSError>&) {
    if (connection != checkConnection_) return;
    checkConnection_.reset();
    isShop_ = false;
    finish();
}

void QDShopURLChecker::finish() {
    // The strong reference keeps the checker alive while the delegate runs, since the connection
    // no longer holds it.
    auto keep = std::static_pointer_cast<QDShopURLChecker>(shared_from_this());
    if (auto delegate = delegate_.lock()) delegate->didFinishCheck(keep);
}
