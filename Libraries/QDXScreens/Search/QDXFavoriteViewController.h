// The user's favourite items (type 1) or favourite shops (type 0), modules 3 and 4 of
// the main screen, made by name with "initWithFavoriteType:". Under a 64-point header
// ("宝贝收藏" or "店铺收藏", the edit button "编 辑" / "完 成" and the refresh button) the
// list pages through the favourites model, 21 entries at a time, with a loading row at
// its end. An item opens the paged item-detail home over the list at its row ("QDXItemDetailHomeController",
// by name), a shop the shop screen, both pushed with transition style 5; coming back
// after a reload, the list loads pages until the last opened row exists and scrolls it
// to the middle.
//
// In edit mode a deleted entry leaves the list at once and its deletion
// ("com.quenda.favorite.api.deleteCollect") is sent; deletions made while one is on
// its way are sent one after the other. A failed deletion reloads the list, so the
// entry comes back. The loading, empty and error overlays end edit mode and disable the
// edit button; the list enables it. The favourites badge notification only marks the
// list for a reload at the next appearance. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Libraries/QDSDK/Classes/UserTrack/UIViewController+QDUserTrack.h"
#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDXScreens/Search/QDFavoriteDataSource.h"

class QDFavoriteDeleteItemModel;
class QDUserRefreshButton;
class QDXFavoriteDelegate;
class UIButton;
class VOXRequest;

class QDXFavoriteViewController : public QDTableViewController, public QDUserTrackPage {
    QD_CLASS(QDXFavoriteViewController, QDTableViewController)
public:
    static constexpr const char* kBadgeNotification = "fav_notification_QDNotificationCountView";
    static constexpr const char* kItemDetailHomeClass = "QDXItemDetailHomeController";
    static constexpr const char* kWrappedDetailHomeSelector = "wrappedDetailHomeWithDataModel:currentDataIndex:";
    static constexpr const char* kEditTitle = "编 辑";
    static constexpr const char* kDoneTitle = "完 成";
    static constexpr const char* kItemsHeaderTitle = "宝贝收藏";
    static constexpr const char* kShopsHeaderTitle = "店铺收藏";
    static constexpr const char* kPageBackgroundImageName = "image_background_default.png";
    static constexpr const char* kHeaderSeparatorImageName = "common_tableview_seperator";
    static constexpr const char* kEditButtonImageName = "fav_btn_edit1";
    static constexpr const char* kEditButtonHighlightedImageName = "fav_btn_edit2";
    static constexpr double kHeaderHeight = 64, kHeaderWidth = 768;
    static constexpr CGRect kHeaderTitleFrame{{20, 0}, {100, 64}};
    static constexpr double kHeaderSeparatorInset = 20;
    static constexpr double kEditButtonX = 636, kEditButtonFontSize = 14;
    static constexpr double kEditTitleRed = 177, kEditTitleGreen = 165, kEditTitleBlue = 155;
    static constexpr CGRect kRefreshButtonFrame{{720, 19}, {23, 28}};

    explicit QDXFavoriteViewController(int32_t type = 1);
    ~QDXFavoriteViewController() override;
    // initWithFavoriteType:
    static std::shared_ptr<QDXFavoriteViewController> initWithFavoriteType(int64_t type);

    int32_t favType() const { return favType_; }
    const std::shared_ptr<QDFavoriteDataSource>& favDataSource() const { return favDataSource_; }
    // Made once.
    const std::shared_ptr<QDXFavoriteDelegate>& favDelegate();
    const std::shared_ptr<QDFavoriteDeleteItemModel>& favDeleteModel() const { return favDeleteModel_; }
    const std::shared_ptr<QDUserRefreshButton>& refreshButton() const { return refreshButton_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }
    bool isNeedReloadForUpdate() const { return isNeedReloadForUpdate_; }
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(std::optional<NSIndexPath> indexPath) { selectedIndexPath_ = std::move(indexPath); }
    // Deletions waiting for the one on its way: (collect id, kind).
    size_t pendingDeletionCount() const { return pendingDeletions_.size(); }

    // The badge notification: reload at the next appearance.
    void reloadData(const std::shared_ptr<NSObject>& notification);
    void editButtonTouched(const std::shared_ptr<NSObject>& sender);
    void deleteItemSucceed(const std::shared_ptr<VOXRequest>& request);
    void deleteItemFailed(const std::shared_ptr<VOXRequest>& request);

    Value dataForUserTrack() const override;

    void reload() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void showLoading(bool show) override;
    void showEmpty(bool show) override;
    void showError(bool show) override;
    void showModel(bool show) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void modelDidFailLoadWithError(const std::shared_ptr<Model>& model, const std::shared_ptr<NSError>& error) override;
    void modelDidDeleteObjectAtIndexPath(const std::shared_ptr<Model>& model, const std::shared_ptr<NSObject>& object,
                                         const NSIndexPath& indexPath) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;

private:
    void setHeaderViewForFavType(int32_t type);
    void placeTable();
    // An overlay replaced the list: leave edit mode, no editing.
    void overlayShown();
    void restorePosition();
    void sendNextDeletion();

    int32_t favType_;
    std::shared_ptr<QDFavoriteDataSource> favDataSource_;
    std::shared_ptr<QDXFavoriteDelegate> favDelegate_;
    std::shared_ptr<QDFavoriteDeleteItemModel> favDeleteModel_;
    std::shared_ptr<QDUserRefreshButton> refreshButton_;
    std::shared_ptr<UIButton> editButton_;
    bool isNeedReloadForUpdate_ = false;
    std::optional<NSIndexPath> selectedIndexPath_;
    std::deque<std::pair<std::string, std::string>> pendingDeletions_;
    bool deletionOnItsWay_ = false;
    std::shared_ptr<NSObject> badgeObserver_;
};
