/*
 * Turns a nick into an avatar URL, then shows the picture from the URL cache or from a request the
 * button keeps in request_. setRequest is the one place a request is replaced. The delegate
 * callbacks ignore every request but the current one and clear request_ when it ends.
 */
#include "Libraries/QDUI/Views/QDAvatarButton.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDAvatarButton)

QDAvatarButton::QDAvatarButton(const CGRect& frame) : UIButton(frame) {
    const double inset = kImageInset;
    setImageEdgeInsets(UIEdgeInsetsMake(inset, inset, inset, inset));
    URLImageResponse::installImageDecoder();
}

// Detaches and cancels any running request, so it cannot call back into a freed button.
QDAvatarButton::~QDAvatarButton() { setRequest(nullptr); }

std::string QDAvatarButton::avatarURLForNick(const std::string& nick) {
    std::string base = Configuration::stringForKeyPath(kAvatarHostConfigurationKey);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Outside text in a query: every reserved character is escaped, so the nick stays
    // one value and can add no parameter.
    return base + kAvatarPath + "?longId=" + kSitePrefix +
           NSString::stringByAddingPercentEscapes(nick, NSGB18030StringEncoding, NSString::kURLReservedCharacters);
}

void QDAvatarButton::setNickName(const std::string& nickName) {
    // An empty or unchanged nick keeps the stored one, but reload still runs, so passing the same
    // nick fetches it again or shows it again.
    if (!nickName.empty() && nickName != nickName_) nickName_ = nickName;
    reload();
}

void QDAvatarButton::reload() {
    if (nickName_.empty()) return;
    const std::string url = avatarURLForNick(nickName_);
    if (auto cached = URLImageResponse::cachedImageForURL(url)) {
        // A cached picture takes precedence and cancels any request still running for an earlier
        // nick.
        setRequest(nullptr);
        setImageForState(cached, UIControlStateNormal);
        return;
    }
    // weak_from_this is empty unless a shared_ptr owns the button, and in that case nothing is
    // sent.
    auto self = std::dynamic_pointer_cast<QDAvatarButton>(weak_from_this().lock());
    if (!self) return;
    // The aliasing pointer shares the button's ownership while pointing at its delegate base.
    auto request = URLRequest::requestWithURLDelegate(url, std::shared_ptr<URLRequestDelegate>(self, self.get()));
    request->setResponse(URLImageResponse::response());
    // Stored before send, because a request that finishes inside send reaches
    // requestDidFinishLoad, which accepts only the stored request.
    setRequest(request);
    request->send();  // may finish at once from the cache's disk
}

void QDAvatarButton::setRequest(std::shared_ptr<URLRequest> request) {
    if (request == request_) return;
    if (auto previous = std::exchange(request_, std::move(request))) {
        // By this point request_ already holds the new request, so any late callback from the old
        // one fails the identity checks below.
        previous->removeDelegate(this);
        previous->cancel();
    }
}

void QDAvatarButton::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    if (request != request_) return;
    // The response is read from the parameter, so clearing request_ first loses nothing.
    request_.reset();
    auto response = std::dynamic_pointer_cast<URLImageResponse>(request->response());
    // A response without an image leaves the current picture in place.
    if (response && response->image()) setImageForState(response->image(), UIControlStateNormal);
}

void QDAvatarButton::requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request,
                                                 const std::shared_ptr<NSError>&) {
    if (request == request_) request_.reset();
}

void QDAvatarButton::requestDidCancelLoad(const std::shared_ptr<URLRequest>& request) {
    if (request == request_) request_.reset();
}
