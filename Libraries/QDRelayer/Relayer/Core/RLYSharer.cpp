/*
 * Runs a share from start to end. The static entry points build a sharer of a class, give it an
 * item and call share(). share() checks authorisation, then either shows the share form (show,
 * then shareFormSave) or goes straight to tryToSend(), which calls the subclass's send().
 * Credentials and the auto-share flag are kept outside the object, in the RLY auth store and in
 * user defaults keyed by sharerId(), so any new instance of a class sees them. Reports go to
 * shareDelegate() and to notifications. The forms call back through the selector names registered
 * below, and pendingAction_ ties the login form back to the share that waited for it.
 */
#include "Libraries/QDRelayer/Relayer/Core/RLYSharer.h"

#include "Libraries/QDRelayer/Relayer/Core/Helpers/RLYRequest.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYCustomFormController.h"
#include "Platform/Network/NSMutableURLRequest.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/RunLoop/NSRunLoop.h"
#include "Platform/RunLoop/NSThread.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIImage.h"

// These strings must match those set on the forms in authorizationFormShow and show, and the
// delayed perform in sharerFinishedSending. If either side is renamed, that callback never
// arrives.
QD_REGISTER_CLASS(RLYSharer, b) {
    b.selector("share", &RLYSharer::share);
    b.selector("authorizationFormValidate:", &RLYSharer::authorizationFormValidate);
    b.selector("authorizationFormSave:", &RLYSharer::authorizationFormSave);
    b.selector("shareFormValidate:", &RLYSharer::shareFormValidate);
    b.selector("shareFormSave:", &RLYSharer::shareFormSave);
    b.selector("hideActivityView:", &RLYSharer::hideActivityView);
}

namespace {

constexpr const char* kSharerOfflineTitle = "离线";
constexpr const char* kSharerCloseButton = "关闭";

}  // namespace

// item_ starts as an empty item, and setItem swaps null for a new empty item, so item_ is never
// null for the flow's dereferences.
RLYSharer::RLYSharer() : item_(std::make_shared<RLYItem>()) {
    setModalPresentationStyle(UIModalPresentationStyle(RLY::modalPresentationStyle()));
    setModalTransitionStyle(UIModalTransitionStyle(RLY::modalTransitionStyle()));
}

RLYSharer::~RLYSharer() = default;

// ---------------------------------------------------------------- the class's description

bool RLYSharer::canShareType(int type) const {
    // Any type outside the four, including RLYShareTypeUndefined, is refused.
    switch (type) {
    case RLYShareTypeURL: return canShareURL();
    case RLYShareTypeText: return canShareText();
    case RLYShareTypeImage: return canShareImage();
    case RLYShareTypeFile: return canShareFile();
    default: return false;
    }
}

std::vector<std::shared_ptr<RLYFormFieldSettings>> RLYSharer::authorizationFormFields() const {
    return {RLYFormFieldSettings::labelKeyTypeStart("用户名", "username", RLYFormFieldTypeText, std::nullopt),
            RLYFormFieldSettings::labelKeyTypeStart("密码", "password", RLYFormFieldTypePassword, std::nullopt)};
}

void RLYSharer::logout() {
    // Clears every key of the login form, so a subclass that overrides authorizationFormFields has
    // its own keys cleared. After that, isAuthorized answers false when authentication is
    // required.
    for (const auto& field : authorizationFormFields()) RLY::removeAuthValueForKeyForSharer(field->key(), sharerId());
}

std::shared_ptr<RLYSharer> RLYSharer::sharerOfClass(Class sharerClass) {
    // A null class or a non-sharer class gives nullptr. The dynamic cast also gives nullptr if the
    // created instance is not a RLYSharer.
    if (!sharerClass || !sharerClass->isSubclassOfClass(staticClass())) return nullptr;
    return std::dynamic_pointer_cast<RLYSharer>(sharerClass->createInstance());
}

bool RLYSharer::isServiceAuthorized(Class sharerClass) {
    // A throwaway instance is used because the class description is virtual. isAuthorized reads
    // only the shared auth store, so the answer is the same for any instance of the class.
    auto sharer = sharerOfClass(sharerClass);
    return sharer && sharer->isAuthorized();
}

// ---------------------------------------------------------------- starting a share

std::shared_ptr<RLYSharer> RLYSharer::shareItem(Class sharerClass, const std::shared_ptr<RLYItem>& item) {
    auto sharer = sharerOfClass(sharerClass);
    if (!sharer) return nullptr;
    // Only this entry point records favourites. A null item is recorded as RLYShareTypeUndefined,
    // and setItem then replaces it with an empty item, which validateItem rejects.
    RLY::pushOnFavoritesForType(sharer->sharerId(), item ? item->shareType() : RLYShareTypeUndefined);
    sharer->setItem(item);
    sharer->share();
    return sharer;
}

std::shared_ptr<RLYSharer> RLYSharer::shareURL(Class sharerClass, std::shared_ptr<NSURL> url) {
    return shareURLTitle(sharerClass, std::move(url), std::nullopt);
}

std::shared_ptr<RLYSharer> RLYSharer::shareURLTitle(Class sharerClass, std::shared_ptr<NSURL> url,
                                                    std::optional<std::string> title) {
    auto sharer = sharerOfClass(sharerClass);
    if (!sharer) return nullptr;
    // The sharer is returned after share() has run, so by then it may already be showing a form,
    // waiting for login, queued or sending.
    sharer->setItem(RLYItem::URLTitle(std::move(url), std::move(title)));
    sharer->share();
    return sharer;
}

std::shared_ptr<RLYSharer> RLYSharer::shareImageTitle(Class sharerClass, std::shared_ptr<UIImage> image,
                                                      std::optional<std::string> title) {
    auto sharer = sharerOfClass(sharerClass);
    if (!sharer) return nullptr;
    sharer->setItem(RLYItem::imageTitle(std::move(image), std::move(title)));
    sharer->share();
    return sharer;
}

std::shared_ptr<RLYSharer> RLYSharer::shareText(Class sharerClass, std::string text) {
    auto sharer = sharerOfClass(sharerClass);
    if (!sharer) return nullptr;
    sharer->setItem(RLYItem::text(std::move(text)));
    sharer->share();
    return sharer;
}

std::shared_ptr<RLYSharer> RLYSharer::shareFileFilenameMimeTypeTitle(Class sharerClass, Bytes data,
                                                                     std::optional<std::string> filename,
                                                                     std::optional<std::string> mimeType,
                                                                     std::optional<std::string> title) {
    auto sharer = sharerOfClass(sharerClass);
    if (!sharer) return nullptr;
    sharer->setItem(RLYItem::fileFilenameMimeTypeTitle(std::move(data), std::move(filename), std::move(mimeType),
                                                       std::move(title)));
    sharer->share();
    return sharer;
}

// ---------------------------------------------------------------- delegate and hold

std::shared_ptr<RLYSharerDelegate> RLYSharer::shareDelegate() {
    // In own-delegate mode a pointer to the sharer is made on demand, not stored in
    // shareDelegate_. The lifetime hold comes only from retainSelf.
    if (ownDelegate_) return self<RLYSharer>();
    return shareDelegate_;
}

void RLYSharer::setShareDelegate(const std::shared_ptr<RLYSharerDelegate>& delegate) {
    // Raw pointers are compared, so the sharer is recognised whichever shared_ptr carries it.
    // Passing it switches back to own-delegate mode and restarts the hold.
    if (delegate.get() == static_cast<RLYSharerDelegate*>(this)) {
        ownDelegate_ = true;
        shareDelegate_.reset();
        holdWhileOwnDelegate();
        return;
    }
    // Any other delegate, null included, ends own-delegate mode and the hold. With null,
    // shareDelegate() returns nothing, so the base delegate's indicator, alerts, finish
    // notification and updateServiceSharing do not run.
    ownDelegate_ = false;
    shareDelegate_ = delegate;
    auto released = releaseSelf();
}

void RLYSharer::holdWhileOwnDelegate() {
    // Holds only an own-delegate sharer that is not yet held and is already owned by a shared_ptr.
    // An object not owned that way, for example one still being constructed, is not held.
    if (ownDelegate_ && !isRetainingSelf() && !weak_from_this().expired()) retainSelf();
}

// ---------------------------------------------------------------- flow

void RLYSharer::share() {
    holdWhileOwnDelegate();
    // keep pins the sharer for the whole call, so a callee that ends the hold cannot destroy it
    // mid-flow.
    auto keep = self<RLYSharer>();
    if (!authorize()) {
        // Value 1 marks the share to resume. authorizationFormSave calls share() directly, and
        // tryPendingAction resumes it from elsewhere.
        pendingAction_ = RLYPendingShare;
        return;
    }
    // The share that waited for authorisation runs now, once.
    if (pendingAction_ == RLYPendingShare) pendingAction_ = RLYPendingNone;
    // With auto-share on, the form is still the fallback when tryToSend returns false. That
    // happens when send() declines, queuing fails, or a quiet sharer is offline.
    if (!shouldAutoShare()) {
        show();
        return;
    }
    if (!tryToSend()) show();
}

bool RLYSharer::authorize() {
    holdWhileOwnDelegate();
    if (isAuthorized()) return true;
    promptAuthorization();
    return false;
}

bool RLYSharer::isAuthorized() {
    // For a class that needs authentication, one stored value under any login key is enough, so a
    // stored password with no username counts as authorised.
    if (!requiresAuthentication()) return true;
    for (const auto& field : authorizationFormFields())
        if (RLY::getAuthValueForKeyForSharer(field->key(), sharerId())) return true;
    return false;
}

void RLYSharer::promptAuthorization() {
    // When the network is needed and missing, no form appears and the share stays pending. In
    // quiet mode even the alert is skipped.
    if (!shareRequiresInternetConnection() || RLY::connected()) {
        authorizationFormShow();
        return;
    }
    if (!quiet_) showCloseAlert(kSharerOfflineTitle, NSString::stringWithFormat("你必须在线才能登陆到%@", sharerTitle()));
}

void RLYSharer::authorizationFormShow() {
    auto form = RLYCustomFormController::initWithStyleTitleRightButtonTitle(UITableViewStyleGrouped, "登陆", "登陆");
    form->addSectionHeaderFooter(authorizationFormFields(), std::nullopt, authorizationFormCaption());
    form->setDelegate(self());
    form->setValidateSelector("authorizationFormValidate:");
    form->setSaveSelector("authorizationFormSave:");
    form->setAutoSelect(true);
    // The login form is presented by the current helper, not placed inside this navigation
    // controller as the share form is.
    RLY::currentHelper()->showViewController(form);
}

void RLYSharer::authorizationFormSave(std::shared_ptr<RLYFormController> form) {
    if (!form) return;
    auto keep = self<RLYSharer>();
    auto values = form->formValues();
    // Only rows of the first section are stored, and a value whose key has no row is dropped. A
    // form with no sections stores nothing but still retries the share.
    if (!form->sections().empty())
        for (const auto& field : form->sections().front().rows)
            if (auto value = values.find(field->key()); value != values.end())
                RLY::setAuthValueForKeyForSharer(value->second, field->key(), sharerId());
    // share() runs authorize() again, so if the stored values still leave the sharer unauthorised,
    // the login form is prompted once more.
    share();
}

void RLYSharer::show() {
    // In the base class only links have fields. Any other type skips the form and calls tryToSend,
    // and its result is ignored here.
    auto fields = shareFormFieldsForType(item_->shareType());
    if (!fields) {
        tryToSend();
        return;
    }
    auto form = RLYCustomFormController::initWithStyleTitleRightButtonTitle(UITableViewStyleGrouped, "", "发送到");
    std::optional<std::string> footer;
    if (item_->URL()) footer = item_->URL()->absoluteString();
    form->addSectionHeaderFooter(std::move(*fields), std::nullopt, footer);
    // The auto-share switch must stay the second section, because shareFormSave reads it from
    // section index 1.
    if (canAutoShare())
        form->addSectionHeaderFooter({RLYFormFieldSettings::labelKeyTypeStart("自动分享", kAutoShareKey, RLYFormFieldTypeSwitch,
                                                                             shouldAutoShare() ? "1" : "0")},
                                     std::nullopt, std::string("选择自动分享在将来跳过这一步."));
    form->setDelegate(self());
    form->setValidateSelector("shareFormValidate:");
    form->setSaveSelector("shareFormSave:");
    // The share form becomes this controller's only view controller, and the sharer itself is then
    // presented.
    setViewControllersAnimated({form}, false);
    RLY::currentHelper()->showViewController(self<RLYSharer>());
}

std::optional<std::vector<std::shared_ptr<RLYFormFieldSettings>>> RLYSharer::shareFormFieldsForType(int type) {
    if (type != RLYShareTypeURL) return std::nullopt;
    return std::vector<std::shared_ptr<RLYFormFieldSettings>>{
        RLYFormFieldSettings::labelKeyTypeStart("标题", "title", RLYFormFieldTypeText, item_->title())};
}

void RLYSharer::shareFormValidate(std::shared_ptr<RLYFormController> form) {
    if (form) form->saveForm();
}

void RLYSharer::shareFormSave(std::shared_ptr<RLYFormController> form) {
    if (!form) return;
    auto keep = self<RLYSharer>();
    // Title, text and tags go to the item's own fields. Every other key that formValues returns,
    // the autoShare switch included, is stored as a custom value.
    for (const auto& [key, value] : form->formValues()) {
        if (key == "title") item_->setTitle(value);
        else if (key == "text") item_->setText(value);
        else if (key == "tags") item_->setTags(value);
        else item_->setCustomValueForKey(value, key);
    }
    if (canAutoShare()) {
        // "1" turns auto-share on and any other value turns it off. The choice persists in user
        // defaults for later shares of the class.
        auto second = form->formValuesForSection(1);
        if (auto autoShare = second.find(kAutoShareKey); autoShare != second.end())
            setShouldAutoShare(autoShare->second == "1");
    }
    tryToSend();
}

bool RLYSharer::tryToSend() {
    holdWhileOwnDelegate();
    auto keep = self<RLYSharer>();
    // Order matters: send when online or when no network is needed; otherwise queue, if offline
    // sharing is allowed, returning the queue's result; otherwise alert. Returning true after the
    // alert keeps share() from also showing the form.
    if (!shareRequiresInternetConnection() || RLY::connected()) return send();
    if (canShareOffline()) return RLY::addToOfflineQueueForSharer(item_, sharerId());
    if (quiet_) return false;
    showCloseAlert(kSharerOfflineTitle, NSString::stringWithFormat("你必须在线才能分享到%@", sharerTitle()));
    return true;
}

bool RLYSharer::validateItem() const {
    // Only the presence of the type's payload is checked, so, for example, a text item holding an
    // empty string passes.
    switch (item_->shareType()) {
    case RLYShareTypeURL: return item_->URL() != nullptr;
    case RLYShareTypeText: return item_->text().has_value();
    case RLYShareTypeImage: return item_->image() != nullptr;
    case RLYShareTypeFile: return item_->data().has_value();
    default: return false;
    }
}

void RLYSharer::tryPendingAction() {
    // Only value 1 resumes the share. share() clears it once authorised, so a second call after
    // success does nothing. Other values, such as RLYPendingRefreshedSend, are not handled here.
    if (pendingAction_ == RLYPendingShare) share();
}

std::string RLYSharer::shouldAutoShareKey(const std::string& sharerId) {
    // For a sharerId of "MySharer" the key is "MySharer_shouldAutoShare".
    return NSString::stringWithFormat("%@_shouldAutoShare", sharerId);
}

std::string RLYSharer::isSharedKey(const std::string& sharerId) { return NSString::stringWithFormat("%@_isShared", sharerId); }

bool RLYSharer::shouldAutoShare() const {
    return NSUserDefaults::standardUserDefaults()->boolForKey(shouldAutoShareKey(sharerId()));
}

void RLYSharer::setShouldAutoShare(bool shouldAutoShare) {
    NSUserDefaults::standardUserDefaults()->setBoolForKey(shouldAutoShare, shouldAutoShareKey(sharerId()));
}

std::optional<std::string> RLYSharer::getAuthValueForKey(const std::string& key) const {
    return RLY::getAuthValueForKeyForSharer(key, sharerId());
}

void RLYSharer::updateServiceSharing() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    // Announces once per sharer id. The flag is set only after posting, so when no "account" value
    // is stored it is tried again after the next finished share.
    if (defaults->boolForKey(isSharedKey(sharerId()))) return;
    auto account = RLY::getAuthValueForKeyForSharer("account", sharerId());
    if (!account) return;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(
        kRLYSharedNotification, Value::dictionary({{"share_Type", Value(sharerId())}, {"share_Account", Value(*account)}}));
    defaults->setBoolForKey(true, isSharedKey(sharerId()));
}

// ---------------------------------------------------------------- reports

void RLYSharer::postNotification(const char* name) {
    // The notification's object is the sharer itself, wrapped in a Value.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(name, Value(self<RLYSharer>()));
}

void RLYSharer::sendDidStart() {
    auto keep = self<RLYSharer>();
    if (auto delegate = shareDelegate()) delegate->sharerStartedSending(keep);
    postNotification(kRLYSendDidStartNotification);
}

void RLYSharer::sendDidFinish() {
    auto keep = self<RLYSharer>();
    // Posts no notification itself; kRLYSendDidFinishNotification comes from the base delegate's
    // sharerFinishedSending.
    if (auto delegate = shareDelegate()) delegate->sharerFinishedSending(keep);
}

void RLYSharer::sendDidFailShouldRelogin() {
    sendDidFailWithErrorShouldRelogin(RLY::error("%@", "不能授权,请重新登陆."), true);
}

void RLYSharer::sendDidFailWithErrorShouldRelogin(const std::shared_ptr<NSError>& error, bool shouldRelogin) {
    auto keep = self<RLYSharer>();
    // The error is stored before the delegate call, because the base delegate reads its detail
    // through sharer->lastError().
    lastError_ = error;
    if (auto delegate = shareDelegate()) delegate->sharerFailedWithErrorShouldRelogin(keep, error, shouldRelogin);
    postNotification(kRLYSendDidFailWithErrorNotification);
}

void RLYSharer::sendDidCancel() {
    auto keep = self<RLYSharer>();
    if (auto delegate = shareDelegate()) delegate->sharerCancelledSending(keep);
    postNotification(kRLYSendDidCancelNotification);
}

// ---------------------------------------------------------------- the base delegate

void RLYSharer::sharerStartedSending(const std::shared_ptr<RLYSharer>&) {
    // Quiet and authorise-only sharers show no progress box.
    if (quiet_ || isOnlyAuthorize_) return;
    RLYActivityIndicator::currentIndicator()->displayActivity(NSString::stringWithFormat("保存到%@", sharerTitle()));
}

void RLYSharer::sharerFinishedSending(const std::shared_ptr<RLYSharer>&) {
    auto keep = self<RLYSharer>();
    if (!quiet_ && !isOnlyAuthorize_) {
        // On the main thread the box reads completed, then the registered selector hides it after
        // kHideActivityDelay, one second.
        if (NSThread::isMainThread()) {
            RLYActivityIndicator::currentIndicator()->displayCompleted("已保存!");
            performSelectorWithObjectAfterDelay(keep, "hideActivityView:", Value(), kHideActivityDelay);
        } else {
            // Views are touched on the main thread only; from another thread the box is
            // hidden there at once.
            NSRunLoop::mainRunLoop()->post([keep] {
                RLYActivityIndicator::currentIndicator()->displayCompleted("已保存!");
                keep->hideActivityView(Value());
            });
        }
    }
    // Runs even when quiet, so the first-share announcement and the finish notification are still
    // posted.
    updateServiceSharing();
    postNotification(kRLYSendDidFinishNotification);
}

void RLYSharer::sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer,
                                                   const std::shared_ptr<NSError>&, bool shouldRelogin) {
    // A quiet sharer returns before the alert, the notification and the relogin prompt.
    if (quiet_) return;
    auto keep = self<RLYSharer>();
    hideActivityView(Value());
    std::string message;
    if (sharer && sharer->lastError()) {
        // The message uses the "error" entry of the error's userInfo, or an empty detail when that
        // entry is missing. With no stored error the alert's message is empty.
        Value detail = sharer->lastError()->userInfo()["error"];
        message = NSString::stringWithFormat("分享到%@发生错误:%@", sharer->sharerTitle(),
                                             detail.isNilOrNull() ? std::string() : detail.description());
    }
    showCloseAlert("错误", message);
    postNotification(kRLYSendDidFailedNotification);
    // The login form comes after the alert. Saving it calls share() again, which starts the share
    // over.
    if (shouldRelogin) promptAuthorization();
}

void RLYSharer::hideActivityView(const Value&) {
    // Hides only an indicator that exists and never creates one.
    if (auto indicator = RLYActivityIndicator::existingIndicator()) indicator->hide();
}

// ---------------------------------------------------------------- services for subclasses

void RLYSharer::showCloseAlert(const std::string& title, const std::string& message) {
    std::make_shared<UIAlertView>(title, message, nullptr, std::string(kSharerCloseButton), std::vector<std::string>())
        ->show();
}

std::optional<Bytes> RLYSharer::compressJPEGImageWithCompression(const std::shared_ptr<UIImage>& image, double quality) {
    if (!image) return std::nullopt;
    // Starting at 0.9, a 900,000-byte result is encoded again at 0.8, then 0.7, and so on. It
    // stops once the data is 700,000 bytes or less, or the quality is about 0.1. A start at or
    // below 0.1 is returned at once, however large.
    auto data = UIImageJPEGRepresentation(image.get(), quality);
    // Steps of a tenth down to 0.1 (the comparison allows for the steps' rounding).
    while (data && data->size() > kMaxJPEGBytes && quality > kJPEGQualityStep + 1e-9) {
        quality -= kJPEGQualityStep;
        data = UIImageJPEGRepresentation(image.get(), quality);
    }
    return data;
}

void RLYSharer::prepareRequestWithMultipartFormDataAndContentKey(NSMutableURLRequest& request, const Bytes& pictureData,
                                                                 const std::string& contentKey) {
    request.setValueForHTTPHeaderField(
        NSString::stringWithFormat("multipart/form-data;  charset=utf-8; boundary=%@", kMultipartBoundary), "Content-Type");
    Bytes body;
    auto append = [&body](std::string_view text) { body.insert(body.end(), text.begin(), text.end()); };
    // The body has two parts: the picture under the fixed name and filename "pic" as image/jpg,
    // then the item's text (empty if missing) under contentKey. A closing boundary ending in "--"
    // follows.
    append(NSString::stringWithFormat("--%@\r\n", kMultipartBoundary));
    append("Content-Disposition: form-data; name=\"pic\"; filename=\"pic\"\r\n");
    append("Content-Type: image/jpg\r\n\r\n");
    body.insert(body.end(), pictureData.begin(), pictureData.end());
    append("\r\n");
    append(NSString::stringWithFormat("--%@\r\n", kMultipartBoundary));
    append(NSString::stringWithFormat("Content-Disposition: form-data; name=\"%@\"\r\n\r\n", contentKey));
    append(item_->text().value_or(""));
    append("\r\n");
    append(NSString::stringWithFormat("--%@--\r\n", kMultipartBoundary));
    // A form body set before (and signed) gave its own length.
    request.setValueForHTTPHeaderField(std::to_string(body.size()), "Content-Length");
    request.setHTTPBody(std::move(body));
}

void RLYSharer::viewDidDisappear(bool animated) {
    UINavigationController::viewDidDisappear(animated);
    // The base class handles the disappearance first, then the current helper is told the sharer
    // was dismissed.
    RLY::currentHelper()->viewWasDismissed();
}
