// The add-to-cart panel of a SKU item (500 wide in the item page's step panels): the
// SKU choice, the price of the choice (with the chosen SKU's promotion price, see
// QDKapiSkuPromotionPriceLookup) and the confirm button. Confirm checks that every
// property has a value ("请选择 " and the missing names otherwise, nothing sent),
// passes the login gate (by the name "QDXUserAuthorizer") and adds one unit of the
// chosen SKU; on success it posts the cart badge (a SKU the cart already knows only
// shows the mark), shows "加入购物车成功" and pops itself. A refused session offers
// "重新登录", which clears the session and confirms again through the gate.
//
// The item page opens it for SKU items only; for an item without SKUs the first row is
// an empty row of height 0 and confirm adds the item without a SKU.
//
//   auto panel = QDXItemAddToCartSkuViewController::initWithKapiItemDetail(model);
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIViewController.h"

class QDAuctionAddCartModel;
class QDKapiItemDetailModel;
class QDKapiSkuPromotionPriceLookup;
class QDKapiSkuSelectionControl;
class QDUserPromptView;
class UIButton;
class UILabel;
class UITableViewCell;

class QDXItemAddToCartSkuViewController : public UIViewController,
                                          public UITableViewDataSource,
                                          public UITableViewDelegate,
                                          public UIAlertViewDelegate {
    QD_CLASS(QDXItemAddToCartSkuViewController, UIViewController)
public:
    static constexpr double kPanelWidth = 480;
    static constexpr CGRect kHeaderFrame{{0, 0}, {480, 60}};
    static constexpr CGPoint kTitleOrigin{20, 20};
    static constexpr CGRect kSkuControlFrame{{0, 0}, {440, 400}};
    static constexpr CGPoint kSkuControlOrigin{20, 10};
    static constexpr double kRowPadding = 20;
    static constexpr CGPoint kPriceCaptionOrigin{20, 10};
    static constexpr double kPriceGap = 4;
    static constexpr double kPriceWidth = 200;
    static constexpr double kActionRowHeight = 91;
    static constexpr CGPoint kCheckErrorOrigin{108, 0};
    static constexpr CGRect kConfirmButtonFrame{{108, 20}, {264, 48}};
    static constexpr UIEdgeInsets kConfirmButtonCaps{0, 8, 0, 8};
    static constexpr int kCaptionGrey = 102;
    static constexpr const char* kTitle = "加入购物车";
    static constexpr const char* kPriceCaption = "价格";
    static constexpr const char* kConfirmTitle = "确   定";
    static constexpr const char* kChoosePrefix = "请选择";
    static constexpr const char* kAddingText = "正在加入购物车";
    static constexpr const char* kAddedText = "加入购物车成功";
    static constexpr const char* kFailedText = "添加到购物车失败";
    // A refusal whose msg is the code: more than is left of the SKU.
    static constexpr const char* kQuantityLackCode = "CART_ITEM_QUANTITY_LACK";
    static constexpr const char* kQuantityLackText = "库存不足,添加到购物车失败";
    static constexpr const char* kConfirmImageURL = "bundle://detail_orange_button_bkg.png";
    static constexpr const char* kConfirmHighlightedImageURL = "bundle://detail_orange_button_bkg_highlighted.png";
    static constexpr const char* kLoginGateClassName = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";

    QDXItemAddToCartSkuViewController() = default;
    ~QDXItemAddToCartSkuViewController() override;
    static std::shared_ptr<QDXItemAddToCartSkuViewController> initWithKapiItemDetail(
        std::shared_ptr<QDKapiItemDetailModel> model);

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    // skuId -> promotion price, as fetched so far.
    const std::map<std::string, std::string>& skuPromotionPriceMap() const;
    // Made on first use, with the panel as its action delegate.
    const std::shared_ptr<QDAuctionAddCartModel>& skuItemAddCartModel();
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    const std::shared_ptr<UITableViewCell>& skuControlCell() const { return skuControlCell_; }
    const std::shared_ptr<UITableViewCell>& priceCell() const { return priceCell_; }
    const std::shared_ptr<UITableViewCell>& actionCell() const { return actionCell_; }
    const std::shared_ptr<QDKapiSkuSelectionControl>& skuSelectionControl() const { return skuSelectionControl_; }
    const std::shared_ptr<UILabel>& pricePart1Label() const { return pricePart1Label_; }
    const std::shared_ptr<UILabel>& pricePart2Label() const { return pricePart2Label_; }
    const std::shared_ptr<QDUserPromptView>& checkErrorView() const { return checkErrorView_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }

    // ----- actions
    void setupViews();
    // YES when a SKU is chosen (or the item has none); otherwise the prompt line tells which is missing.
    bool check();
    void confirmAddCart(const std::shared_ptr<NSObject>& sender);
    void skuChanged(const std::shared_ptr<NSObject>& sender);
    void getPromotionForSelectedSku();
    void skuItemAddCartModelFinished(const std::shared_ptr<NSObject>& request);
    void skuItemAddCartFailed(const std::shared_ptr<NSObject>& request);
    void alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) override;

    // ----- view life
    void loadView() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

    // ----- table
    int64_t numberOfSectionsInTableView(UITableView*) override { return 1; }
    int64_t tableViewNumberOfRowsInSection(UITableView*, int64_t) override { return 3; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    void addChosenSku();

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<QDKapiSkuPromotionPriceLookup> priceLookup_;
    std::shared_ptr<QDAuctionAddCartModel> skuItemAddCartModel_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<UIView> headerView_;
    std::shared_ptr<UITableViewCell> skuControlCell_, priceCell_, actionCell_, emptySkuCell_;
    std::shared_ptr<QDKapiSkuSelectionControl> skuSelectionControl_;
    std::shared_ptr<UILabel> pricePart1Label_, pricePart2Label_;
    std::shared_ptr<QDUserPromptView> checkErrorView_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<UIAlertView> reloginAlert_;
};
