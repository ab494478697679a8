// One item's page inside the item-detail home: a column of icons (shop information,
// messaging with the seller, go to the seller's shop; a second-hand item "闲置" shows
// messaging only) beside the item's tab bar, which sits in an extra-panel container so
// the shop information and chat panels slide in over it from the left. The icons appear
// once the tab bar's detail has loaded (updateMasterIcons) and do nothing before; the
// messaging icon turns to the online picture when the seller is online. Going to the
// shop pops back to a shop screen of the same seller right below, else pushes one.
// Activation goes on to the tab bar (appearance and rotation reach it through the split
// view and the container); the page's tracking data is
// "item_id" plus the home's data.
//
//   auto page = QDXItemDetailSplitViewController::initWithWapItem(item);   // or initWithItemId
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDHollo/ChatHelper/QDHolloChatHelper.h"
#include "Libraries/QDHollo/ChatHelper/QDHolloContactStatusModel.h"
#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDIconSplitViewController.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailPage.h"

class QDItemDetailIconTableViewController;
class QDKapiItemDetailModel;
class QDWapItem;
class QDXItemDetailTabBarController;
class QDXShopInfoViewController;

class QDXItemDetailSplitViewController : public QDIconSplitViewController,
                                         public QDHolloChatHelperDelegate,
                                         public QDXItemDetailPage,
                                         public QDUserTrackPage {
    QD_CLASS(QDXItemDetailSplitViewController, QDIconSplitViewController)
public:
    static constexpr const char* kLoadingIconURL = "bundle://left_icon_loading.png";
    static constexpr const char* kShopInfoIconURL = "bundle://shop_info_icon.png";
    static constexpr const char* kHolloIconURL = "bundle://hollo_icon.png";
    static constexpr const char* kHolloOnlineIconURL = "bundle://hollo_online_icon.png";
    static constexpr const char* kGotoShopIconURL = "bundle://detail_go_to_shop.png";
    static constexpr const char* kSecondHandStatus = "闲置";
    static constexpr const char* kChatScreenClass = "QDXChirpyChatViewController";
    static constexpr double kCornerRadius = 2;

    // Fields only; use a factory.
    QDXItemDetailSplitViewController() = default;
    ~QDXItemDetailSplitViewController() override;
    static std::shared_ptr<QDXItemDetailSplitViewController> initWithWapItem(std::shared_ptr<QDWapItem> item);
    static std::shared_ptr<QDXItemDetailSplitViewController> initWithItemId(const std::string& itemId);

    const std::shared_ptr<QDWapItem>& item() const { return item_; }
    const std::string& itemId() const { return itemId_; }
    int holloIconIndex() const { return holloIconIndex_; }
    int shopInfoIconIndex() const { return shopInfoIconIndex_; }
    int gotoShopIconIndex() const { return gotoShopIconIndex_; }
    const std::shared_ptr<QDXShopInfoViewController>& shopInfoController() const { return shopInfoController_; }
    const std::shared_ptr<QDHolloChatHelper>& chatHelper() const { return chatHelper_; }

    // Made on first use (nil without an item and an id).
    const std::shared_ptr<QDXItemDetailTabBarController>& detailTabBarController();
    // Made on first use once the seller's nick is known.
    const std::shared_ptr<QDHolloContactStatusModel>& sellerHolloStatusModel();
    std::shared_ptr<QDItemDetailIconTableViewController> iconColumn();
    // The detail model of the tab bar's detail screen (nil before it exists).
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel() const;

    void updateMasterIcons();
    void startGetSellerHolloStatus();
    void becomeActive() override;
    void becomeInactive() override;
    void openChatViewWithTargetUserId(const std::optional<std::string>& targetUserId) override;
    void receiveHolloDidGiveUpLoginNotification(const std::shared_ptr<NSObject>& notification);
    Value dataForUserTrack() const override;

    std::shared_ptr<QDIconTableViewController> iconMasterController() override;
    std::shared_ptr<QDExtraViewContainerController> iconDetailController() override;
    std::shared_ptr<UIViewController> controllerForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                     const NSIndexPath& indexPath) override;
    void performActionForObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                           const NSIndexPath& indexPath) override;

    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void viewDidLoad() override;
    void viewDidUnload() override;

private:
    bool detailLoaded() const;

    std::shared_ptr<QDWapItem> item_;
    std::string itemId_;
    std::shared_ptr<QDXItemDetailTabBarController> detailTabBarController_;
    std::shared_ptr<QDXShopInfoViewController> shopInfoController_;
    std::shared_ptr<QDHolloChatHelper> chatHelper_;
    std::shared_ptr<QDHolloContactStatusModel> sellerHolloStatusModel_;
    int holloIconIndex_ = -1, shopInfoIconIndex_ = -1, gotoShopIconIndex_ = -1;
    bool observingGiveUp_ = false;
};
