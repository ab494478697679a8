// My information, module 1 of the main screen: a styled form card with four rows (the
// user head with nick, avatar and credit; the default shipping address; the
// safety-code setting; the messaging sound switch) and the red logout button "注\t销".
//
// The user (QDUserInfoModel, by the logged-in nick) and the address list
// (QDAddressModel) load once per life of the view, when it first appears; each answer
// rebuilds the rows. A failure of either (other than "no address") shows the base error
// view over the card; its button (reload) and the next appearance load the failed models
// again. Until the address list has loaded the address row reads "...";
// with a default (or a first) address it reads "收货地址" and "<name>\t<address>" and
// opens the address book; without addresses it reads "无" and opens the new-address
// form. "QDXRefreshDefaultAddressNotification" loads the addresses again,
// "QDXRefreshShareAccountNotification" and "SERVICE_AUTHORIZED" rebuild the rows.
//
// The sound switch runs the chat helper ("QDHolloChatHelper", by name) to make sure
// of the messaging login; when the helper reports, the switch's position is stored
// (QDPrefsHelper) and copied to the messaging user's record. Logout asks in a panel
// slid up over the window's root container; "确定" posts
// "QDXUserDidLogoutNotification" with the "userNick" and "userId" that are known,
// which the main screen carries out.
//
// The share-accounts row (shareItem, its actions sinaShare and doubanShare and the
// share account detail they open) is built but not listed among the rows.
//
// Made by name (plainly or with "init"). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Platform/Runtime/Value.h"

class QDAddressItem;
class QDAddressModel;
class QDListDataSource;
class QDShareItem;
class QDTableControlItem;
class QDTableTextItem;
class QDUserHeadItem;
class QDUserInfoModel;
class QDXVerifyViewController;
class UIButton;
class UISwitch;

class QDXUserInfoViewController : public QDStylizeMTViewController, public QDStepNavigationContent {
    QD_CLASS(QDXUserInfoViewController, QDStylizeMTViewController)
public:
    static constexpr const char* kRefreshDefaultAddressNotification = "QDXRefreshDefaultAddressNotification";
    static constexpr const char* kRefreshShareAccountNotification = "QDXRefreshShareAccountNotification";
    static constexpr const char* kServiceAuthorizedNotification = "SERVICE_AUTHORIZED";
    static constexpr const char* kUserDidLogoutNotification = "QDXUserDidLogoutNotification";
    static constexpr const char* kTrackingPageName = "Page_MyInformation";
    static constexpr const char* kNotLoadedText = "...";
    static constexpr const char* kAddressCaption = "收货地址";
    static constexpr const char* kNoAddressText = "无";
    static constexpr const char* kSafetyCodeText = "安全码设置";
    static constexpr const char* kSoundCaption = "霍洛消息声音提醒";
    static constexpr const char* kShareText = "分享设置";
    static constexpr const char* kLogoutTitle = "注\t销";
    static constexpr const char* kLogoutQuestion = "确定要退出登录吗";
    static constexpr double kInfoCardY = 120, kInfoCardWidth = 398, kInfoCardHeight = 436;
    static constexpr double kInfoTableY = 174, kInfoTableWidth = 392, kInfoTableHeight = 372;
    static constexpr CGRect kLogoutFooterFrame{{0, 0}, {396, 68}};
    static constexpr CGRect kLogoutButtonFrame{{20, 10}, {355, 48}};
    static constexpr double kLogoutPanelHeight = 300;

    // The screen follows "SERVICE_AUTHORIZED" for its life.
    QDXUserInfoViewController();
    ~QDXUserInfoViewController() override;
    static std::shared_ptr<QDXUserInfoViewController> init();

    // ---- models and rows (each made on first use)
    const std::shared_ptr<QDUserInfoModel>& userInfoModel();
    const std::shared_ptr<QDAddressModel>& addressModel();
    // Every authorised service's sharer id to its stored "account" (or "default"),
    // built afresh on each call.
    Dictionary accountDictionary();
    // The configured sharer classes: the first is Sina's, the second Douban's.
    std::vector<Class> shareServiceList();
    const std::shared_ptr<QDUserHeadItem>& userHeadItem();
    const std::shared_ptr<QDAddressItem>& addressItem();
    const std::shared_ptr<QDTableTextItem>& saveItem();
    const std::shared_ptr<QDShareItem>& shareItem();
    // The switch is set to the stored preference on every call.
    const std::shared_ptr<QDTableControlItem>& holloSoundItem();
    const std::shared_ptr<QDListDataSource>& listDataSource();
    const std::shared_ptr<QDXVerifyViewController>& verifyViewController();
    const std::shared_ptr<NSObject>& holloSettingHelper() const { return holloSettingHelper_; }
    const std::shared_ptr<UIButton>& logoutButton() const { return logoutButton_; }
    const std::shared_ptr<UISwitch>& soundSwitch() const { return soundSwitch_; }

    // Drops the rows and shows them built afresh.
    void reloadData();

    // ---- actions
    void toAddressViewController();
    void toAddNewAddressViewController();
    void safeAction();
    void switchAction(const std::shared_ptr<NSObject>& sender);
    void sinaShare();
    void doubanShare();
    void logoutAccount();
    void logout();
    // The chat helper's report: the messaging login is there, the switch is stored.
    void openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId);
    // "SERVICE_AUTHORIZED": the sharer id's service shares automatically from now on.
    void updateService(const Value& sharerId);

    // ---- styled form hooks
    std::string titleImageName() override { return "user_title_info"; }
    std::string tableBackgroundImageName() override { return "user_image_table_background_short"; }
    CGRect tableBackgroundImageViewFrame() override;
    CGRect tableViewFrame() override;
    unsigned tableAutoresizingMask() override {
        return UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin;
    }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    // Loads the failed models again (and the screen's own, as the base does).
    void reload() override;
    // Not while a model of the screen has failed: the error view shows instead.
    bool canShowModel() override;

private:
    // Loads each model that failed again; YES when one was.
    bool loadFailedModels();
    bool modelsFailed() const;
    void shareWithService(size_t index, const char* control);
    void stopObservingRefreshes();
    void follow(const std::shared_ptr<Model>& model);
    void unfollowModels();

    std::shared_ptr<QDUserInfoModel> userInfoModel_;
    std::shared_ptr<QDAddressModel> addressModel_;
    // A failed load (for the addresses: other than "no address"): the row stays "...".
    bool addressLoadFailed_ = false;
    bool userInfoLoadFailed_ = false;
    // The last failure of either model, shown while one of them has failed.
    std::shared_ptr<NSError> modelsFailure_;
    std::shared_ptr<QDUserHeadItem> userHeadItem_;
    std::shared_ptr<QDAddressItem> addressItem_;
    std::shared_ptr<QDTableTextItem> saveItem_;
    std::shared_ptr<QDShareItem> shareItem_;
    std::shared_ptr<QDTableControlItem> holloSoundItem_;
    std::shared_ptr<UISwitch> soundSwitch_;
    std::shared_ptr<QDListDataSource> listDataSource_;
    std::shared_ptr<QDXVerifyViewController> verifyViewController_;
    std::shared_ptr<NSObject> holloSettingHelper_;
    std::shared_ptr<UIButton> logoutButton_;
    std::shared_ptr<NSObject> refreshDefaultAddressNotificationObserver_;
    std::shared_ptr<NSObject> refreshShareAccountNotificationObserver_;
    std::shared_ptr<NSObject> serviceAuthorizedObserver_;
};
