#include "Libraries/QDHollo/iPad/QDHolloiPadHelper.h"

#include "Libraries/QDHollo/QDHolloNotifications.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDShell/NSURL+QDXAdditions.h"
#include "Libraries/QDShell/QDUINavigator.h"
#include "Libraries/QDShell/QDXVozContainerHelper.h"
#include "Libraries/QDShell/Web/QDWebBroswerViewController.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDContainer.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Packages/PhotoBrowser/PhotoBrowser.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/Runtime/NSError.h"
#include "Platform/UIKit/UINavigationController.h"

QD_REGISTER_CLASS(QDHolloiPadHelper, b) { b.selector("trackHolloAction:", &QDHolloiPadHelper::trackHolloAction); }

namespace {

// A photo browser that serves its own single photo.
class HolloSinglePhotoBrowser : public PhotoBrowser, public PhotoBrowserDelegate {
public:
    explicit HolloSinglePhotoBrowser(std::string url) : photo_(Photo::photoWithURL(std::move(url))) {
        setDelegate(static_cast<PhotoBrowserDelegate*>(this));
    }
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return 1; }
    std::shared_ptr<Photo> photoBrowserPhotoAtIndex(PhotoBrowser*, int) override { return photo_; }

private:
    std::shared_ptr<Photo> photo_;
};

const char* holloErrorText(int64_t code) {
    switch (code) {
        case QDHolloErrorLoginTimeout: return "登录超时，请重试！";
        case QDHolloErrorNeedAuthCode: return "请输入验证码以继续登录！";
        case QDHolloErrorGiveUpAuthCode: return "登录验证失败！";
        case QDHolloErrorWrongAuthCode: return "登录验证码错误！";
        case QDHolloErrorStartChatFromPage: return "请至商品或店铺页面与卖家开始聊天";
        case QDHolloErrorLoginGivenUp: return "尚未登录！";
        default: return QDHolloiPadHelper::kUnknownErrorText;
    }
}

// The link without the query keys that would configure the screen; nullptr when it is
// no http or https link or makes no URL.
std::shared_ptr<NSURL> safeMessageLink(const NSURL& url) {
    const std::string scheme = NSString::lowercaseString(url.scheme());
    if (scheme != "http" && scheme != "https") return nullptr;
    auto normalized = NSURLQDXAdditions::normalizeAsExternalURL(url);
    if (!normalized) return nullptr;
    Dictionary parameters = NSURLQDXAdditions::externalQueryParameters(*normalized);
    bool removed = false;
    for (const char* key : QDHolloiPadHelper::kReservedQueryKeys) removed |= parameters.remove(key);
    if (!removed) return normalized;
    return NSURL::URLWithString(NSURLQDXAdditions::URLStringWithQueryParameters(*normalized, parameters));
}

}  // namespace

void QDHolloiPadHelper::handleLinkURLInMessageContentMessageView(const std::shared_ptr<NSURL>& url,
                                                                 const std::shared_ptr<UIView>& messageView) {
    if (!url) return;
    auto link = safeMessageLink(*url);
    if (!link) return;
    auto controller = NSURLQDXAdditions::toViewController(*link);
    if (!controller) return;
    if (auto browser = std::dynamic_pointer_cast<QDWebBroswerViewController>(controller))
        browser->setNativeInterceptionEnabled(false);
    auto container = QDUINavigator::navigator()->containerViewControllerForTargetInView(std::string(kLinkTarget),
                                                                                        messageView);
    if (!container) return;
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(
        *container, controller, QDTransitionStyle(QDGlobal::globalObject()->defaultTransitionStyle()));
}

void QDHolloiPadHelper::viewImageWithImageURLContainerController(const std::optional<std::string>& imageURL,
                                                                 const std::shared_ptr<UIViewController>&) {
    if (!imageURL || imageURL->empty()) return;
    auto presenter = QDXVozContainerHelper::mainViewController();
    if (!presenter) return;
    auto browser = std::make_shared<HolloSinglePhotoBrowser>(*imageURL);
    browser->setDisplayActionButton(true);
    browser->setInitialPageIndex(0);
    auto navigation = std::make_shared<UINavigationController>(browser);
    navigation->setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    navigation->setModalPresentationStyle(UIModalPresentationFullScreen);
    presenter->presentModalViewControllerAnimated(navigation, true);
}

void QDHolloiPadHelper::loginToQuendaWithTargetContainerController(const std::shared_ptr<NSObject>& target,
                                                                   const std::shared_ptr<UIViewController>&) {
    Class gate = NSClassFromString(kLoginGateClass);
    if (!gate || !respondsToClassSelector(gate, kLoginGateSelector)) return;
    std::weak_ptr<NSObject> weakTarget = target;
    auto done = NSBlock::blockWithFunction([weakTarget](bool loggedIn) {
        auto receiver = weakTarget.lock();
        if (loggedIn && receiver && receiver->respondsToSelector(kLoginToHolloSelector))
            receiver->performSelectorWithObject(kLoginToHolloSelector, Value());
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kLoginGateSelector, args);
}

std::optional<std::string> QDHolloiPadHelper::subtitleForHolloError(const Value& error) {
    auto nsError = error.objectAs<NSError>();
    if (!nsError) return std::string(kUnknownErrorText);
    if (nsError->domain() == kHolloErrorDomain) return std::string(holloErrorText(nsError->code()));
    auto message = loginErrorMessageForError(nsError);
    if (message && !message->empty()) return message;
    return std::string(kUnknownErrorText);
}

void QDHolloiPadHelper::trackHolloAction(int action) {
    static constexpr const char* kControls[] = {"Button-SendText", "Button-SendAudio", "Button-SendImage"};
    if (action < 0 || action > 2) return;
    QDXPage::ctrlClickedOnPage(kControls[action], Value(kChatPageName));
}
