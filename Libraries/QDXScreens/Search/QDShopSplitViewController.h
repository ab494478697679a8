// The screen of one shop, told which shop by any of the seller's nick, the seller id
// or the shop id. It loads the shop information first (the white loading box over the
// view); only then does it install the icon column (information, categories, rates,
// chat) and the shop's items (QDXShopViewController) in an extra-panel container, take
// the server's identities, record the visit in the browsing history (reached by name:
// "QDXBrowsingHistoryHelper") and ask whether the seller is online, which icon 3
// shows. A shop that cannot be loaded shows an error view with a back button.
// Registered with "init" and the identity setters, which URLs and other screens use.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDHollo/ChatHelper/QDHolloChatHelper.h"
#include "Libraries/QDHollo/ChatHelper/QDHolloContactStatusModel.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"
#include "QDShopInfoModel.h"

class ActivityLabel;
class QDErrorView;
class QDShopIconViewController;
class QDXShopCategoryViewController;
class QDXShopInfoViewController;
class QDXShopRateViewController;
class QDXShopViewController;
class UIButton;

class QDShopSplitViewController : public QDIconSplitViewController,
                                  public QDHolloChatHelperDelegate,
                                  public QDUserTrackPage {
    QD_CLASS(QDShopSplitViewController, QDIconSplitViewController)
public:
    static constexpr const char* kLoadingIconURL = "bundle://left_icon_loading.png";
    static constexpr const char* kIconURLs[] = {"bundle://shop_info_icon.png", "bundle://shop_category_icon.png",
                                                "bundle://shop_rate_icon.png", "bundle://hollo_icon.png"};
    static constexpr const char* kOnlineIconURL = "bundle://hollo_online_icon.png";
    static constexpr uint32_t kChatIconIndex = 3;
    static constexpr double kPanelWidth = 305;
    static constexpr CGRect kBackButtonFrame{{12, 24}, {68, 68}};
    static constexpr const char* kChatScreenClass = "QDXChirpyChatViewController";
    static constexpr const char* kLoadingTitle = "正在加载...";

    // Fields only; use init.
    QDShopSplitViewController() = default;
    ~QDShopSplitViewController() override;
    static std::shared_ptr<QDShopSplitViewController> init();

    const std::optional<std::string>& sellerNick() const { return sellerNick_; }
    void setSellerNick(std::optional<std::string> nick) { sellerNick_ = std::move(nick); }
    const std::optional<std::string>& sellerId() const { return sellerId_; }
    void setSellerId(std::optional<std::string> id) { sellerId_ = std::move(id); }
    const std::optional<std::string>& shopId() const { return shopId_; }
    void setShopId(std::optional<std::string> id) { shopId_ = std::move(id); }
    const std::optional<std::string>& trackCode() const { return trackCode_; }
    void setTrackCode(std::optional<std::string> code) { trackCode_ = std::move(code); }
    // Passed to the item list when it exists; dropped before.
    void setIsShopCollected(bool collected);

    // Made on first use; every call copies the identities into it.
    const std::shared_ptr<QDShopInfoModel>& shopInfoModel();
    // Made on first use once the nick is known; nil before.
    const std::shared_ptr<QDHolloContactStatusModel>& sellerHolloStatusModel();
    // Made on first use once the information is loaded; nil before.
    const std::shared_ptr<QDXShopViewController>& shopViewController();
    std::shared_ptr<QDShopIconViewController> iconColumn();
    const std::shared_ptr<QDErrorView>& errorView() const { return errorView_; }
    const std::shared_ptr<ActivityLabel>& loadingView() const { return loadingView_; }
    const std::shared_ptr<QDHolloChatHelper>& chatHelper() const { return chatHelper_; }

    void backButtonClicked(const std::shared_ptr<NSObject>& sender);
    void receiveHolloDidGiveUpLoginNotification(const std::shared_ptr<NSObject>& notification);
    void openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId) override;

    std::shared_ptr<QDIconTableViewController> iconMasterController() override;
    std::shared_ptr<QDExtraViewContainerController> iconDetailController() override;
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) override;
    Value dataForUserTrack() const override;

    std::string defaultTitleForLoading() override;
    bool shouldReload() override { return false; }
    void showLoading(bool show) override;
    void showError(bool show) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;

private:
    bool infoLoaded();
    void askOnlineState();

    std::optional<std::string> sellerNick_, sellerId_, shopId_, trackCode_;
    std::shared_ptr<QDShopInfoModel> shopInfoModel_;
    std::shared_ptr<QDHolloContactStatusModel> sellerHolloStatusModel_;
    std::shared_ptr<QDXShopViewController> shopViewController_;
    std::shared_ptr<QDXShopInfoViewController> infoPanel_;
    std::shared_ptr<QDXShopCategoryViewController> categoryPanel_;
    std::shared_ptr<QDXShopRateViewController> ratePanel_;
    std::shared_ptr<QDHolloChatHelper> chatHelper_;
    std::shared_ptr<QDErrorView> errorView_;
    std::shared_ptr<ActivityLabel> loadingView_;
    bool observingGiveUp_ = false;
};
