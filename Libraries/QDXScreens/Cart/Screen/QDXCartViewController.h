// The cart module of the main screen: a header (title, edit and select-all buttons,
// selected units "%d件", selected amount "￥%@", settle) over the cart list
// (QDXCartListDataSource, QDXCartListDelegate, QDXCartListCell, QDXCartInvalidNumCell).
//
// The main screen makes it by name ("QDXCartViewController", plain init) and calls the
// class method "reloadWhenActive" by name. Other screens reach the cart helper (the
// selection, counts and the SKU buffer of additions) with the class method
// "cartHelper", also registered:
//
//   auto helper = QDXCartViewController::cartHelper();   // nil without a main screen
//   if (helper && !helper->hasSKU(skuId)) helper->addSku(skuId);
//
// It loads when it appears alone on its step panels (not when coming back from the
// order confirmation pushed over it), after every load renews the selection, clears the
// helper's SKU buffer of listed entries and posts the cart badge count. Settling pushes
// QDXCartConfirmViewController with the selected cart ids, 718 wide. Confirmed
// deletions and moves to the favourites remove the entry (found by the cartId sent,
// whether or not its row is in sight) and lower the badge by one. A change asked while
// the previous one of its kind is still under way is not sent: the row shows the
// entry's quantity again. A refused deletion of the invalid entries reloads the cart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Controllers/QDTableViewController.h"
#include "Libraries/QDUI/Views/QDNumberStepper.h"

class NewCartItem;
class QDCartDeleteItemModel;
class QDCartHelper;
class QDCartMoveFavoriteModel;
class QDCartUpdateItemModel;
class QDXCartListCell;
class QDXCartListDataSource;
class UIButton;
class UIImageView;
class UILabel;

class QDXCartViewController : public QDTableViewController, public QDNumberStepperDelegate {
    QD_CLASS(QDXCartViewController, QDTableViewController)
public:
    static constexpr const char* kBadgeNotification = "cart_notification_QDNotificationCountView";
    static constexpr const char* kClickDelete = "Page_ShoppingCart_Button-Delete";
    static constexpr const char* kClickMoveToFavorite = "Page_ShoppingCart_Button-MoveToFavorite";
    static constexpr const char* kClickAdd = "Page_ShoppingCart_Button-Add";
    static constexpr const char* kClickReduce = "Page_ShoppingCart_Button-Reduce";
    static constexpr const char* kClickShowFail = "Page_ShoppingCart_Button-ShowFail";
    static constexpr const char* kClickChooseAll = "Page_ShoppingCart_Button-ChooseAll";
    static constexpr const char* kClickEdit = "Page_ShoppingCart_Button-Edit";
    static constexpr const char* kClickPay = "Page_ShoppingCart_Button-Pay";
    static constexpr const char* kClickFailDelete = "Page_ShoppingCart_Button-FailDelete";
    static constexpr const char* kEditTitle = "编 辑";
    static constexpr const char* kDoneTitle = "完 成";
    static constexpr const char* kSelectAllTitle = "全 选";
    static constexpr const char* kSelectNoneTitle = "全不选";
    static constexpr const char* kSettleTitle = "结   算";
    static constexpr const char* kFavoriteActionTitle = "去收藏夹";
    static constexpr const char* kQuantityLackText = "库存不足,更新失败";
    static constexpr const char* kClearInvalidTitle = "清空失效宝贝";
    static constexpr double kTableY = 142;
    static constexpr double kConfirmWidth = 718;
    static constexpr double kFooterHeight = 90;
    static constexpr int32_t kFavoriteModule = 3;
    static constexpr unsigned kDetailTransitionStyle = 5;

    QDXCartViewController();
    ~QDXCartViewController() override;

    // The helper of the main screen's cart screen (made by the main screen on first
    // request), nil without one.
    static std::shared_ptr<QDCartHelper> cartHelper();
    // Reloads the cart when it is the top of its step panels.
    static void reloadWhenActive();
    // The cart screen a view lies in (through the views' controllers), or null.
    static QDXCartViewController* screenOfView(const UIView* view);

    const std::shared_ptr<QDXCartListDataSource>& cartDataSource() const { return cartListDataSource_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }
    const std::shared_ptr<UIButton>& allSelectBtn() const { return allSelectBtn_; }
    const std::shared_ptr<UIButton>& buyButton() const { return buyButton_; }
    const std::shared_ptr<UILabel>& auctionCountLabel() const { return auctionCountLabel_; }
    const std::shared_ptr<UILabel>& totalPriceLabel() const { return totalPriceLabel_; }
    const std::shared_ptr<UIView>& separatorInHeader() const { return separatorInHeader_; }
    const std::shared_ptr<QDCartDeleteItemModel>& deleteModel() const { return deleteModel_; }
    const std::shared_ptr<QDCartUpdateItemModel>& updateModel() const { return updateModel_; }
    const std::shared_ptr<QDCartMoveFavoriteModel>& moveModel() const { return moveModel_; }
    const std::shared_ptr<UIImageView>& tableOverbg();

    // ----- display
    void setHeaderView();
    void layoutView();
    void refreshControllerHeader();
    // YES loads the cart again; NO shows the lists as they are (an emptied cart turns
    // into the empty view).
    void refreshDisplayNeedReload(bool reload);
    bool isTableViewEditing() const;
    void setTableViewEditing(bool editing);
    void setTableViewFooterShow(bool show);
    void scrollToLastRow();
    void hideKeyBoard();
    void trackClick(const std::string& control);

    // ----- row operations
    void selectCartItem(const std::shared_ptr<NewCartItem>& entry, bool select);
    void deleteCartItem(const std::shared_ptr<NewCartItem>& entry);
    void moveCartItemToFav(const std::shared_ptr<NewCartItem>& entry);
    // Sends a new quantity; answers whether the row may show it (NO while the previous
    // change is still under way, which is not replaced).
    bool updateItemNumForCartItem(uint32_t number, const std::shared_ptr<NewCartItem>& entry);
    // Only leaves edit mode.
    void goToDetailWithCartItem(const std::shared_ptr<NewCartItem>& entry);
    // The visible entry row of the cartId, or null.
    std::shared_ptr<QDXCartListCell> tableCellWithCartItemWithCartId(const std::string& cartId);

    // ----- actions (registered)
    void editButtonAction(const std::shared_ptr<NSObject>& sender);
    void allSelectButtonAction(const std::shared_ptr<NSObject>& sender);
    void buyButtonAction(const std::shared_ptr<NSObject>& sender);
    void clearInValidItems(const std::shared_ptr<NSObject>& sender);
    void gotoFavoriteController();
    void updateNumSucceed(const std::shared_ptr<NSObject>& request);
    void updateNumFailed(const std::shared_ptr<NSObject>& request);
    void deleteItemSuccceed(const std::shared_ptr<NSObject>& request);
    void deleteItemFailed(const std::shared_ptr<NSObject>& request);
    void moveToFavoriteSucceed(const std::shared_ptr<NSObject>& request);
    void moveToFavoriteFailed(const std::shared_ptr<NSObject>& request);

    // ----- stepper delegate (forwarded by the rows)
    void didEndUpdateNumber(QDNumberStepper* stepper) override;

    // ----- table screen
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation orientation) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    bool canShowModel() override;
    CGRect rectForOverlayView() override;
    std::shared_ptr<UITableViewDelegate> createDelegate() override;
    void didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object, const NSIndexPath& indexPath) override;
    void modelDidFinishLoad(const std::shared_ptr<Model>& model) override;
    void showModel(bool show) override;
    void showError(bool show) override;
    void showEmpty(bool show) override;
    std::string selectorForEmpty() override { return "gotoFavoriteController"; }
    std::string actionButtonTitleForEmpty() override { return kFavoriteActionTitle; }

private:
    // Lays the backdrop behind everything in the view.
    void placeBackdrop(const std::shared_ptr<UIView>& place);
    void layOutTable();
    // The entry of a sent cartId in the cart's lists, or nil.
    std::shared_ptr<NewCartItem> entryWithCartId(const std::string& cartId) const;
    // Removes a confirmed entry and lowers the badge by one.
    void dropConfirmedEntry(const std::shared_ptr<NSObject>& request);

    std::shared_ptr<QDXCartListDataSource> cartListDataSource_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UIButton> editButton_;
    std::shared_ptr<UIButton> allSelectBtn_;
    std::shared_ptr<UIButton> buyButton_;
    std::shared_ptr<UIView> separatorInHeader_;
    std::shared_ptr<UILabel> auctionCountLabel_;
    std::shared_ptr<UILabel> totalPriceLabel_;
    std::shared_ptr<UIImageView> tableOverbg_;
    std::shared_ptr<QDCartDeleteItemModel> deleteModel_;
    std::shared_ptr<QDCartUpdateItemModel> updateModel_;
    std::shared_ptr<QDCartMoveFavoriteModel> moveModel_;
};
