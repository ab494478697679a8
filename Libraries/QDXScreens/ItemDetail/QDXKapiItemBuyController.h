// The buy panel (698 wide in the item page's step panels): the item's picture and row,
// the SKU choice for SKU items, the quantity with the stock, and the confirm button. On
// confirm it checks the input (the first failure shows in the red prompt line), records
// "Button-Confirm", passes the login gate (found by the name "QDXUserAuthorizer"; without
// one nothing happens) and pushes the order split screen, made by the name
// "QDXCreateOrderSplitViewController" with "initWithCreateOrderData:", 700 wide, with a
// filled QDCreateTradeInfo. While the item's price is a range the chosen SKU's price and
// promotion price show in the item row (QDKapiSkuPromotionPriceLookup).
//
//   auto panel = QDXKapiItemBuyController::initWithKapiItemDetail(model);
//   steps->pushViewControllerWithContentInfoAnimated(panel, info, true);
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDUI/Views/QDNumberStepper.h"
#include "Platform/UIKit/UIGeometry.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"

class NSNotification;
class QDKapiBuyItemCell;
class QDKapiItemDetailModel;
class QDKapiSkuPromotionPriceLookup;
class QDKapiSkuSelectionControl;
class QDUserPromptView;
class RemoteImageView;
class UIButton;
class UILabel;
class UITableViewCell;

class QDXKapiItemBuyController : public UIViewController,
                                 public UITableViewDataSource,
                                 public UITableViewDelegate,
                                 public UITextFieldDelegate,
                                 public QDNumberStepperDelegate {
    QD_CLASS(QDXKapiItemBuyController, UIViewController)
public:
    static constexpr const char* kTitle = "购买宝贝";
    static constexpr double kImageColumnWidth = 172;
    static constexpr CGRect kItemImageFrame{{20, 20}, {132, 132}};
    static constexpr double kTableWidth = 506;
    static constexpr double kDefaultRowHeight = 500;
    static constexpr CGRect kSkuControlFrame{{20, 8}, {466, 400}};
    static constexpr double kSkuRowPadding = 20;
    static constexpr double kBuyCountRowHeight = 70;
    static constexpr double kBuyRowHeight = 80;
    static constexpr CGPoint kCheckErrorOrigin{120, 10};
    static constexpr CGRect kConfirmButtonFrame{{120, 32}, {266, 48}};
    static constexpr UIEdgeInsets kConfirmButtonCaps{0, 8, 0, 8};
    static constexpr double kStepperTopGap = 16;
    static constexpr CGSize kStepperSize{130, 30};
    static constexpr double kStoreCountX = 158;
    static constexpr CGSize kStoreCountSize{150, 28};
    static constexpr double kStoreCountWhite = 80.0 / 255;
    static constexpr double kOrderScreenWidth = 700;
    static constexpr int kImageColumnGrey = 242;
    static constexpr const char* kConfirmTitle = "确   定";
    static constexpr const char* kBuyCountTitle = "购买数量";
    static constexpr const char* kStoreCountFormatPrefix = "(库存";
    static constexpr const char* kStoreCountFormatSuffix = "件)";
    static constexpr const char* kEnterQuantity = "请输入购买数量";
    static constexpr const char* kChoosePrefix = "请选择";
    static constexpr const char* kOverStock = "购买数量超过宝贝库存";
    static constexpr const char* kConfirmControlName = "Button-Confirm";
    static constexpr const char* kPictureSuffix = "_160x160.jpg";
    static constexpr const char* kOrderPictureSuffix = "_120x120.jpg";
    static constexpr const char* kOrderScreenClassName = "QDXCreateOrderSplitViewController";
    static constexpr const char* kOrderScreenInitializer = "initWithCreateOrderData:";
    static constexpr const char* kLoginGateClassName = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";
    static constexpr const char* kConfirmImageURL = "bundle://detail_orange_button_bkg.png";
    static constexpr const char* kConfirmHighlightedImageURL = "bundle://detail_orange_button_bkg_highlighted.png";
    static constexpr const char* kStepperFieldImageURL = "bundle://detail_buy_count_stepper_input.png";
    static constexpr const char* kStepperIncreaseImageURL = "bundle://detail_buy_count_increase.png";
    static constexpr const char* kStepperDecreaseImageURL = "bundle://detail_buy_count_decrease.png";

    QDXKapiItemBuyController() = default;
    ~QDXKapiItemBuyController() override;
    // initWithKapiItemDetail: keeps the model; the views come with the panel's view.
    static std::shared_ptr<QDXKapiItemBuyController> initWithKapiItemDetail(std::shared_ptr<QDKapiItemDetailModel> model);

    // ----- the panel's parts
    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    const std::shared_ptr<UIView>& itemImageBackgroundView() const { return itemImageBackgroundView_; }
    const std::shared_ptr<RemoteImageView>& itemImageView() const { return itemImageView_; }
    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QDKapiSkuSelectionControl>& skuSelectionControl() const { return skuSelectionControl_; }
    const std::shared_ptr<QDKapiBuyItemCell>& itemCell() const { return itemCell_; }
    const std::shared_ptr<UITableViewCell>& buyCountCell() const { return buyCountCell_; }
    const std::shared_ptr<QDNumberStepper>& buyNumberStepper() const { return buyNumberStepper_; }
    const std::shared_ptr<UILabel>& storeCountLabel() const { return storeCountLabel_; }
    const std::shared_ptr<QDUserPromptView>& checkErrorView() const { return checkErrorView_; }
    const std::shared_ptr<UIButton>& confirmButton() const { return confirmButton_; }
    // skuId -> promotion price, as fetched so far.
    const std::map<std::string, std::string>& skuPromotionPriceMap() const;

    // ----- actions
    void skuChanged(const std::shared_ptr<NSObject>& sender);
    void getPromotionForSelectedSku();
    // YES when the purchase may go on; otherwise the prompt line tells why.
    bool check();
    void startBuy(const std::shared_ptr<NSObject>& sender);
    void gotoOrderConfirm(const std::shared_ptr<NSObject>& sender);
    // The stepper's action: shows the accepted number.
    void updateItemNumSender(int64_t number, const std::shared_ptr<NSObject>& stepper);
    // Lays the picture column and the table out over the view's bounds.
    void layoutSubviews();

    // ----- view life
    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

    // ----- table
    int64_t numberOfSectionsInTableView(UITableView* tableView) override;
    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override { return 1; }
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                    const NSIndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

    // ----- stepper and field
    void invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper* stepper) override;
    void didChangeUpdateNumber(QDNumberStepper* stepper) override;
    bool textFieldShouldReturn(UITextField* textField) override;

private:
    void createCells();
    void keyboardWillShow(const std::shared_ptr<NSNotification>& notification);
    void keyboardWillHide(const std::shared_ptr<NSNotification>& notification);
    void stopObservingKeyboard();
    bool quantityFieldIsEditing() const;
    CGRect tableFrame();
    int32_t quantity() const;

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<UIView> itemImageBackgroundView_;
    std::shared_ptr<RemoteImageView> itemImageView_;
    std::shared_ptr<UITableView> tableView_;
    std::shared_ptr<QDKapiSkuSelectionControl> skuSelectionControl_;
    std::shared_ptr<QDKapiBuyItemCell> itemCell_;
    std::shared_ptr<UITableViewCell> buyCountCell_, buyCell_;
    std::shared_ptr<QDNumberStepper> buyNumberStepper_;
    std::shared_ptr<UILabel> storeCountLabel_;
    std::shared_ptr<QDUserPromptView> checkErrorView_;
    std::shared_ptr<UIButton> confirmButton_;
    std::shared_ptr<QDKapiSkuPromotionPriceLookup> priceLookup_;
    std::vector<std::shared_ptr<NSObject>> keyboardObservers_;
    bool tableShrunkForKeyboard_ = false;
};
