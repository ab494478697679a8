// Starts a chat with a seller (or only makes sure of the messaging login) for screens
// outside the messaging module: it walks the user through the app login (the installed
// QDHolloHelper's hook) and the messaging login as needed, then tells its delegate once,
// by the selector text "openChatViewWithTargetUserId:" (a delegate of another library only
// registers that selector; one of this library may derive from QDHolloChatHelperDelegate).
//
//   helper_ = QDHolloChatHelper::chatHelperWithTargetQuendaUserNickName(sellerNick, nullptr);
//   helper_->setDelegate(self<MyScreen>());
//   helper_->startChat();
//
// While it lives, the helper follows the messaging login: a login that starts lays the
// activity indicator over the parent's view (none without a parent), a failure removes
// it, a success removes it and opens the chat. Parent and delegate are not retained.
// Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class HUDActivityView;
class QDWapItem;
class UIViewController;

class QDHolloChatHelperDelegate {
public:
    virtual ~QDHolloChatHelperDelegate() = default;
    // The messaging id of the chat partner; nothing for a helper that only logs in.
    virtual void openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId) = 0;
};

class QDHolloChatHelper : public NSObject {
    QD_CLASS(QDHolloChatHelper, NSObject)
public:
    static constexpr const char* kOpenChatSelector = "openChatViewWithTargetUserId:";
    static constexpr const char* kConnectingText = "正在连接";

    // Use the factories (they start following the login); public for make_shared.
    QDHolloChatHelper() = default;
    ~QDHolloChatHelper() override;

    // "vovudura" in front of a nick that does not begin with it; nil stays nil.
    static std::optional<std::string> holloUserIdForNick(const std::optional<std::string>& nick);

    static std::shared_ptr<QDHolloChatHelper> chatHelperWithTargetQuendaUserNickNameParentViewController(
        const std::optional<std::string>& nick, const std::shared_ptr<UIViewController>& parent);
    static std::shared_ptr<QDHolloChatHelper> chatHelperWithTargetQuendaUserNickNameTargetItemParentViewController(
        const std::optional<std::string>& nick, const std::shared_ptr<QDWapItem>& item,
        const std::shared_ptr<UIViewController>& parent);
    static std::shared_ptr<QDHolloChatHelper> chatHelperWithTargetHolloUserIdParentViewController(
        const std::optional<std::string>& holloUserId, const std::shared_ptr<UIViewController>& parent);
    static std::shared_ptr<QDHolloChatHelper> chatHelperWithTargetHolloUserIdTargetItemParentViewController(
        const std::optional<std::string>& holloUserId, const std::shared_ptr<QDWapItem>& item,
        const std::shared_ptr<UIViewController>& parent);

    const std::optional<std::string>& targetHolloUserId() const { return targetHolloUserId_; }
    void setTargetHolloUserId(std::optional<std::string> id) { targetHolloUserId_ = std::move(id); }
    const std::shared_ptr<QDWapItem>& targetItem() const { return targetItem_; }
    void setTargetItem(std::shared_ptr<QDWapItem> item) { targetItem_ = std::move(item); }
    std::shared_ptr<UIViewController> parentViewController() const { return parent_.lock(); }
    void setParentViewController(const std::shared_ptr<UIViewController>& parent) { parent_ = parent; }
    bool needActivityIndicator() const { return needActivityIndicator_; }
    void setNeedActivityIndicator(bool need) { needActivityIndicator_ = need; }
    std::shared_ptr<NSObject> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NSObject>& delegate) { delegate_ = delegate; }
    bool isUsed() const { return isUsed_; }
    // Made on first use over the parent's view bounds.
    const std::shared_ptr<HUDActivityView>& activityIndicator();

    // App login, then messaging login, then the delegate (once).
    void startChat();
    // The messaging login (the app's login hook sends it after a successful app login).
    void loginToHollo(const std::shared_ptr<NSObject>& sender);

private:
    void followLogin();
    void showIndicator();
    void hideIndicator();
    void openChat();

    std::optional<std::string> targetHolloUserId_;
    std::shared_ptr<QDWapItem> targetItem_;
    std::weak_ptr<UIViewController> parent_;
    bool needActivityIndicator_ = true;
    std::weak_ptr<NSObject> delegate_;
    bool isUsed_ = false;
    std::shared_ptr<HUDActivityView> activityIndicator_;
    std::vector<std::shared_ptr<NSObject>> observers_;
};
