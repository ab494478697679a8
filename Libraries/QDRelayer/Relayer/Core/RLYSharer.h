// The base of every sharer: a navigation controller that carries one item from its
// creation to the end of its send. share() asks for authorisation when the sharer
// is not authorised (the share then waits, pendingAction 1), shows the share form or,
// with automatic sharing on, sends at once; tryToSend() checks the network and keeps
// the item in the offline queue when it cannot go now; send() is the subclass's hook,
// which reports through sendDidStart() and one ending report (finish, failure or
// cancel) to the delegate and as notifications.
//
// A sharer is its own delegate unless told otherwise: the base delegate shows the
// progress box and the failure alert and announces the first share. As its own
// delegate a sharer keeps itself alive from the start of its first flow (share,
// authorise, send), so a short-lived caller may let go of it; setting another
// delegate, or none, ends that hold. Sharers are few and live on.
//
// What the platform's sharer classes describe with class methods (title, icon, the
// share types taken, whether the network or credentials are needed, the login
// form's fields, logout) are virtual functions reached through an instance.
//
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDRelayer/Relayer/Core/RLY.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYItem.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharerDelegate.h"
#include "Libraries/QDRelayer/Relayer/Core/RLYSharerProtocol.h"
#include "Libraries/QDRelayer/Relayer/Core/UI/RLYFormFieldSettings.h"
#include "Platform/UIKit/UINavigationController.h"

class NSMutableURLRequest;
class RLYFormController;
class RLYRequest;
class UIImage;

enum RLYPendingAction : int32_t { RLYPendingNone = 0, RLYPendingShare = 1, RLYPendingRefreshedSend = 2 };

class RLYSharer : public UINavigationController, public RLYSharerProtocol, public RLYSharerDelegate {
    QD_CLASS(RLYSharer, UINavigationController)
public:
    static constexpr size_t kMaxJPEGBytes = 700000;
    static constexpr double kJPEGQualityStep = 0.1;
    static constexpr const char* kMultipartBoundary = "0xKhTmLbOuNdArY";
    static constexpr double kHideActivityDelay = 1.0;
    static constexpr const char* kAutoShareKey = "autoShare";

    RLYSharer();
    ~RLYSharer() override;

    // ---- what the class describes
    virtual std::string sharerTitle() const { return ""; }
    std::string sharerId() const override { return className(); }
    virtual std::string sharerIcon() const { return className(); }
    virtual bool canShareURL() const { return false; }
    virtual bool canShareText() const { return false; }
    virtual bool canShareImage() const { return false; }
    virtual bool canShareFile() const { return false; }
    virtual bool canShareType(int type) const;
    virtual bool shareRequiresInternetConnection() const { return true; }
    virtual bool canShareOffline() const { return true; }
    virtual bool requiresAuthentication() const { return true; }
    virtual bool canAutoShare() const { return true; }
    virtual bool canShare() const { return true; }
    // The login form's fields: "用户名" (username) and "密码" (password).
    virtual std::vector<std::shared_ptr<RLYFormFieldSettings>> authorizationFormFields() const;
    virtual std::optional<std::string> authorizationFormCaption() const { return std::nullopt; }
    // Forgets the stored credentials of the class (every login form key).
    virtual void logout();
    void logoutOfClass() override { logout(); }
    // Whether a fresh sharer of the class is authorised (NO for a class that is no sharer).
    static bool isServiceAuthorized(Class sharerClass);
    // A new sharer of the class, or nothing when the class is no sharer.
    static std::shared_ptr<RLYSharer> sharerOfClass(Class sharerClass);

    // ---- starting a share (the sharer keeps itself alive; the caller need not keep it)
    // Moves the class to the front of the favourites for the item's type, then shares.
    static std::shared_ptr<RLYSharer> shareItem(Class sharerClass, const std::shared_ptr<RLYItem>& item);
    static std::shared_ptr<RLYSharer> shareURL(Class sharerClass, std::shared_ptr<NSURL> url);
    static std::shared_ptr<RLYSharer> shareURLTitle(Class sharerClass, std::shared_ptr<NSURL> url,
                                                    std::optional<std::string> title);
    static std::shared_ptr<RLYSharer> shareImageTitle(Class sharerClass, std::shared_ptr<UIImage> image,
                                                      std::optional<std::string> title);
    static std::shared_ptr<RLYSharer> shareText(Class sharerClass, std::string text);
    static std::shared_ptr<RLYSharer> shareFileFilenameMimeTypeTitle(Class sharerClass, Bytes data,
                                                                     std::optional<std::string> filename,
                                                                     std::optional<std::string> mimeType,
                                                                     std::optional<std::string> title);

    // ---- fields
    // The delegate (held); the sharer itself unless set otherwise.
    std::shared_ptr<RLYSharerDelegate> shareDelegate();
    void setShareDelegate(const std::shared_ptr<RLYSharerDelegate>& delegate);
    bool isOwnDelegate() const { return ownDelegate_; }
    const std::shared_ptr<RLYItem>& item() const { return item_; }
    void setItem(std::shared_ptr<RLYItem> item) { item_ = item ? std::move(item) : std::make_shared<RLYItem>(); }
    const std::shared_ptr<RLYFormController>& pendingForm() const { return pendingForm_; }
    void setPendingForm(std::shared_ptr<RLYFormController> form) { pendingForm_ = std::move(form); }
    const std::shared_ptr<RLYRequest>& request() const { return request_; }
    void setRequest(std::shared_ptr<RLYRequest> request) { request_ = std::move(request); }
    const std::shared_ptr<NSError>& lastError() const { return lastError_; }
    void setLastError(std::shared_ptr<NSError> error) { lastError_ = std::move(error); }
    bool quiet() const { return quiet_; }
    void setQuiet(bool quiet) { quiet_ = quiet; }
    int32_t pendingAction() const { return pendingAction_; }
    void setPendingAction(int32_t action) { pendingAction_ = action; }
    bool isOnlyAuthorize() const { return isOnlyAuthorize_; }
    void setIsOnlyAuthorize(bool onlyAuthorize) { isOnlyAuthorize_ = onlyAuthorize; }

    // ---- flow
    void share();
    // YES when authorised; otherwise prompts and answers NO.
    bool authorize();
    // Base: YES without authentication, else when a value is stored for one login form key.
    bool isAuthorized() override;
    // Base: the login form (online, or for a class that needs no network), else the
    // "离线" alert (unless quiet).
    virtual void promptAuthorization();
    void authorizationFormShow();
    // Base: accepts nothing (a subclass checks the values and calls the form's saveForm).
    virtual void authorizationFormValidate(std::shared_ptr<RLYFormController> form) {}
    // Stores the first section's values under their keys, then shares.
    virtual void authorizationFormSave(std::shared_ptr<RLYFormController> form);
    // The share form, or a send when the item's type has no form fields.
    void show();
    // Base: "标题" (title) for a link, none for every other type.
    virtual std::optional<std::vector<std::shared_ptr<RLYFormFieldSettings>>> shareFormFieldsForType(int type);
    // Base: saves at once.
    virtual void shareFormValidate(std::shared_ptr<RLYFormController> form);
    virtual void shareFormSave(std::shared_ptr<RLYFormController> form);
    // Sends now, or keeps the item for later when offline (see the class comment).
    virtual bool tryToSend();
    // The subclass's send: YES when sending has started or is done.
    virtual bool send() { return false; }
    bool validateItem() const;
    // A share that waited for authorisation (pendingAction 1) goes on, once.
    virtual void tryPendingAction();
    // Base: the stored per-sharer setting.
    virtual bool shouldAutoShare() const;
    void setShouldAutoShare(bool shouldAutoShare) override;
    std::optional<std::string> getAuthValueForKey(const std::string& key) const;
    // Announces the first finished share of the sharer with a stored account name.
    void updateServiceSharing();

    // ---- reports (subclasses, while they send)
    void sendDidStart();
    void sendDidFinish();
    void sendDidFailWithError(const std::shared_ptr<NSError>& error) { sendDidFailWithErrorShouldRelogin(error, false); }
    void sendDidFailShouldRelogin();
    void sendDidFailWithErrorShouldRelogin(const std::shared_ptr<NSError>& error, bool shouldRelogin);
    void sendDidCancel();

    // ---- the base delegate
    void sharerStartedSending(const std::shared_ptr<RLYSharer>& sharer) override;
    void sharerFinishedSending(const std::shared_ptr<RLYSharer>& sharer) override;
    void sharerFailedWithErrorShouldRelogin(const std::shared_ptr<RLYSharer>& sharer,
                                            const std::shared_ptr<NSError>& error, bool shouldRelogin) override;
    void sharerCancelledSending(const std::shared_ptr<RLYSharer>&) override {}
    void hideActivityView(const Value& ignored);

    // ---- services for subclasses
    // An alert with the title, the message and the one button "关闭".
    static void showCloseAlert(const std::string& title, const std::string& message);
    // JPEG data of the image at the quality, lowered in steps of 0.1 while longer than
    // 700,000 bytes and above 0.1; nothing when the image cannot be encoded.
    std::optional<Bytes> compressJPEGImageWithCompression(const std::shared_ptr<UIImage>& image, double quality);
    // A multipart body: the picture as "pic" and the item's text under the key; the
    // request's Content-Length becomes the body's length.
    void prepareRequestWithMultipartFormDataAndContentKey(NSMutableURLRequest& request, const Bytes& pictureData,
                                                          const std::string& contentKey);

    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void viewDidDisappear(bool animated) override;

protected:
    // Starts the hold of a sharer that is its own delegate.
    void holdWhileOwnDelegate();
    // The user default that tells whether the first share was announced.
    static std::string isSharedKey(const std::string& sharerId);

private:
    void postNotification(const char* name);
    static std::string shouldAutoShareKey(const std::string& sharerId);

    bool ownDelegate_ = true;
    std::shared_ptr<RLYSharerDelegate> shareDelegate_;
    std::shared_ptr<RLYItem> item_;
    std::shared_ptr<RLYFormController> pendingForm_;
    std::shared_ptr<RLYRequest> request_;
    std::shared_ptr<NSError> lastError_;
    bool quiet_ = false;
    int32_t pendingAction_ = RLYPendingNone;
    bool isOnlyAuthorize_ = false;
};
