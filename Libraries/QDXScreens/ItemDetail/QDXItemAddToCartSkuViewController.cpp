/*
 * Shows the add-to-cart panel for one item: a header, then three table rows for the SKU choice,
 * the price and the confirm button. Confirm runs check, then a login gate looked up by class name,
 * then an add-cart request whose result comes back through the selector names registered below.
 * initWithKapiItemDetail builds a QDKapiSkuPromotionPriceLookup from the same model, and
 * setupViews later hands it the price label and the SKU control. The add-cart model is made lazily
 * and points back at the panel. initWithKapiItemDetail must run before loadView, because
 * setupViews reads both the model and the lookup.
 */
#include "QDXItemAddToCartSkuViewController.h"

#include "Libraries/QDSDK/Classes/Models/QDDataItemSupport.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Cart/QDCartChangeModels.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSku.h"
#include "Libraries/QDSDK/Classes/Models/QDItemPromotion.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuPromotionPriceLookup.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiSkuSelectionControl.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailActionSupport.h"
#include "Platform/Runtime/NSBlock.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"

// The strings here must match elsewhere: "skuItemAddCartModel:" and "skuItemAddCartFailed:" must
// equal what skuItemAddCartModel() passes to the add-cart model, and "skuChanged:" and
// "confirmAddCart:" must equal the target-action strings in setupViews. Otherwise those callbacks
// never reach these members.
QD_REGISTER_CLASS(QDXItemAddToCartSkuViewController, b) {
    b.initializer("initWithKapiItemDetail:", &QDXItemAddToCartSkuViewController::initWithKapiItemDetail);
    b.readonlyProperty("itemDetailModel", &QDXItemAddToCartSkuViewController::itemDetailModel);
    b.selector("check", &QDXItemAddToCartSkuViewController::check);
    b.selector("confirmAddCart:", &QDXItemAddToCartSkuViewController::confirmAddCart);
    b.selector("skuChanged:", &QDXItemAddToCartSkuViewController::skuChanged);
    b.selector("getPromotionForSelectedSku", &QDXItemAddToCartSkuViewController::getPromotionForSelectedSku);
    b.selector("skuItemAddCartModel:", &QDXItemAddToCartSkuViewController::skuItemAddCartModelFinished);
    b.selector("skuItemAddCartFailed:", &QDXItemAddToCartSkuViewController::skuItemAddCartFailed);
}

namespace {

namespace cart_panel_actions = QDXItemDetailActionSupport;

// Each row is a non-selectable cell as wide as the panel. Its frame height is the only record of
// the row height, and tableViewHeightForRowAtIndexPath reads it back from there.
std::shared_ptr<UITableViewCell> cartPanelCell(const char* identifier, double height) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, identifier);
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->setFrame(CGRectMake(0, 0, QDXItemAddToCartSkuViewController::kPanelWidth, height));
    return cell;
}

// Uses only the image cache. When the image is not cached, it returns nullptr and the button has
// no background for that state. Otherwise it stretches the image while keeping 8 points fixed at
// the left and right ends.
std::shared_ptr<UIImage> cartPanelButtonImage(const char* url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(
                       *image, QDXItemAddToCartSkuViewController::kConfirmButtonCaps)
                 : nullptr;
}

}  // namespace

std::shared_ptr<QDXItemAddToCartSkuViewController> QDXItemAddToCartSkuViewController::initWithKapiItemDetail(
    std::shared_ptr<QDKapiItemDetailModel> model) {
    auto panel = std::make_shared<QDXItemAddToCartSkuViewController>();
    panel->itemDetailModel_ = model;
    // model is moved only after itemDetailModel_ has taken its copy. If these two lines were
    // swapped, the panel would keep a null model.
    panel->priceLookup_ = QDKapiSkuPromotionPriceLookup::initWithItemDetail(std::move(model));
    return panel;
}

// The add-cart model, the relogin alert and the table all hold the panel as their delegate.
// Clearing them here stops their callbacks from reaching a destroyed panel.
QDXItemAddToCartSkuViewController::~QDXItemAddToCartSkuViewController() {
    if (skuItemAddCartModel_) skuItemAddCartModel_->setActionDelegate(nullptr);
    if (reloginAlert_) reloginAlert_->setDelegate(nullptr);
    if (tableView_) {
        tableView_->setDelegate(nullptr);
        tableView_->setDataSource(nullptr);
    }
}

// Requires a panel made through initWithKapiItemDetail, since that is the only place priceLookup_
// is set.
const std::map<std::string, std::string>& QDXItemAddToCartSkuViewController::skuPromotionPriceMap() const {
    return priceLookup_->skuPromotionPriceMap();
}

// Created on first add. Its finish and failure selectors reach skuItemAddCartModelFinished and
// skuItemAddCartFailed through the class registration.
const std::shared_ptr<QDAuctionAddCartModel>& QDXItemAddToCartSkuViewController::skuItemAddCartModel() {
    if (!skuItemAddCartModel_) {
        skuItemAddCartModel_ = std::make_shared<QDAuctionAddCartModel>();
        skuItemAddCartModel_->setActionDelegate(self());
        skuItemAddCartModel_->setActionFinishedSelector("skuItemAddCartModel:");
        skuItemAddCartModel_->setActionFailedSelector("skuItemAddCartFailed:");
    }
    return skuItemAddCartModel_;
}

// ---------------------------------------------------------------- views

void QDXItemAddToCartSkuViewController::loadView() {
    // The height of 748 is only a starting size; the autoresizing mask lets the root follow its
    // container.
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, kPanelWidth, 748));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->setBackgroundColor(UIColor::whiteColor());
    setView(root);
    // setupViews must run first, because it creates headerView_, which the table takes as its
    // header below.
    setupViews();
    tableView_ = std::make_shared<UITableView>(root->bounds(), UITableViewStylePlain);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setTableHeaderView(headerView_);
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);
    root->addSubview(tableView_);
}

// Builds every view ahead of time, and each row cell gets the height the table will later ask for.
// The SKU row exists only for SKU items.
void QDXItemAddToCartSkuViewController::setupViews() {
    auto font20 = QDXStyleSheet::globalFontWithSize(20);
    auto font14 = QDXStyleSheet::globalFontWithSize(14);

    headerView_ = std::make_shared<UIView>(kHeaderFrame);
    auto title = std::make_shared<UILabel>();
    title->setText(kTitle);
    title->setFont(font20);
    title->setTextColor(UIColor::blackColor());
    title->setBackgroundColor(UIColor::clearColor());
    title->sizeToFit();
    // sizeToFit measures the title, and then only the origin is moved, so the measured size is
    // kept.
    title->setFrame(CGRect{kTitleOrigin, title->frame().size});
    headerView_->addSubview(title);

    pricePart1Label_ = std::make_shared<UILabel>();
    pricePart1Label_->setText(kPriceCaption);
    pricePart1Label_->setFont(font14);
    pricePart1Label_->setTextColor(
        UIColor::colorWithRedGreenBlueAlpha(kCaptionGrey / 255.0, kCaptionGrey / 255.0, kCaptionGrey / 255.0, 1));
    pricePart1Label_->setBackgroundColor(UIColor::clearColor());
    pricePart1Label_->sizeToFit();
    pricePart1Label_->setFrame(CGRect{kPriceCaptionOrigin, pricePart1Label_->frame().size});
    const CGSize caption = pricePart1Label_->frame().size;

    // Places the value label just right of the caption: x = caption width + 20 + 4. For example, a
    // caption 28 wide gives x = 52. The value label uses the caption's y and height.
    pricePart2Label_ = std::make_shared<UILabel>(
        CGRectMake(caption.width + kPriceCaptionOrigin.x + kPriceGap, kPriceCaptionOrigin.y, kPriceWidth, caption.height));
    pricePart2Label_->setFont(font14);
    pricePart2Label_->setTextColor(QDXStyleSheet::globalColor("oriangeColor"));
    pricePart2Label_->setBackgroundColor(UIColor::clearColor());
    // Starts with the lookup's shown price, or empty if it has none, before the label is handed to
    // the lookup.
    pricePart2Label_->setText(priceLookup_->shownItemPrice().value_or(""));
    priceLookup_->setPriceLabel(pricePart2Label_);

    // The row height is the caption height plus 20 of padding. For example, a 17-point caption
    // gives a 37-point row.
    priceCell_ = cartPanelCell("priceCell", caption.height + kRowPadding);
    priceCell_->contentView()->addSubview(pricePart1Label_);
    priceCell_->contentView()->addSubview(pricePart2Label_);

    // Only SKU items get a SKU control. For any other item skuControlCell_ stays null, and row 0
    // becomes the zero-height empty row.
    if (itemDetailModel_ && itemDetailModel_->isSkuItem()) {
        skuSelectionControl_ = QDKapiSkuSelectionControl::initWithFrameItemDetail(kSkuControlFrame, itemDetailModel_);
        priceLookup_->setSkuSelectionControl(skuSelectionControl_);
        skuSelectionControl_->addTargetActionForControlEvents(this, "skuChanged:", UIControlEventValueChanged);
        // Called only after the lookup and the value-changed target are attached, so both are in
        // place for whatever this call triggers.
        skuSelectionControl_->controlValueChanged(nullptr);
        skuSelectionControl_->sizeToFit();
        skuSelectionControl_->setFrame(CGRect{kSkuControlOrigin, skuSelectionControl_->frame().size});
        // Row height is the control's fitted height plus 20 of padding.
        skuControlCell_ = cartPanelCell("skuCell", skuSelectionControl_->frame().size.height + kRowPadding);
        skuControlCell_->contentView()->addSubview(skuSelectionControl_);
    }

    actionCell_ = cartPanelCell("actionCell", kActionRowHeight);
    // The prompt starts with zero size at x 108, the same x as the confirm button below it.
    checkErrorView_ = std::make_shared<QDUserPromptView>(CGRect{kCheckErrorOrigin, {0, 0}});
    actionCell_->contentView()->addSubview(checkErrorView_);
    confirmButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    confirmButton_->setFrame(kConfirmButtonFrame);
    confirmButton_->setTitleForState(kConfirmTitle, UIControlStateNormal);
    confirmButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    confirmButton_->setBackgroundImageForState(cartPanelButtonImage(kConfirmImageURL), UIControlStateNormal);
    confirmButton_->setBackgroundImageForState(cartPanelButtonImage(kConfirmHighlightedImageURL),
                                               UIControlStateHighlighted);
    confirmButton_->addTargetActionForControlEvents(this, "confirmAddCart:", UIControlEventTouchUpInside);
    actionCell_->contentView()->addSubview(confirmButton_);
}

// ---------------------------------------------------------------- table

std::shared_ptr<UITableViewCell> QDXItemAddToCartSkuViewController::tableViewCellForRowAtIndexPath(
    UITableView*, const NSIndexPath& indexPath) {
    // Row 0 is the SKU choice, row 1 the price, and any later row the action cell. The header
    // reports three rows.
    switch (indexPath.row()) {
        case 0:
            if (skuControlCell_) return skuControlCell_;
            // An item without SKUs: an empty row.
            if (!emptySkuCell_) emptySkuCell_ = cartPanelCell("skuCell", 0);
            // The empty cell is made once with height 0 and reused on every later call.
            return emptySkuCell_;
        case 1:
            return priceCell_;
        default:
            return actionCell_;
    }
}

double QDXItemAddToCartSkuViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    switch (indexPath.row()) {
        // Returns 0 when there is no SKU cell, which matches the zero height of emptySkuCell_.
        case 0: return skuControlCell_ ? skuControlCell_->frame().size.height : 0;
        case 1: return priceCell_ ? priceCell_->frame().size.height : 0;
        default: return actionCell_ ? actionCell_->frame().size.height : 0;
    }
}

// ---------------------------------------------------------------- SKU and price

void QDXItemAddToCartSkuViewController::skuChanged(const std::shared_ptr<NSObject>&) {
    // With no model nothing changes, not even the prompt. The prompt is rewritten only while its
    // text starts with the choose prefix (rfind at position 0), so a failure text left by
    // skuItemAddCartFailed survives a SKU change.
    if (!itemDetailModel_) return;
    // A "请选择 …" prompt follows the choice: it names what is still unchosen and goes once a SKU is.
    if (checkErrorView_ && skuSelectionControl_ && checkErrorView_->label()->text().rfind(kChoosePrefix, 0) == 0)
        checkErrorView_->setPromptViewString(skuSelectionControl_->selectedSku()
                                                 ? std::nullopt
                                                 : std::optional(QDKapiSkuSelectionControl::choosePrompt(skuSelectionControl_.get())));
    // When the external promotion is a swarmsale, the lookup is not told about the change.
    if (const auto& external = itemDetailModel_->externalPromotion(); external && external->hasSwarmsalePromotion()) return;
    priceLookup_->skuChanged();
}

// Only forwards to the lookup.
void QDXItemAddToCartSkuViewController::getPromotionForSelectedSku() { priceLookup_->getPromotionForSelectedSku(); }

// ---------------------------------------------------------------- adding

bool QDXItemAddToCartSkuViewController::check() {
    // Fails only for a SKU item that has no control or no chosen SKU. A null model, or an item
    // without SKUs, always passes.
    if (itemDetailModel_ && itemDetailModel_->isSkuItem() &&
        (!skuSelectionControl_ || !skuSelectionControl_->selectedSku())) {
        if (checkErrorView_)
            checkErrorView_->setPromptViewString(QDKapiSkuSelectionControl::choosePrompt(skuSelectionControl_.get()));
        return false;
    }
    // A pass also clears an earlier failure text from the prompt line.
    if (checkErrorView_) checkErrorView_->setPromptViewString(std::nullopt);
    return true;
}

void QDXItemAddToCartSkuViewController::confirmAddCart(const std::shared_ptr<NSObject>&) {
    // check runs before the gate, so an incomplete choice never leads to a login prompt. If the
    // gate class is absent, confirm does nothing.
    if (!check()) return;
    Class gate = NSClassFromString(kLoginGateClassName);
    if (!gate) return;
    // The block holds the panel weakly. The add happens only if the panel still exists and the
    // gate reports loggedIn true.
    auto done = NSBlock::blockWithFunction([weak = weakSelf<QDXItemAddToCartSkuViewController>()](bool loggedIn) {
        if (auto panel = weak.lock(); panel && loggedIn) panel->addChosenSku();
    });
    Value args[] = {Value(done)};
    // The gate is called as a class method, with the block as its only argument.
    performClassSelector(gate, kLoginGateSelector, args);
}

void QDXItemAddToCartSkuViewController::addChosenSku() {
    if (!itemDetailModel_) return;
    // For an item without SKUs, or with nothing chosen, an empty Value is sent in place of the SKU
    // id, so the item is added without a SKU.
    const auto sku = skuSelectionControl_ ? skuSelectionControl_->selectedSku() : nullptr;
    skuItemAddCartModel()->addCartItemItemSKU(itemDetailModel_->itemId(),
                                              sku && sku->skuId ? Value(*sku->skuId) : Value());
    // The loading HUD stays up until the finished or failed callback hides it.
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInWindowOfScreenWithText(*this, kAddingText);
}

void QDXItemAddToCartSkuViewController::skuItemAddCartModelFinished(const std::shared_ptr<NSObject>& request) {
    // The badge is keyed by the skuId the request sent. Failing that, it uses itemNumId, which is
    // also checked against the helper's item ids. If the request sent neither, no badge is posted.
    if (auto sku = cart_panel_actions::sentText(request, "skuId")) cart_panel_actions::postCartAdded(*sku, false);
    else if (auto item = cart_panel_actions::sentText(request, "itemNumId")) cart_panel_actions::postCartAdded(*item, true);
    QDProgressHUDHelper::sharedHUDHelper()->hideWithImageTextAfterDelay(
        URLImageResponse::cachedImageForURL(cart_panel_actions::kCheckmarkImageURL), kAddedText,
        cart_panel_actions::kHUDResultDelay);
    // The panel pops itself only when it sits inside a step navigation controller.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
}

void QDXItemAddToCartSkuViewController::skuItemAddCartFailed(const std::shared_ptr<NSObject>& request) {
    auto hud = QDProgressHUDHelper::sharedHUDHelper();
    // On a login failure, the HUD is hidden at once and the alert is shown with tag 0. The alert
    // is kept so the destructor can clear its delegate.
    if (cart_panel_actions::isLoginInvalid(request)) {
        hud->hideAfterDelay(0);
        reloginAlert_ = cart_panel_actions::showReloginAlert(request, this, 0);
        return;
    }
    // More than is left of the SKU is told as the item page tells it.
    auto error = cart_panel_actions::errorOf(request);
    // Only an error msg exactly equal to the quantity code gets the stock text. Any other failure,
    // including one with no error, gets the generic text.
    const char* text = error && error->msg() == std::optional<std::string>(kQuantityLackCode) ? kQuantityLackText
                                                                                             : kFailedText;
    hud->hideWithTextAfterDelay(text, cart_panel_actions::kHUDResultDelay);
    // The passing notice may go unseen: the panel's prompt line keeps the failure until the
    // next confirm.
    if (checkErrorView_) checkErrorView_->setPromptViewString(std::string(text));
}

void QDXItemAddToCartSkuViewController::alertViewClickedButtonAtIndex(UIAlertView*, int64_t buttonIndex) {
    // Index 1 is the relogin button; the cancel button is index 0. After the session is cleared,
    // confirm runs check and the gate again.
    if (buttonIndex != 1) return;
    VOX::clearSession();
    confirmAddCart(nullptr);
}
