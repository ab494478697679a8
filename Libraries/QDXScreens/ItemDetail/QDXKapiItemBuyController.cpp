/*
 * Runs the purchase panel for one item: a grey column with the item picture on the left, and a
 * table on the right. The table has four sections: the item cell, the SKU chooser, the quantity
 * stepper with a stock label, and the confirm button. The SKU control, the price lookup and the
 * stock label move together through skuChanged. check validates quantity and SKU before startBuy
 * passes through a login gate class found by name, whose callback leads to gotoOrderConfirm
 * pushing the order screen. Views are built in loadView, viewDidLoad and createCells and dropped
 * in viewDidUnload. Keyboard notifications shrink the table while the quantity field is being
 * edited.
 */
#include "QDXKapiItemBuyController.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiBuyItemCell.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuPromotionPriceLookup.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Libraries/QDXScreens/Order/QDCreateTradeInfo.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/NSValue.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"

// The registered names are what the control targets call: skuChanged: from the SKU control,
// updateItemNum:sender: from the stepper and startBuy: from the confirm button.
QD_REGISTER_CLASS(QDXKapiItemBuyController, b) {
    b.initializer("initWithKapiItemDetail:", &QDXKapiItemBuyController::initWithKapiItemDetail);
    b.selector("skuChanged:", &QDXKapiItemBuyController::skuChanged);
    b.selector("getPromotionForSelectedSku", &QDXKapiItemBuyController::getPromotionForSelectedSku);
    b.selector("check", &QDXKapiItemBuyController::check);
    b.selector("startBuy:", &QDXKapiItemBuyController::startBuy);
    b.selector("gotoOrderConfirm:", &QDXKapiItemBuyController::gotoOrderConfirm);
    b.selector("updateItemNum:sender:", &QDXKapiItemBuyController::updateItemNumSender);
    b.readonlyProperty("itemDetailModel", &QDXKapiItemBuyController::itemDetailModel);
}

namespace {

constexpr const char* kBuySkuCellIdentifier = "SKUCell";
constexpr const char* kBuyCountCellIdentifier = "BuyCountCell";
constexpr const char* kBuyCellIdentifier = "BuyCell";
constexpr double kBuyRowTextFontSize = 16;
constexpr double kBuyCountMargin = 20;
constexpr double kStoreCountFontSize = 14;
constexpr double kStoreCountMinimumFontSize = 10;

// Only images already in the URL image cache are used, and a cache miss returns null. With cap
// insets the cached image is made resizable.
std::shared_ptr<UIImage> buyPanelImage(const char* url, const UIEdgeInsets* caps = nullptr) {
    auto image = URLImageResponse::cachedImageForURL(url);
    if (!image || !caps) return image;
    return UIImageResizable::qdResizableImageWithCapInsets(*image, *caps);
}

void styleBuyPanelRow(UITableViewCell& cell) {
    cell.setSelectionStyle(UITableViewCellSelectionStyleNone);
    if (auto label = cell.textLabel()) label->setFont(UIFont::boldSystemFontOfSize(kBuyRowTextFontSize));
}

// Stock text is prefix, quantity text and suffix; an absent quantity leaves just the prefix and
// suffix.
std::string storeCountText(const QDText& quantity) {
    return std::string(QDXKapiItemBuyController::kStoreCountFormatPrefix) + QDDataItem::textOrEmpty(quantity) +
           QDXKapiItemBuyController::kStoreCountFormatSuffix;
}

}  // namespace

std::shared_ptr<QDXKapiItemBuyController> QDXKapiItemBuyController::initWithKapiItemDetail(
    std::shared_ptr<QDKapiItemDetailModel> model) {
    auto controller = std::make_shared<QDXKapiItemBuyController>();
    // The model is stored first and then moved into the price lookup, so the controller and the
    // lookup share it.
    controller->itemDetailModel_ = model;
    controller->priceLookup_ = QDKapiSkuPromotionPriceLookup::initWithItemDetail(std::move(model));
    return controller;
}

QDXKapiItemBuyController::~QDXKapiItemBuyController() { stopObservingKeyboard(); }

const std::map<std::string, std::string>& QDXKapiItemBuyController::skuPromotionPriceMap() const {
    // A function-local empty map gives callers a valid reference when no lookup exists.
    static const std::map<std::string, std::string> none;
    return priceLookup_ ? priceLookup_->skuPromotionPriceMap() : none;
}

// ---------------------------------------------------------------- view life

void QDXKapiItemBuyController::loadView() {
    // 748 is only a starting height: layoutSubviews and the autoresizing masks make the column and
    // the table follow the real view height.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, kImageColumnWidth + kTableWidth, 748));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    itemImageBackgroundView_ = std::make_shared<UIView>();
    // The container sizes the panel after it appears: the column and the table follow its height.
    itemImageBackgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    itemImageBackgroundView_->setBackgroundColor(
        UIColor::colorWithRedGreenBlueAlpha(kImageColumnGrey / 255.0, kImageColumnGrey / 255.0, kImageColumnGrey / 255.0, 1));
    view->addSubview(itemImageBackgroundView_);

    itemImageView_ = std::make_shared<RemoteImageView>();
    itemImageView_->setFrame(kItemImageFrame);
    itemImageView_->setBackgroundColor(UIColor::whiteColor());
    RemoteImageViewQDXDefaultImage::setQDXDefaultImageBacGroundColor(
        *itemImageView_, RemoteImageViewQDXDefaultImage::kQDXSysDefaultImageName, UIColor::whiteColor());
    itemImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleBottomMargin);
    if (itemDetailModel_)
        if (auto picture = itemDetailModel_->itemImageUrlPath()) itemImageView_->setUrlPath(*picture + kPictureSuffix);
    view->addSubview(itemImageView_);

    tableView_ = std::make_shared<UITableView>(CGRectMake(kImageColumnWidth, 0, kTableWidth, 748), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);
    view->addSubview(tableView_);
    setView(view);
    layoutSubviews();

    auto center = NSNotificationCenter::defaultCenter();
    // The observer blocks hold the controller weakly, so the notification center does not keep it
    // alive. Earlier observers are removed first, so a repeated loadView after viewDidUnload does
    // not register twice.
    std::weak_ptr<QDXKapiItemBuyController> weak = weakSelf<QDXKapiItemBuyController>();
    stopObservingKeyboard();
    keyboardObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        UIKeyboardWillShowNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto panel = weak.lock()) panel->keyboardWillShow(note);
        }));
    keyboardObservers_.push_back(center->addObserverForNameObjectUsingBlock(
        UIKeyboardWillHideNotification, Value(), [weak](const std::shared_ptr<NSNotification>& note) {
            if (auto panel = weak.lock()) panel->keyboardWillHide(note);
        }));
}

void QDXKapiItemBuyController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(kTitle);
    tableView_->setRowHeight(kDefaultRowHeight);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setBackgroundColor(UIColor::whiteColor());
    // Without a model no cells are made, and the table reports 0 sections.
    if (!itemDetailModel_) return;
    createCells();
    if (itemDetailModel_->isSkuItem()) {
        // The SKU control exists only for SKU items. The price lookup is given it, it sends
        // skuChanged: on each value change, and sizeToFit sets the height that section 1's row
        // uses.
        skuSelectionControl_ = QDKapiSkuSelectionControl::initWithFrameItemDetail(kSkuControlFrame, itemDetailModel_);
        priceLookup_->setSkuSelectionControl(skuSelectionControl_);
        skuSelectionControl_->addTargetActionForControlEvents(this, "skuChanged:", UIControlEventValueChanged);
        // The control's change handling runs once with no sender before the table first loads.
        skuSelectionControl_->controlValueChanged(nullptr);
        skuSelectionControl_->sizeToFit();
    }
    tableView_->reloadData();
}

void QDXKapiItemBuyController::createCells() {
    itemCell_ = std::make_shared<QDKapiBuyItemCell>();
    itemCell_->setItemDetailModel(itemDetailModel_);
    // The price lookup writes prices into the item cell's label, so it gets the label before any
    // SKU change.
    priceLookup_->setPriceLabel(itemCell_->priceLabel());

    buyCountCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kBuyCountCellIdentifier);
    styleBuyPanelRow(*buyCountCell_);
    auto title = std::make_shared<UILabel>();
    title->setText(kBuyCountTitle);
    if (auto font = QDXStyleSheet::globalFont("smallFont")) title->setFont(font);
    if (auto grey = QDXStyleSheet::globalColor("light102GrayColor")) title->setTextColor(grey);
    title->setBackgroundColor(UIColor::clearColor());
    title->sizeToFit();
    title->setFrame(CGRect{{kBuyCountMargin, 0}, title->frame().size});
    buyCountCell_->contentView()->addSubview(title);

    // The stepper sits below the title at y = title height + kStepperTopGap, and the stock label
    // is placed 2 points lower on the same line.
    const double stepperY = title->frame().size.height + kStepperTopGap;
    buyNumberStepper_ = std::make_shared<QDNumberStepper>(CGRect{{kBuyCountMargin, stepperY}, kStepperSize});
    buyNumberStepper_->setTargetAction(this, "updateItemNum:sender:");
    // The quantity starts at 1; quantity() reads it back from this field's text.
    buyNumberStepper_->numField()->setText("1");
    buyNumberStepper_->numField()->setBackground(buyPanelImage(kStepperFieldImageURL));
    buyNumberStepper_->increaseButton()->setImageForState(buyPanelImage(kStepperIncreaseImageURL), UIControlStateNormal);
    buyNumberStepper_->decreaseButton()->setImageForState(buyPanelImage(kStepperDecreaseImageURL), UIControlStateNormal);
    buyCountCell_->contentView()->addSubview(buyNumberStepper_);

    storeCountLabel_ = std::make_shared<UILabel>(CGRect{{kStoreCountX, stepperY + 2}, kStoreCountSize});
    storeCountLabel_->setFont(UIFont::systemFontOfSize(kStoreCountFontSize));
    storeCountLabel_->setTextColor(UIColor::colorWithWhiteAlpha(kStoreCountWhite, 1));
    storeCountLabel_->setNumberOfLines(1);
    storeCountLabel_->setMinimumFontSize(kStoreCountMinimumFontSize);
    storeCountLabel_->setBackgroundColor(UIColor::clearColor());
    // Before any SKU is chosen, the stock shown is the item's total quantity.
    storeCountLabel_->setText(storeCountText(itemDetailModel_->item ? itemDetailModel_->item->quantity : std::nullopt));
    buyCountCell_->contentView()->addSubview(storeCountLabel_);
}

void QDXKapiItemBuyController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // Keyboard observers are removed here and added again by the next loadView. The SKU control is
    // rebuilt by viewDidLoad and the confirm row by cellForRowAtIndexPath.
    stopObservingKeyboard();
    itemImageBackgroundView_.reset();
    itemImageView_.reset();
    tableView_.reset();
    skuSelectionControl_.reset();
    itemCell_.reset();
    buyCountCell_.reset();
    buyCell_.reset();
    buyNumberStepper_.reset();
    storeCountLabel_.reset();
    checkErrorView_.reset();
    confirmButton_.reset();
}

void QDXKapiItemBuyController::stopObservingKeyboard() {
    auto center = NSNotificationCenter::defaultCenter();
    // Each token from addObserverForNameObjectUsingBlock is removed, then the list is emptied so
    // no token is removed twice.
    for (auto& observer : keyboardObservers_) center->removeObserver(observer);
    keyboardObservers_.clear();
}

void QDXKapiItemBuyController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    layoutSubviews();
}

void QDXKapiItemBuyController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    UIViewController::didRotateFromInterfaceOrientation(fromOrientation);
    layoutSubviews();
}

CGRect QDXKapiItemBuyController::tableFrame() {
    // The table fills the height to the right of the image column; before the view is loaded that
    // height is 0.
    return CGRectMake(kImageColumnWidth, 0, kTableWidth, isViewLoaded() ? view()->bounds().size.height : 0);
}

void QDXKapiItemBuyController::layoutSubviews() {
    // Frames are set only once the view exists, and each missing view is skipped.
    if (!isViewLoaded()) return;
    const double height = view()->bounds().size.height;
    if (itemImageBackgroundView_) itemImageBackgroundView_->setFrame(CGRectMake(0, 0, kImageColumnWidth, height));
    if (itemImageView_) itemImageView_->setFrame(kItemImageFrame);
    if (tableView_) tableView_->setFrame(tableFrame());
}

// ---------------------------------------------------------------- table

int64_t QDXKapiItemBuyController::numberOfSectionsInTableView(UITableView*) { return itemDetailModel_ ? 4 : 0; }

std::shared_ptr<UITableViewCell> QDXKapiItemBuyController::tableViewCellForRowAtIndexPath(UITableView*,
                                                                                       const NSIndexPath& indexPath) {
    switch (indexPath.section()) {
        case 0:
            // Sections 0 and 2 return the cells createCells made. Section 1 builds a new cell on
            // each call and moves the single SKU control into it.
            return itemCell_;
        case 1: {
            auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kBuySkuCellIdentifier);
            styleBuyPanelRow(*cell);
            if (skuSelectionControl_) cell->contentView()->addSubview(skuSelectionControl_);
            return cell;
        }
        case 2:
            return buyCountCell_;
        default:
            break;
    }
    // The confirm row is built once and reused. The prompt view that check and the stepper write
    // to starts at zero size at kCheckErrorOrigin, and the button sends startBuy: on touch up.
    if (!buyCell_) {
        buyCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kBuyCellIdentifier);
        styleBuyPanelRow(*buyCell_);
        if (!checkErrorView_) checkErrorView_ = std::make_shared<QDUserPromptView>(CGRect{kCheckErrorOrigin, {0, 0}});
        buyCell_->contentView()->addSubview(checkErrorView_);
        confirmButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        confirmButton_->setFrame(kConfirmButtonFrame);
        confirmButton_->setTitleForState(kConfirmTitle, UIControlStateNormal);
        confirmButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        confirmButton_->setBackgroundImageForState(buyPanelImage(kConfirmImageURL, &kConfirmButtonCaps), UIControlStateNormal);
        confirmButton_->setBackgroundImageForState(buyPanelImage(kConfirmHighlightedImageURL, &kConfirmButtonCaps),
                                                   UIControlStateHighlighted);
        confirmButton_->addTargetActionForControlEvents(this, "startBuy:", UIControlEventTouchUpInside);
        buyCell_->contentView()->addSubview(confirmButton_);
    }
    return buyCell_;
}

double QDXKapiItemBuyController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    switch (indexPath.section()) {
        case 0:
            return itemCell_ ? itemCell_->frame().size.height : 0;
        case 1:
            // The SKU row height is the fitted control height plus kSkuRowPadding; without a
            // control the row is 0 high.
            return skuSelectionControl_ ? skuSelectionControl_->frame().size.height + kSkuRowPadding : 0;
        case 2:
            return kBuyCountRowHeight;
        default:
            return kBuyRowHeight;
    }
}

// ---------------------------------------------------------------- SKU and price

void QDXKapiItemBuyController::skuChanged(const std::shared_ptr<NSObject>&) {
    if (!itemDetailModel_) return;
    // A "请选择 …" prompt follows the choice: it names what is still unchosen and goes once a SKU is.
    if (checkErrorView_ && skuSelectionControl_ && checkErrorView_->label()->text().rfind(kChoosePrefix, 0) == 0)
        checkErrorView_->setPromptViewString(skuSelectionControl_->selectedSku()
                                                 ? std::nullopt
                                                 : std::optional(QDKapiSkuSelectionControl::choosePrompt(skuSelectionControl_.get())));
    // The stock shown is the chosen SKU's, under a group buy too: the confirmation checks the
    // quantity against it.
    const auto sku = skuSelectionControl_ ? skuSelectionControl_->selectedSku() : nullptr;
    // Stock falls back from the selected SKU's quantity to the item's quantity, then to an empty
    // quantity text.
    if (storeCountLabel_)
        storeCountLabel_->setText(storeCountText(sku ? sku->quantity
                                                     : (itemDetailModel_->item ? itemDetailModel_->item->quantity
                                                                               : std::nullopt)));
    // A joined group buy keeps its price whatever the SKU.
    if (const auto& external = itemDetailModel_->externalPromotion(); external && external->hasSwarmsalePromotion()) return;
    // Outside a group buy, the price lookup is told of the change.
    priceLookup_->skuChanged();
}

void QDXKapiItemBuyController::getPromotionForSelectedSku() { priceLookup_->getPromotionForSelectedSku(); }

// ---------------------------------------------------------------- buying

int32_t QDXKapiItemBuyController::quantity() const {
    // The quantity is parsed from the field's text, so whatever was typed counts; with no stepper
    // it is 0.
    return buyNumberStepper_ ? Value(buyNumberStepper_->numField()->text()).intValue() : 0;
}

bool QDXKapiItemBuyController::check() {
    // Later checks overwrite the message: a 0 quantity on a SKU item with no SKU chosen shows the
    // choose prompt, not kEnterQuantity.
    const int32_t n = quantity();
    std::optional<std::string> message;
    if (n == 0) message = kEnterQuantity;
    const bool skuItem = itemDetailModel_ && itemDetailModel_->isSkuItem();
    const auto sku = skuSelectionControl_ ? skuSelectionControl_->selectedSku() : nullptr;
    if (skuItem && !sku) {
        message = QDKapiSkuSelectionControl::choosePrompt(skuSelectionControl_.get());
    } else if (skuItem && sku->quantityCount() < n) {
        message = kOverStock;
    } else if (!skuItem && itemDetailModel_ && itemDetailModel_->item && itemDetailModel_->item->quantityValue() < n) {
        // The non-SKU over-stock case shows its prompt and returns at once, skipping the shared
        // exit below.
        if (checkErrorView_) checkErrorView_->setPromptViewString(std::string(kOverStock));
        return false;
    }
    // A nullopt message clears the prompt, so a passing check also removes any earlier error; the
    // result is true only when no rule set a message.
    if (checkErrorView_) checkErrorView_->setPromptViewString(message);
    return !message;
}

void QDXKapiItemBuyController::startBuy(const std::shared_ptr<NSObject>& sender) {
    // Editing of the quantity field ends before the values are checked.
    if (buyNumberStepper_) buyNumberStepper_->numField()->resignFirstResponder();
    if (!check()) return;
    QDXPage::ctrlClickedOnPage(kConfirmControlName, Value(self()));
    // The login gate is found by class name at run time; without it the purchase stops here, after
    // the click has been tracked.
    Class gate = NSClassFromString(kLoginGateClassName);
    if (!gate) return;
    // The gate receives a block that holds the controller and the sender weakly. Only a successful
    // result, with the controller still alive, leads to gotoOrderConfirm.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXKapiItemBuyController>(),
                                            weakSender = std::weak_ptr<NSObject>(sender)](bool success) {
        if (auto panel = weak.lock(); panel && success) panel->gotoOrderConfirm(weakSender.lock());
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kLoginGateSelector, args);
}

void QDXKapiItemBuyController::gotoOrderConfirm(const std::shared_ptr<NSObject>&) {
    if (!itemDetailModel_) return;
    QDCreateTradeInfo::ExtraProperties extra;
    // The order extras are the group buy's swarmKey when one applies, and the zvn extra property
    // when qenkeParams is set.
    if (const auto& external = itemDetailModel_->externalPromotion(); external && external->hasSwarmsalePromotion())
        extra["swarmKey"] = QDDataItem::textOrEmpty(external->swarm_prom()->swarmKey);
    if (itemDetailModel_->qenkeParams()) extra["zvn"] = itemDetailModel_->extraProperties["zvn"].description();

    const bool skuItem = itemDetailModel_->isSkuItem();
    const auto sku = skuSelectionControl_ ? skuSelectionControl_->selectedSku() : nullptr;
    // A SKU id is passed only for a SKU item with a SKU selected; otherwise the order is for the
    // plain item.
    auto info = QDCreateTradeInfo::initWithAuctionIdAndSelectedSkuId(itemDetailModel_->itemId(),
                                                                     skuItem && sku ? sku->skuId : std::nullopt);
    info->setQuantity(quantity());
    info->setExtraProperties(std::move(extra));
    if (auto picture = itemDetailModel_->itemImageUrlPath()) info->setImageUrl(*picture + kOrderPictureSuffix);
    if (skuSelectionControl_) info->setSkuArray(skuSelectionControl_->selectedPropertyValues());

    Value args[] = {Value(std::static_pointer_cast<NSObject>(info))};
    // The order screen is made by class name and initializer, and it is kept only if it is a
    // UIViewController. With no screen, or no step navigation around this controller, nothing is
    // pushed.
    auto order = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        kOrderScreenClassName, kOrderScreenInitializer, args, UIViewController::staticClass()));
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (!order || !steps) return;
    auto contentInfo = QDStepNavigationContentInfo::defaultContentInfo();
    // The pushed screen gets kOrderScreenWidth in both orientations.
    contentInfo->setWidthForLandscape(kOrderScreenWidth);
    contentInfo->setWidthForPortrait(kOrderScreenWidth);
    steps->pushViewControllerWithContentInfoAnimated(order, contentInfo, true);
}

// ---------------------------------------------------------------- stepper, field and keyboard

void QDXKapiItemBuyController::updateItemNumSender(int64_t number, const std::shared_ptr<NSObject>&) {
    // The stepper's new number is written back as decimal text, which quantity() later parses.
    if (buyNumberStepper_) buyNumberStepper_->numField()->setText(std::to_string(number));
}

void QDXKapiItemBuyController::invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper*) {
    // The stepper's invalid-input message goes to the same prompt view that check uses, and a
    // later number change clears it.
    if (checkErrorView_) checkErrorView_->setPromptViewString(msg);
}

void QDXKapiItemBuyController::didChangeUpdateNumber(QDNumberStepper*) {
    if (checkErrorView_) checkErrorView_->setPromptViewString(std::nullopt);
}

bool QDXKapiItemBuyController::textFieldShouldReturn(UITextField* textField) {
    if (textField) textField->resignFirstResponder();
    return true;
}

bool QDXKapiItemBuyController::quantityFieldIsEditing() const {
    return buyNumberStepper_ && buyNumberStepper_->numField()->isFirstResponder();
}

void QDXKapiItemBuyController::keyboardWillShow(const std::shared_ptr<NSNotification>& notification) {
    if (!quantityFieldIsEditing() || !tableView_) return;
    const Value info = notification->userInfo();
    // The table is first put back to full height, so a repeated show measures from the whole
    // frame.
    tableView_->setFrame(tableFrame());
    // The keyboard's end frame is converted from window coordinates into this view, whose top the
    // table shares, so its y becomes the new table height: a 748-high view with the keyboard top
    // at 396 gives a 396-high table.
    const CGRect keyboard = view()->convertRectFromView(NSValue::rectFromValue(info[UIKeyboardFrameEndUserInfoKey]), nullptr);
    UIView::beginAnimationsContext("");
    // The resize uses the keyboard's own animation duration and curve.
    UIView::setAnimationDuration(info[UIKeyboardAnimationDurationUserInfoKey].doubleValue());
    UIView::setAnimationCurve(static_cast<UIViewAnimationCurve>(info[UIKeyboardAnimationCurveUserInfoKey].intValue()));
    CGRect shrunk = tableView_->frame();
    shrunk.size.height = keyboard.origin.y;
    tableView_->setFrame(shrunk);
    UIView::commitAnimations();
    // This flag lets keyboardWillHide restore the table even when the field is no longer editing.
    tableShrunkForKeyboard_ = true;
    auto field = buyNumberStepper_->numField();
    // The quantity field's rect, converted into table coordinates, is scrolled into view above the
    // keyboard.
    tableView_->scrollRectToVisibleAnimated(field->convertRectToView(field->bounds(), tableView_.get()), true);
}

void QDXKapiItemBuyController::keyboardWillHide(const std::shared_ptr<NSNotification>&) {
    // The field has already resigned when the keyboard goes: the table comes back when
    // it was shrunk for the field.
    if ((!quantityFieldIsEditing() && !tableShrunkForKeyboard_) || !tableView_) return;
    // Restoring uses tableFrame, which gives the full height to the right of the image column.
    tableShrunkForKeyboard_ = false;
    tableView_->setFrame(tableFrame());
}
