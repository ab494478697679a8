// The shop's items, the right-hand column of the shop screen: an item result list with
// four sort buttons (popularity 0, new 5, price 1 / 2 toggling, sales 4), the in-shop
// search header over the rows, the category the category panel reports
// ("shopCateogry"), and a collect button left of the title that adds the shop to the
// favourites or removes it (after the login gate, reached by name). Each showing of the
// list asks the server whether the shop is collected. Clicks are recorded on the
// enclosing split screen (page "Shop").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UITextField.h"
#include "QDFavoriteAddItemModel.h"
#include "QDFavoriteDeleteItemModel.h"
#include "QDFilterDelegate.h"
#include "QDKapiShopItemListModel.h"
#include "QDShopCollectionCheckModel.h"
#include "QDXItemListViewController.h"

class UIImageView;

// An item list screen that is also the filter delegate, receiving the category panel's choice
// through finishFilterWithFrom, and the delegate of its own search field.
class QDXShopViewController : public QDXItemListViewController, public QDFilterDelegate, public UITextFieldDelegate {
    QD_CLASS(QDXShopViewController, QDXItemListViewController)
public:
    static constexpr const char* kListReason = "shop_itemlist";
    static constexpr const char* kSortReason = "shop_itemsort";
    // Pictures from the app bundle for the collect button's two states, collected and not
    // collected.
    static constexpr const char* kCollectImageURL = "bundle://shop_collect_icon.png";
    static constexpr const char* kUncollectImageURL = "bundle://shop_uncolloect_icon.png";
    // A printf-style format with one %ld, so the count passed must be a long; an int passed there
    // does not match the format on 64-bit builds.
    static constexpr const char* kCountFormat = "共%ld件宝贝";
    static constexpr const char* kSearchPlaceholder = "搜索店内宝贝";
    // Must match the key the category panel writes into its filter value, spelling included, or no
    // category is read.
    static constexpr const char* kCategoryKey = "shopCateogry";
    static constexpr const char* kFavoriteType = "0";
    static constexpr const char* kBadgeNotification = "fav_notification_QDNotificationCountView";
    static constexpr double kHeaderHeight = 100;
    // Width and height of the search field inside the header, which is kHeaderHeight (100 points)
    // tall.
    static constexpr CGSize kSearchFieldSize{300, 30};
    static constexpr double kSearchIconMargin = 20;
    // A negative vertical offset, so the pull picture is placed 120 points upward.
    static constexpr double kPullImageVoz = -120;
    static constexpr double kTitleAfterButton = 20;
    static constexpr double kHUDDelay = 1.0;

    // Any of the three may be nil.
    QDXShopViewController(std::optional<std::string> sellerNick, std::optional<std::string> sellerId,
                          std::optional<std::string> shopId);
    // Builds the screen owned by a shared_ptr; the optionals are copied into the constructor's
    // by-value parameters.
    static std::shared_ptr<QDXShopViewController> initWithSellerNickAndSellerIdAndShopId(
        const std::optional<std::string>& sellerNick, const std::optional<std::string>& sellerId,
        const std::optional<std::string>& shopId) {
        return std::make_shared<QDXShopViewController>(sellerNick, sellerId, shopId);
    }
    ~QDXShopViewController() override;

    const std::optional<std::string>& sellerNick() const { return sellerNick_; }
    const std::optional<std::string>& sellerId() const { return sellerId_; }
    const std::optional<std::string>& shopId() const { return shopId_; }
    bool isShopCollected() const { return isShopCollected_; }
    // Only sets the flag and redraws nothing itself.
    void setIsShopCollected(bool collected) { isShopCollected_ = collected; }
    const std::optional<std::string>& contentChangeReason() const { return contentChangeReason_; }

    // Returned by value, while the getters below return const references that stay valid only as
    // long as what they refer to.
    std::shared_ptr<QDKapiShopItemListModel> shopModel();
    const std::shared_ptr<QDFavoriteAddItemModel>& addFavoriteModel();
    const std::shared_ptr<QDFavoriteDeleteItemModel>& deleteFavoriteModel();
    const std::shared_ptr<QDShopCollectionCheckModel>& shopCollectionModel();
    const std::shared_ptr<UIView>& tableHeaderView();
    const std::shared_ptr<UITextField>& searchField() const { return searchField_; }
    const std::shared_ptr<UIButton>& collectButton() const { return collectButton_; }

    void refreshTitle();
    void refreshCollectButton();
    void setOrderSegmentStatus();
    void colloectButtonClicked(const std::shared_ptr<NSObject>& sender);
    // Request callbacks: the first pair answers adding or deleting the favourite, the second the
    // check of whether the shop is collected.
    void collectRequestFinished(const std::shared_ptr<NSObject>& request);
    void collectRequestFailed(const std::shared_ptr<NSObject>& request);
    void checkCollectionFinished(const std::shared_ptr<NSObject>& request);
    void checkCollectionFailed(const std::shared_ptr<NSObject>& request);

    // ----- item list hooks
    std::shared_ptr<QDSDKRequestModel> itemModel() override;
    std::shared_ptr<QDXItemListDataSource> newItemDataSource() override;
    // Returned by const reference, so the Value must outlive the caller's use of it.
    const Value& sortButtonsInfo() override;
    void sortButtonTouchedAtIndex(int index) override;
    void switchPositionSelected(int index) override;

    void viewDidLoad() override;
    void viewDidUnload() override;
    void didShowModel(bool firstTime) override;
    void showEmpty(bool show) override;
    std::shared_ptr<UIView> headerViewForEmpty() override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;

    // The filter delegate call; the chosen category arrives in the filter under kCategoryKey.
    void finishFilterWithFrom(const Value& filter, UIViewController* sender) override;
    bool textFieldShouldClear(UITextField* textField) override;
    bool textFieldShouldReturn(UITextField* textField) override;
    void textFieldDidEndEditing(UITextField* textField) override;

private:
    void recordClick(const std::string& control);
    void releaseActionModels();

    std::optional<std::string> sellerNick_, sellerId_, shopId_;
    // Starts false, so a new screen counts as not collected until told otherwise.
    bool isShopCollected_ = false;
    std::shared_ptr<QDKapiShopItemListModel> shopModel_;
    int orderObserverToken_ = 0;
    std::shared_ptr<QDFavoriteAddItemModel> addFavoriteModel_;
    std::shared_ptr<QDFavoriteDeleteItemModel> deleteFavoriteModel_;
    std::shared_ptr<QDShopCollectionCheckModel> shopCollectionModel_;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UITextField> searchField_;
    std::shared_ptr<UIImageView> pullView_;
    std::shared_ptr<UIButton> collectButton_;
    // Nil until a reason is set.
    std::optional<std::string> contentChangeReason_;
};
