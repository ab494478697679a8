/*
 * Builds and runs the cashier page. loadView makes a root view the size of the upright application
 * frame, builds the blocks inside a scroll view that is scrolled only from code, and then
 * subscribes to the kit's notifications, which reach the handlers through the selector names
 * registered below. The confirm button follows applyConfirmRule and ntfCurrentSelectCard. A
 * confirm goes through delegateConfirm, either straight to pay or to popKeyboardView, and the
 * bar's cancel with a password calls pay, which chooses one of three library calls. Answers come
 * back through weakly captured callbacks into reactToPayAnswer, which may raise the bar again,
 * while handingOver_ and closingKeyboard_ keep focus hand-offs from closing the bar.
 */
#include "SPConfirmViewController.h"

#include <utility>

#include "Libraries/SPForQuenda/Models/SPCaisherBalanceInfo.h"
#include "Libraries/SPForQuenda/Models/SPConfirmTradeInfo.h"
#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPOldCardPayInfo.h"
#include "Libraries/SPForQuenda/Service/SPForQuendaLib.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Utilities/ResCache.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPAccountView.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Libraries/SPForQuenda/Views/SPConfirmView.h"
#include "Libraries/SPForQuenda/Views/SPLoadingCardView.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardview.h"
#include "Libraries/SPForQuenda/Widgets/SPOrientation.h"
#include "Libraries/SPForQuenda/Widgets/SPScrollView.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

// Maps the selector names that observe() gives the notification center onto member functions; each
// name observe() uses has an entry here.
QD_REGISTER_CLASS(SPConfirmViewController, b) {
    b.selector("ntfKeyBoardUp:", &SPConfirmViewController::ntfKeyBoardUp);
    b.selector("ntfKeyBoardDown:", &SPConfirmViewController::ntfKeyBoardDown);
    b.selector("ntfAddCard:", &SPConfirmViewController::ntfAddCard);
    b.selector("ntfAddCardCancel:", &SPConfirmViewController::ntfAddCardCancel);
    b.selector("ntfCurrentSelectCard:", &SPConfirmViewController::ntfCurrentSelectCard);
    b.selector("ntfCountChange:", &SPConfirmViewController::ntfCountChange);
    b.selector("cardSinglePayNeedPassword:", &SPConfirmViewController::cardSinglePayNeedPassword);
    b.selector("popKeyboardView", &SPConfirmViewController::popKeyboardView);
    b.selector("closeKeyboardView", &SPConfirmViewController::closeKeyboardView);
}

// The type is stored as it is; only kConfirmReceipt (2) selects receipt mode. For orders whose
// first picture path is empty and whose second has one, the second's path is kept; with no path at
// all productImgURL_ stays empty.
SPConfirmViewController::SPConfirmViewController(const SPOrderList& orders, int32_t type,
                                                 std::shared_ptr<SPCaisherBalanceInfo> cashInfo)
    : cashInfo_(std::move(cashInfo)), isConfirm_(type) {
    // A null balance info becomes a default one, so later code dereferences cashInfo_ without
    // checking it.
    if (!cashInfo_) cashInfo_ = std::make_shared<SPCaisherBalanceInfo>();
    for (const auto& order : orders)
        if (order && order->tradePicPath()) {
            productImgURL_ = order->tradePicPath();
            break;
        }
}

SPConfirmViewController::~SPConfirmViewController() {
    // observe() registered the shared self(); removal is by the same object address.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    // The dimming layer sits on the key window's root view, not on this screen, so it has to be
    // taken off here or it would stay behind.
    if (keyBoardBgView_) keyBoardBgView_->removeFromSuperview();
}

// ---------------------------------------------------------------- the page

CGSize SPConfirmViewController::pageSize() {
    // The application frame turned upright for the status bar's orientation.
    CGSize size = UIScreen::mainScreen()->applicationFrame().size;
    // For example, a 768 x 1004 frame with a landscape root gives 1004 x 768.
    return SPOrientation::rootOrientationIsLandscape() ? CGSizeMake(size.height, size.width) : size;
}

void SPConfirmViewController::loadView() {
    CGSize size = pageSize();
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
    root->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The view must be set first: loadSubViewIsfirst returns at once while no view is loaded.
    setView(root);
    loadSubViewIsfirst(CGRectMake(0, 0, size.width, size.height), true);
    // After the blocks: the carousel hears an amount change before the screen does.
    observe();
}

void SPConfirmViewController::loadSubViewIsfirst(const CGRect& rect, bool isfirst) {
    auto root = viewIfLoaded();
    // Nothing is built before the view exists.
    if (!root) return;
    double width = rect.size.width, height = rect.size.height;
    unsigned blockMask = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin;

    hConfirmSv_ = std::make_shared<SPScrollView>(rect);
    // The content is exactly the page, so the page moves only through the setContentOffset calls
    // in the keyboard handlers.
    hConfirmSv_->setContentSize(root->bounds().size);
    hConfirmSv_->setScrollEnabled(false);
    hConfirmSv_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    hConfirmSv_->setShowsVerticalScrollIndicator(false);
    hConfirmSv_->setBackgroundColor(UIColor::colorWithPatternImage(ResCache::LoadImageRes("bg.png")));
    root->addSubview(hConfirmSv_);
    // ntfKeyBoardDown restores the content size from this frame.
    selfFrameRect_ = hConfirmSv_->frame();

    productView_ = std::make_shared<SPProductView>(cashInfo_, productImgURL_, isConfirm_,
                                                   CGRectMake(0, 0, width, kSummaryHeight), this);
    productView_->setClipsToBounds(true);
    productView_->setAutoresizingMask(blockMask);
    hConfirmSv_->addSubview(productView_);

    // Receipt mode gets only the account line; accountView_ and scrollCardview_ then stay null, so
    // every handler that checks them does nothing in this mode.
    if (isConfirm_ == kConfirmReceipt) {
        confirmView_ = std::make_shared<SPConfirmView>(cashInfo_, CGRectMake(0, kSummaryHeight, width, kBlockHeight));
        confirmView_->setClipsToBounds(true);
        confirmView_->setAutoresizingMask(blockMask);
        hConfirmSv_->addSubview(confirmView_);
    } else {
        accountView_ = SPAccountView::initWithMessageFrame(cashInfo_, CGRectMake(0, kSummaryHeight, width, kBlockHeight));
        accountView_->setClipsToBounds(true);
        accountView_->setAutoresizingMask(blockMask);
        hConfirmSv_->addSubview(accountView_);
        // Only the first build applies the service's initial ticks; a rebuild keeps what the payer
        // chose.
        if (isfirst) accountView_->initSelect();
        // The carousel goes right under the funds panel: a panel 200 high gives 200 + 151 = 351.
        yOffset_ = accountView_->_getHeight() + int(kSummaryHeight);
        // The carousel gets the amount the funds panel leaves to pay, and the service's card and
        // bank lists.
        scrollCardview_ = SPScrollCardview::initWithFrameSetCardArraySetMoneySetBankArraySetHasDiscountSetNoPassword(
            CGRectMake(0, yOffset_, width, kCarouselHeight), cashInfo_->cardlistArray(), accountView_->getRemain(),
            cashInfo_->banklistArray(), cashInfo_->hasDiscount(), cashInfo_->isDisplayNoPwdTip());
        hConfirmSv_->addSubview(scrollCardview_);
    }

    // Centred, 15 points above the bottom: on a page 768 wide the x is (768 - 215) / 2 = 276.5,
    // and the y is the height less 51.
    logoImgv_ = std::make_shared<UIImageView>(
        CGRectMake((width - kLogoWidth) * 0.5, height - kLogoHeight - kLogoBottomGap, kLogoWidth, kLogoHeight));
    logoImgv_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                   UIViewAutoresizingFlexibleTopMargin);
    logoImgv_->setImage(ResCache::LoadImageRes("bottom_logo.png"));
    hConfirmSv_->addSubview(logoImgv_);
    // A page shorter than the screen (a cashier in a panel) would have the logo over the cards.
    if (scrollCardview_)
        hConfirmSv_->setBottomViewClearOf(logoImgv_, yOffset_ + SPScrollCardview::kCardTop + SPScrollCardview::kCardHeight);

    // The hidden field the pay password bar rides on.
    tempKeyboardTxt_ = std::make_shared<UITextField>(CGRectZero);
    tempKeyboardTxt_->setKeyboardType(UIKeyboardTypeASCIICapable);
    tempKeyboardTxt_->setReturnKeyType(UIReturnKeyDone);
    tempKeyboardTxt_->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
    tempKeyboardTxt_->setDelegate(this);
    root->addSubview(tempKeyboardTxt_);
    // The bar has a fixed width of 768 whatever the page width.
    keyboardView_ = std::make_shared<SPKeyboardView>(std::nullopt, CGRectMake(0, 0, kBarWidth, kBarHeight), this);
    // The bar confirms what the page does: in a confirmation of receipt nothing is paid.
    if (isConfirm_ == kConfirmReceipt) keyboardView_->setConfirmTitle(SPKeyboardView::kConfirmReceiptTitle);
    // As the hidden field's accessory view, the bar rises with the keyboard whenever that field
    // gets the focus.
    tempKeyboardTxt_->setInputAccessoryView(keyboardView_);

    // In payment mode the button starts disabled, and the rule then decides from the amount left
    // and the centred card.
    if (accountView_) {
        productView_->setConfirmBtnDisable();
        applyConfirmRule();
    }
}

void SPConfirmViewController::observe() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self();
    center->addObserverSelectorNameObject(me, "ntfKeyBoardUp:", kSPNotificationKeyBoardUp);
    center->addObserverSelectorNameObject(me, "ntfKeyBoardDown:", kSPNotificationKeyBoardDown);
    center->addObserverSelectorNameObject(me, "ntfAddCard:", kSPNotificationAddCard);
    center->addObserverSelectorNameObject(me, "ntfAddCardCancel:", kSPNotificationAddCardCancel);
    center->addObserverSelectorNameObject(me, "ntfCurrentSelectCard:", kSPNotificationCurrentSelectCard);
    center->addObserverSelectorNameObject(me, "ntfCountChange:", kSPNotificationCountChange);
    center->addObserverSelectorNameObject(me, "cardSinglePayNeedPassword:", kSPNotificationCardPayNeedPwd);
}

// ---------------------------------------------------------------- the confirm button

void SPConfirmViewController::applyConfirmRule() {
    // Enabled when the funds cover everything or a saved card is centred. A remainder of 0 enables
    // it whatever the carousel shows; a remainder of 12.50 with the add-card face centred disables
    // it.
    if (!accountView_ || !productView_) return;
    bool enabled = !accountView_->getRemain().isPositive() ||
                   (scrollCardview_ && scrollCardview_->currentCardIsExistCard());
    if (enabled)
        productView_->setConfirmBtnEnable();
    else
        productView_->setConfirmBtnDisable();
}

void SPConfirmViewController::ntfCountChange(const std::shared_ptr<NSNotification>&) { applyConfirmRule(); }

void SPConfirmViewController::ntfCurrentSelectCard(const std::shared_ptr<NSNotification>& notification) {
    if (!accountView_ || !productView_) return;
    Value object = notification ? notification->object() : Value();
    // Unlike applyConfirmRule, this takes the card state from the notification: an object reading
    // "YES" enables the button, and so does a remainder that is not positive.
    if (object.asString() == "YES" || !accountView_->getRemain().isPositive())
        productView_->setConfirmBtnEnable();
    else
        productView_->setConfirmBtnDisable();
}

// ---------------------------------------------------------------- paying

std::optional<std::string> SPConfirmViewController::savedCardIndex() const {
    auto centre = scrollCardview_ ? scrollCardview_->centercardinfo() : nullptr;
    // Gives nothing without a carousel, without a centred face, for a face that is not a saved
    // card, or for a saved card with no card info.
    if (!centre || centre->carType() != kSPCardTypeSavedCard || !centre->cardinfomation()) return std::nullopt;
    return centre->cardinfomation()->cardIndex();
}

void SPConfirmViewController::delegateConfirm() {
    // Holds a strong reference, so the controller lives to the end of the method even if a call
    // inside drops the last other one.
    auto keep = weak_from_this().lock();
    // With no password needed the payment goes out at once and any open bar is lowered.
    if (cashInfo_->needPwd()) {
        popKeyboardView();
    } else {
        pay(std::nullopt);
        closeKeyboardView();
    }
}

void SPConfirmViewController::delegateKeyboardViewCancel(const std::string& password) {
    // The bar's field gives up the focus to the hidden field: the payer is not done.
    if (handingOver_ && password.empty()) return;
    auto keep = weak_from_this().lock();
    // Only a non-empty password pays; an empty one just lowers the bar and sends nothing.
    if (!password.empty()) pay(password);
    closeKeyboardView();
}

void SPConfirmViewController::pay(const std::optional<std::string>& password) {
    // Without a password an empty string is sent.
    const std::string pwd = password.value_or("");
    auto lib = SPForQuendaLib::shareLib();
    // The callbacks hold the screen weakly, so an answer arriving after the screen is gone does
    // nothing.
    std::weak_ptr<SPConfirmViewController> weak = weakSelf<SPConfirmViewController>();
    auto onPay = [weak](const std::shared_ptr<SPOldCardPayInfo>& model) {
        if (auto self = weak.lock()) self->payCallback(model);
    };
    if (isCarSinglePay_) {
        // The card pays alone: no funds, whatever the boxes show.
        isCarSinglePay_ = false;
        lib->payWithOldCardIndexPWDCheckBalanceCouponPointComplation(savedCardIndex(), pwd, false, false, false,
                                                                     onPay);
    } else if (isConfirm_ == kConfirmReceipt) {
        lib->confirmTradeWithPWDComplation(pwd, [weak](const std::shared_ptr<SPConfirmTradeInfo>& model) {
            if (auto self = weak.lock()) self->confirmCallback(model);
        });
    } else {
        std::optional<std::string> cardId;
        // A card index is sent only while the carousel says the current card is a saved one;
        // otherwise cardId stays empty.
        if (scrollCardview_ && scrollCardview_->currentCardIsExistCard()) cardId = savedCardIndex();
        // Without a funds panel every box counts as unticked.
        bool balance = accountView_ && accountView_->getCheckBoxBalanceSelect();
        bool coupon = accountView_ && accountView_->getCheckBoxCouponSelect();
        bool point = accountView_ && accountView_->getCheckBoxPointSelect();
        lib->payWithOldCardIndexPWDCheckBalanceCouponPointComplation(cardId, pwd, balance, coupon, point, onPay);
    }
}

void SPConfirmViewController::payCallback(const std::shared_ptr<SPOldCardPayInfo>& model) {
    // A null answer is ignored.
    if (model) reactToPayAnswer(model, model->needPwd());
}

void SPConfirmViewController::confirmCallback(const std::shared_ptr<SPConfirmTradeInfo>& model) {
    if (model) reactToPayAnswer(model, model->needPwd());
}

void SPConfirmViewController::reactToPayAnswer(const std::shared_ptr<SPBaseInfo>& model, bool needPwd) {
    // A good status raises the bar only when the answer asks for a password; a failure raises it
    // only when failedInPlace says so, and other failures leave the screen unchanged.
    if (model->status()) {
        // The service wants the password.
        if (needPwd) popKeyboardView();
    } else if (SPForQuendaLib::failedInPlace(model)) {
        // A wrong password and the like: asked again, with the message on the bar.
        popKeyboardView();
        keyboardView_->showErrorMessage(model->message());
    }
}

void SPConfirmViewController::cardSinglePayNeedPassword(const std::shared_ptr<NSNotification>&) {
    // The bar opens first and the flag then marks that the password it collects pays with the card
    // alone.
    popKeyboardView();
    isCarSinglePay_ = true;
}

void SPConfirmViewController::popKeyboardView() {
    // Nothing happens before the page is built.
    if (!tempKeyboardTxt_ || !keyboardView_) return;
    auto keep = weak_from_this().lock();
    // Made once and reused until closeKeyboardView takes it away.
    if (!keyBoardBgView_) {
        CGSize size = pageSize();
        keyBoardBgView_ = std::make_shared<UIView>(CGRectMake(0, 0, size.width, size.height));
        keyBoardBgView_->setBackgroundColor(UIColor::blackColor());
        keyBoardBgView_->setAlpha(kDimmingAlpha);
        keyBoardBgView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    // Over the key window's root screen (over the key window itself without one).
    if (auto window = UIApplication::sharedApplication()->keyWindow()) {
        auto root = window->rootViewController();
        // The layer covers the root controller's view, or the key window itself when there is no
        // root controller.
        std::shared_ptr<UIView> host = root ? root->view() : std::static_pointer_cast<UIView>(window);
        host->addSubview(keyBoardBgView_);
    }
    // While the hidden field takes the focus, any end of editing this triggers must not close the
    // bar or count as a cancel.
    handingOver_ = true;
    tempKeyboardTxt_->becomeFirstResponder();
    handingOver_ = false;
    keyboardView_->setPwdTxtEnable();
}

void SPConfirmViewController::closeKeyboardView() {
    // Lowering the bar ends its field's editing, which reports back here.
    if (closingKeyboard_ || !keyboardView_) return;
    auto keep = weak_from_this().lock();
    closingKeyboard_ = true;
    keyboardView_->closeKeyboard();
    tempKeyboardTxt_->resignFirstResponder();
    // Moving the pointer out leaves keyBoardBgView_ null, so the next popKeyboardView builds a new
    // layer.
    if (auto layer = std::move(keyBoardBgView_)) layer->removeFromSuperview();
    closingKeyboard_ = false;
}

// ---------------------------------------------------------------- the hidden field

void SPConfirmViewController::textFieldDidBeginEditing(UITextField*) { keyboardView_->setConfirmEnable(); }

bool SPConfirmViewController::textFieldShouldEndEditing(UITextField*) {
    // Losing the focus closes the bar, except during a hand-off to or from the bar's field.
    if (!handingOver_) closeKeyboardView();
    return true;
}

bool SPConfirmViewController::textFieldShouldChangeCharactersInRangeReplacementString(UITextField* textField, NSRange,
                                                                                     const std::string& replacement) {
    // Deletions go through unchanged.
    if (replacement.empty()) return true;
    auto keep = weak_from_this().lock();
    // The first key chooses the bar's keyboard; the bar's field takes the focus and
    // the typed text, which is the start of the password.
    handingOver_ = true;
    // A digit gives the number pad; any other key keeps the hidden field's ASCII keyboard. "7"
    // opens the number pad, "a" does not.
    keyboardView_->showKeyboard(SPPub::isNumber(replacement) ? UIKeyboardTypeNumberPad : textField->keyboardType());
    handingOver_ = false;
    const auto& field = keyboardView_->paypwdTxt();
    // The key is passed on only if the bar's field really took the focus; returning false keeps
    // the hidden field empty.
    if (field->isFirstResponder()) field->insertText(replacement);
    return false;
}

bool SPConfirmViewController::textFieldShouldReturn(UITextField*) {
    // The Done key closes the bar and the dimming layer.
    closeKeyboardView();
    return true;
}

// ---------------------------------------------------------------- new card

void SPConfirmViewController::ntfAddCard(const std::shared_ptr<NSNotification>&) {
    // Only in payment mode, and only when the carousel has a card's info.
    if (!accountView_ || !scrollCardview_) return;
    auto card = scrollCardview_->getBankCardInfo();
    if (!card) return;
    // The boxes stay locked while the check is pending, so the ticks sent match what the panel
    // shows; addNewCardView unlocks them.
    accountView_->setCheckBoxDisable();
    std::weak_ptr<SPConfirmViewController> weak = weakSelf<SPConfirmViewController>();
    SPForQuendaLib::shareLib()->contractNewCardWithBankCodeCardIDCheckBalanceCheckCouponCheckPointComplation(
        card->bankCode(), card->cardIndex(), accountView_->getCheckBoxBalanceSelect(),
        accountView_->getCheckBoxCouponSelect(), accountView_->getCheckBoxPointSelect(),
        [weak](const std::shared_ptr<SPNewCardInfo>& model) {
            if (auto self = weak.lock()) self->addNewCardView(model);
        });
}

void SPConfirmViewController::addNewCardView(const std::shared_ptr<SPNewCardInfo>& model) {
    // The boxes take taps again whatever the answer (also without one).
    if (accountView_) accountView_->setCheckBoxEnable();
    if (!model) return;
    // A good status opens the new-card form; a failedInPlace failure puts its message on the
    // carousel; other failures show nothing.
    if (model->status())
        SPLoadingCardView::shared()->initWithAddCardViewMessage(model);
    else if (SPForQuendaLib::failedInPlace(model) && scrollCardview_)
        scrollCardview_->setCardErrorMsg(model->message());
}

void SPConfirmViewController::ntfAddCardCancel(const std::shared_ptr<NSNotification>&) {
    SPLoadingCardView::shared()->dismiss();
}

// ---------------------------------------------------------------- form keyboard

void SPConfirmViewController::ntfKeyBoardUp(const std::shared_ptr<NSNotification>&) {
    if (!hConfirmSv_) return;
    // Scrolling is on only while the offset is set, so the payer still cannot drag the page.
    hConfirmSv_->setScrollEnabled(true);
    selfFrameRect_ = hConfirmSv_->frame();
    // Only landscape lifts the page, by 250 points over 0.3 seconds.
    if (SPOrientation::rootOrientationIsLandscape()) {
        auto page = hConfirmSv_;
        UIView::animateWithDurationAnimations(kKeyboardLiftDuration,
                                              [page] { page->setContentOffset(CGPointMake(0, kKeyboardLift)); });
    }
    hConfirmSv_->setScrollEnabled(false);
}

void SPConfirmViewController::ntfKeyBoardDown(const std::shared_ptr<NSNotification>&) {
    if (!hConfirmSv_) return;
    // The offset animates back to the top and the content size returns to the frame recorded when
    // the page was built or last lifted.
    hConfirmSv_->setScrollEnabled(true);
    auto page = hConfirmSv_;
    UIView::animateWithDurationAnimations(kKeyboardLiftDuration, [page] { page->setContentOffset(CGPointZero); });
    hConfirmSv_->setContentSize(selfFrameRect_.size);
    hConfirmSv_->setScrollEnabled(false);
}

// ---------------------------------------------------------------- rotation

bool SPConfirmViewController::shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const { return true; }

void SPConfirmViewController::willRotateToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                       double duration) {
    // The shared loading card view follows the turn with the same duration.
    SPLoadingCardView::shared()->changePositionDuration(orientation, duration);
}

void SPConfirmViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                double) {
    layoutDidRoatateviews(orientation);
}

void SPConfirmViewController::didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) {
    if (scrollCardview_) scrollCardview_->changpostionstoped();
    SPLoadingCardView::shared()->didRotateFromInterface(fromOrientation);
}

void SPConfirmViewController::layoutDidRoatateviews(int orientation) {
    // The int is turned back into an orientation; each part is skipped when it is null, as in
    // receipt mode for the carousel.
    auto turned = UIInterfaceOrientation(orientation);
    if (scrollCardview_) scrollCardview_->changpostion(turned);
    if (productView_) productView_->changPosition(turned);
}
