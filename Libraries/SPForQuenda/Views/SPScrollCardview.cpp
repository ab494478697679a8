/*
 * Runs the card carousel. Faces are SPBaseCard subviews told apart by their tag, and every lookup
 * (cards, cardWithTag, the centre) is worked out again from the subview list rather than stored.
 * The constructor builds the row; the factory adds the notification observers once the carousel is
 * held by a shared pointer. Drags, taps and the bank picker move faces through animateCards, which
 * sets animalFlags_, and animationDidStopFinishedContext dispatches on the animation's name. Most
 * of those branches end in animationstop, which clears the flag and picks the middle face again.
 * The amount received through the notification decides, through fadeCards and applyHidden, whether
 * the faces and the pan show.
 */
#include "SPScrollCardview.h"

#include <algorithm>
#include <cmath>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Views/SPBanklistView.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Libraries/SPForQuenda/Views/SPBaseCardinfo.h"
#include "Libraries/SPForQuenda/Views/SPLabelWithImage.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardTipinfo.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"

// Binds the flag and the callbacks to the selector names that the pan, the faces, the picker, the
// notifications and the animation delegate call back through.
QD_REGISTER_CLASS(SPScrollCardview, b) {
    b.readonlyProperty("animalFlags", &SPScrollCardview::animalFlags);
    b.selector("rcvMessage:", &SPScrollCardview::rcvMessage);
    b.selector("rcvBankListSizeChange:", &SPScrollCardview::rcvBankListSizeChange);
    b.selector("handletapFrom:", &SPScrollCardview::handletapFrom);
    b.selector("banklistcallback:", &SPScrollCardview::banklistcallback);
    b.selector("handlePanFrom:", &SPScrollCardview::handlePanFrom);
    b.selector("animationstart", &SPScrollCardview::animationstart);
    b.selector("animationstop", &SPScrollCardview::animationstop);
    b.selector("animationDidStop:finished:context:", &SPScrollCardview::animationDidStopFinishedContext);
}

namespace {

// The constructor stops collecting banks after this many matches.
constexpr size_t kCarouselQuickBankCount = std::size(kSPQuickBanks);

constexpr const char* kCarouselSlideAnimation = "slidecards";
constexpr const char* kCarouselNewCardFadeAnimation = "newcardfade";
constexpr const char* kCarouselUnfoldAnimation = "unfoldbanks";
constexpr const char* kCarouselOpenListAnimation = "openbanklist";
constexpr const char* kCarouselCloseListAnimation = "closebanklist";

// A face is recognised by a tag from the new-card type up to the saved-card type.
bool isCarouselCardTag(int64_t tag) { return tag >= kSPCardTypeNewCard && tag <= kSPCardTypeSavedCard; }

// The comparisons are strict, so a point lying exactly on an edge counts as outside.
bool carouselRectHolds(const CGRect& rect, CGPoint point) {
    return point.x > rect.origin.x && point.x < CGRectGetMaxX(rect) && point.y > rect.origin.y &&
           point.y < CGRectGetMaxY(rect);
}

void carouselShiftX(UIView& view, double dx) {
    CGRect frame = view.frame();
    frame.origin.x += dx;
    view.setFrame(frame);
}

}  // namespace

// Whatever frame is passed, the height is always kHeight and the width is the given width less
// kWidthInset.
SPScrollCardview::SPScrollCardview(const CGRect& frame, const std::vector<std::shared_ptr<SPCardInfo>>& cards,
                                   SPAmount money, const std::vector<std::shared_ptr<SPBankInfo>>& banks,
                                   bool hasDiscount, bool noPassword)
    : UIView(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width - kWidthInset, kHeight)),
      payMoney_(money),
      hasDiscount_(hasDiscount) {
    setClipsToBounds(true);
    cardBgImg_ = SPUIToolsFunction::loadimage("bankbackground");
    cardSelectImg_ = SPUIToolsFunction::loadimage("carbackred");

    // The quick banks: the first five entries of the list with one of the five codes
    // (a code listed twice counts twice, the later entry kept).
    bankList_ = banks;
    size_t stored = 0;
    for (const auto& bank : bankList_) {
        // Collecting stops once as many matches as there are quick codes have been found. Null
        // banks are skipped without being counted.
        if (stored == kCarouselQuickBankCount) break;
        if (!bank) continue;
        for (const SPQuickBank& quick : kSPQuickBanks)
            if (bank->bankCode() == quick.code) {
                fiveBankDictionary_[quick.code] = bank;
                ++stored;
                break;
            }
    }

    // Saved cards fill slots kSlot apart, starting from the centred first slot, so the first saved
    // card begins in the middle.
    double x = firstSlotX();
    for (const auto& info : cards) {
        if (!info) continue;
        makeCard(kSPCardTypeSavedCard, x, info);
        x += kSlot;
        ++existCardNumber_;
    }
    // With saved cards, the row ends in a single new-card face. Without any, the quick bank faces
    // and a more-banks face are laid out directly.
    if (existCardNumber_ > 0)
        makeCard(kSPCardTypeNewCard, x);
    else
        addQuickBankCards(x);
    // This sets the centre and also creates the tip bar, which only comes into being once some
    // face covers the middle point.
    chooseCenterCard();
    // An amount that is not positive starts with the faces hidden.
    if (!payMoney_.isPositive()) {
        disappearFlags_ = true;
        applyHidden(true);
    }

    double width = bounds().size.width, height = bounds().size.height;
    // The line sits kLineFromBottom above the bottom: 334 − 25 = 309.
    lineImage_ = SPUIToolsFunction::createImageViewSetRect(
        "account_line", CGRectMake(kLineInset, height - kLineFromBottom, width - 2 * kLineInset, kLineHeight));
    addSubview(lineImage_);
    if (noPassword) {
        labelimge_ = std::make_shared<SPLabelWithImage>(
            CGRectMake(kLineInset, height - kNoticeFromBottom, width, kNoticeHeight), "info_icon", kNoPasswordText);
        addSubview(labelimge_);
    }
    // placeLine moves the line and the notice to the top when the amount is not positive.
    placeLine();
    pan_ = std::make_shared<UIPanGestureRecognizer>(this, "handlePanFrom:");
    pan_->setMaximumNumberOfTouches(1);
    addGestureRecognizer(pan_);
}

// Removes both observers added in observe().
SPScrollCardview::~SPScrollCardview() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<SPScrollCardview> SPScrollCardview::initWithFrameSetCardArraySetMoneySetBankArraySetHasDiscountSetNoPassword(
    const CGRect& frame, const std::vector<std::shared_ptr<SPCardInfo>>& cards, SPAmount money,
    const std::vector<std::shared_ptr<SPBankInfo>>& banks, bool hasDiscount, bool noPassword) {
    auto carousel = std::make_shared<SPScrollCardview>(frame, cards, money, banks, hasDiscount, noPassword);
    // Observers are added only here, after the shared pointer exists, so a carousel built directly
    // with the constructor receives no notifications.
    carousel->observe();
    return carousel;
}

// A count change updates the amount and fades the faces; a bank list size change only moves the
// line and the notice.
void SPScrollCardview::observe() {
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserverSelectorNameObject(self(), "rcvMessage:", kSPNotificationCountChange);
    center->addObserverSelectorNameObject(self(), "rcvBankListSizeChange:", kSPNotificationBankListSizeChange);
}

// ---------------------------------------------------------------- faces

double SPScrollCardview::firstSlotX() const { return int(bounds().size.width / 2 - kCardWidth / 2); }

// Builds one face at x and kCardTop. The tag is set to the type so that cards() and cardWithTag
// can find the face later.
std::shared_ptr<SPBaseCard> SPScrollCardview::makeCard(int32_t type, double x, const std::shared_ptr<SPCardInfo>& info,
                                                       const std::shared_ptr<SPBankInfo>& bank) {
    auto card = std::make_shared<SPBaseCard>(CGRectMake(x, kCardTop, kCardWidth, kCardHeight), cardBgImg_,
                                             cardSelectImg_);
    card->setTarget(this);
    card->setCallbackfunction("handletapFrom:");
    // The amount, the offers and the tip come before the face is built from them.
    card->setMoney(payMoney_);
    // Only new-card and more-banks faces receive the offer flag.
    if (type == kSPCardTypeNewCard || type == kSPCardTypeMoreBanks) card->setHasDiscount(hasDiscount_);
    if (bank) {
        card->setBankTipString(bank->bankTip());
        card->setBankDiscountArry(bank->discountlistArray());
    }
    // A saved face is built from the card information; every other face is built from its type.
    if (type == kSPCardTypeSavedCard)
        card->setTypeAndInfoSetCardInfo(type, info);
    else
        card->setTypeAndImageSetImage(type, info);
    card->setTag(type);
    addSubview(card);
    return card;
}

// The faces are collected fresh in subview order, which is not necessarily x order.
std::vector<std::shared_ptr<SPBaseCard>> SPScrollCardview::cards() const {
    std::vector<std::shared_ptr<SPBaseCard>> found;
    for (const auto& child : subviews())
        if (isCarouselCardTag(child->tag()))
            if (auto card = std::dynamic_pointer_cast<SPBaseCard>(child)) found.push_back(card);
    return found;
}

std::shared_ptr<SPBaseCard> SPScrollCardview::cardWithTag(int32_t tag) const {
    for (const auto& card : cards())
        if (card->tag() == tag) return card;
    return nullptr;
}

// centercardinfo_ is weak, and a face that has left this view no longer counts as the centre.
std::shared_ptr<SPBaseCard> SPScrollCardview::centercardinfo() const {
    auto card = centercardinfo_.lock();
    return card && card->superviewPointer() == this ? card : nullptr;
}

// Quick faces follow the order of kSPQuickBanks and skip codes missing from the bank list. For
// example, with two codes present and a start at x, the faces go at x and x + 401, and more-banks
// goes at x + 802.
void SPScrollCardview::addQuickBankCards(double x) {
    for (const SPQuickBank& quick : kSPQuickBanks) {
        auto found = fiveBankDictionary_.find(quick.code);
        if (found == fiveBankDictionary_.end()) continue;
        makeCard(quick.type, x, nullptr, found->second);
        x += kSlot;
    }
    makeCard(kSPCardTypeMoreBanks, x);
}

void SPScrollCardview::moveCards(double dx) {
    for (const auto& card : cards()) carouselShiftX(*card, dx);
}

// Marks the face covering the view's middle point as the centre and clears the flag on every other
// face. It then refreshes the tip for that face and shifts the row so the face is exactly centred.
void SPScrollCardview::chooseCenterCard() {
    double width = bounds().size.width;
    CGPoint middle = CGPointMake(width / 2, bounds().size.height / 2);
    std::shared_ptr<SPBaseCard> centre;
    double offset = 0;
    // A copy: the tip bar may be added on the way.
    for (const auto& child : std::vector(subviews())) {
        // The wider tag range here is narrowed by the cast, so only SPBaseCard subviews are
        // weighed.
        if (child->tag() < kSPCardTypeNewCard || child->tag() > kSPBankListTag) continue;
        auto card = std::dynamic_pointer_cast<SPBaseCard>(child);
        if (!card) continue;
        if (carouselRectHolds(card->frame(), middle)) {
            card->setCenterPosition(true);
            updateTip(*card);
            centre = card;
            // For example, a face at x 120 in a 500-wide view gives 120 + 168 − 250 = 38, so the
            // row moves 38 points left.
            offset = card->frame().origin.x + kCardWidth / 2 - width / 2;
        } else {
            card->setCenterPosition(false);
        }
    }
    centercardinfo_ = centre;
    // When no face covers the middle point, the offset stays 0, the centre is cleared and nothing
    // moves.
    if (offset != 0) moveCards(-offset);
}

// The tip bar is created on first use and reloaded each time. It gets type 1 for a saved card in
// the middle and type 2 otherwise, together with the number of saved cards.
void SPScrollCardview::updateTip(const SPBaseCard& centre) {
    if (!scrollcardtipinfo_) {
        scrollcardtipinfo_ = std::make_shared<SPScrollCardTipinfo>(CGRectMake(0, 0, bounds().size.width, kTipHeight));
        addSubview(scrollcardtipinfo_);
    }
    scrollcardtipinfo_->reloadWithTypeCount(centre.carType() == kSPCardTypeSavedCard ? 1 : 2, existCardNumber_);
}

// ---------------------------------------------------------------- what the cashier asks

bool SPScrollCardview::currentCardIsExistCard() const {
    auto centre = centercardinfo();
    // This is also false when nothing is left to pay, even if a saved card is in the middle.
    return centre && centre->carType() == kSPCardTypeSavedCard && payMoney_.isPositive();
}

std::shared_ptr<SPCardInfo> SPScrollCardview::getBankCardInfo() const {
    auto centre = centercardinfo();
    return centre ? centre->cardinfomation() : nullptr;
}

void SPScrollCardview::setCardErrorMsg(const std::string& message) {
    if (auto centre = centercardinfo()) centre->setcardErrorInfo(message);
}

// ---------------------------------------------------------------- animations

void SPScrollCardview::animationstart() { animalFlags_ = true; }

void SPScrollCardview::animationstop() {
    animalFlags_ = false;
    chooseCenterCard();
}

void SPScrollCardview::animateCards(const char* animationID, double duration, const std::function<void()>& changes) {
    // Taps are refused from the start of the animation on.
    animationstart();
    UIView::beginAnimationsContext(animationID);
    if (duration >= 0) UIView::setAnimationDuration(duration);
    // The stop selector routes every such animation into animationDidStopFinishedContext, keyed by
    // its ID.
    UIView::setAnimationDelegate(self());
    UIView::setAnimationDidStopSelector("animationDidStop:finished:context:");
    // The changes are applied between begin and commit, so they animate instead of jumping.
    changes();
    UIView::commitAnimations();
}

void SPScrollCardview::animationDidStopFinishedContext(const std::string& animationID, bool, const Value&) {
    // Keeps the view alive while the handlers below run.
    auto keep = weak_from_this().lock();
    if (animationID == kSnapAnimation) {
        animationstop();
        // A snap to the right may have left quick faces past the right slot; folding turns them
        // back into a new-card face.
        if (snapWentRight_) foldQuickBankCards();
    } else if (animationID == kCarouselSlideAnimation || animationID == kCarouselUnfoldAnimation) {
        animationstop();
    } else if (animationID == kCarouselNewCardFadeAnimation) {
        // The new-card fade leads straight into the unfold. The flag stays set until the unfold
        // ends.
        unfoldQuickBankCards();
    } else if (animationID == kCarouselOpenListAnimation) {
        // The centre is not chosen again here, because every face is hidden behind the picker.
        animalFlags_ = false;
        if (bankListView_) {
            bankListView_->Extention();
            bankListView_->setAnimationStopedflags(true);
        }
        for (const auto& card : cards()) card->setHidden(true);
    } else if (animationID == kCarouselCloseListAnimation) {
        finishClosingBankList();
    }
}

// ---------------------------------------------------------------- dragging

void SPScrollCardview::handlePanFrom(const std::shared_ptr<NSObject>&) {
    // The row moves with the finger. panFirstPostion_ keeps the starting point so snap can tell
    // which way the drag went.
    if (!pan_) return;
    CGPoint point = pan_->locationInView(this);
    switch (pan_->state()) {
        case UIGestureRecognizerStateBegan:
            panPoint_ = panFirstPostion_ = point;
            break;
        case UIGestureRecognizerStateChanged:
            // The move is truncated to whole points, while panPoint_ still advances to the exact
            // position.
            moveCards(int(point.x - panPoint_.x));
            panPoint_ = point;
            break;
        case UIGestureRecognizerStateEnded:
        case UIGestureRecognizerStateCancelled:
        case UIGestureRecognizerStateFailed:
            // An ended, cancelled or failed drag always snaps.
            snap();
            break;
        default:
            break;
    }
}

void SPScrollCardview::snap() {
    // The reach is the snap radius. With distance_ 65 it is kSnapReach, 40, and span is 65 + 336 −
    // 40 = 361, the widest offset in the direction of travel that still selects a face.
    double reach = distance_ >= kSnapReach ? kSnapReach : distance_ / 2.0;
    int middle = int(bounds().size.width * 0.5);
    bool right = panPoint_.x - panFirstPostion_.x > 0;
    double span = distance_ + kCardWidth - reach;
    auto row = cards();
    std::shared_ptr<SPBaseCard> snapped;
    // Faces are tried in subview order, and the first one that matches wins.
    for (size_t i = 0; i < row.size() && !snapped; ++i) {
        double x = row[i]->frame().origin.x;
        int offset = int(x + kCardWidth / 2 - middle);
        // A face within reach of the middle is chosen whichever way the drag went.
        if (std::abs(offset) <= reach) {
            snapped = row[i];
        } else if (right) {
            int gap = int(middle - (x + kCardWidth / 2));
            // Dragged right past the first face: it comes back to the middle.
            if ((gap > 0 && gap < span) || (i == 0 && gap < 0)) snapped = row[i];
        } else if (offset > 0 && offset < span) {
            // When dragging left, the first face whose centre lies right of the middle, within
            // span, is chosen.
            snapped = row[i];
        }
    }
    // Dragged left past the last face: it comes back to the middle.
    if (!snapped && !right && !row.empty()) snapped = row.back();
    // With no face chosen, the offset is 0 but the snap animation still runs, so its end chooses
    // the centre again.
    int offset = snapped ? int(snapped->frame().origin.x + kCardWidth / 2 - middle) : 0;
    // Read when the snap animation ends, to decide whether to fold.
    snapWentRight_ = right;
    // The lambda runs inside animateCards before it returns, so offset is still in scope.
    animateCards(kSnapAnimation, -1, [&] { moveCards(-offset); });
}

void SPScrollCardview::foldQuickBankCards() {
    auto icbc = cardWithTag(kSPCardTypeICBC);
    // Folding only applies while quick faces show, meaning an ICBC face exists and there is no
    // new-card face.
    if (!icbc || cardWithTag(kSPCardTypeNewCard)) return;
    // The ICBC face must start right of the middle plus one gap. In a 500-wide view that means
    // beyond 250 + 65 = 315.
    if (int(icbc->frame().origin.x) <= bounds().size.width / 2 + distance_) return;
    CGRect place = icbc->frame();
    for (const auto& card : cards())
        if (card->tag() == kSPCardTypeMoreBanks || (card->tag() >= kSPCardTypeICBC && card->tag() <= kSPCardTypeCMB))
            card->removeFromSuperview();
    // makeCard places the face at kCardTop, and setFrame then copies the ICBC face's frame
    // exactly.
    makeCard(kSPCardTypeNewCard, place.origin.x)->setFrame(place);
}

// ---------------------------------------------------------------- taps

void SPScrollCardview::handletapFrom(const std::shared_ptr<NSObject>& object) {
    auto info = std::dynamic_pointer_cast<SPBaseCardinfo>(object);
    if (animalFlags_ || !info) return;
    double width = bounds().size.width;
    // A tap is judged by the centre of the tapped face's frame, compared against three slots.
    CGPoint tapped = CGPointMake(CGRectGetMidX(info->rect()), CGRectGetMidY(info->rect()));
    double slotY = int(bounds().size.height / 2 - kCardHeight / 2);
    CGRect middleSlot = CGRectMake(firstSlotX(), slotY, kCardWidth, kCardHeight);
    CGRect leftSlot = CGRectMake(-kCardWidth / 2, slotY, kCardWidth, kCardHeight);
    // The right slot starts past the middle face and one gap. In a 500-wide view that is 250 + 168
    // + 65 = 483.
    CGRect rightSlot = CGRectMake(width / 2 + kCardWidth / 2 + distance_, slotY, kCardWidth, kCardHeight);
    // Only the more-banks and new-card faces act when tapped in the middle; a saved face there
    // does nothing.
    if (carouselRectHolds(middleSlot, tapped)) {
        if (info->cartype() == kSPCardTypeMoreBanks) {
            openBankList();
        } else if (info->cartype() == kSPCardTypeNewCard) {
            if (auto newCard = cardWithTag(kSPCardTypeNewCard))
                animateCards(kCarouselNewCardFadeAnimation, kSlideDuration, [&] { newCard->setAlpha(0); });
        }
    } else if (carouselRectHolds(leftSlot, tapped)) {
        // A face on the left moves the whole row one slot to the right.
        animateCards(kCarouselSlideAnimation, kSlideDuration, [&] { moveCards(kSlot); });
    } else if (carouselRectHolds(rightSlot, tapped)) {
        animateCards(kCarouselSlideAnimation, kSlideDuration, [&] { moveCards(-kSlot); });
    }
}

void SPScrollCardview::unfoldQuickBankCards() {
    // The new-card face, faded to alpha 0, is removed before the bank faces are added.
    if (auto newCard = cardWithTag(kSPCardTypeNewCard)) newCard->removeFromSuperview();
    // The bank faces start right of the middle and move in by one slot; saved cards stay.
    addQuickBankCards(bounds().size.width / 2 + kCardWidth / 2 + distance_);
    animateCards(kCarouselUnfoldAnimation, kUnfoldDuration, [&] {
        for (const auto& card : cards())
            if (card->tag() >= kSPCardTypeNewCard && card->tag() <= kSPCardTypeCMB) carouselShiftX(*card, -kSlot);
    });
}

// ---------------------------------------------------------------- bank picker

void SPScrollCardview::openBankList() {
    // The picker starts at zero height at kBankListTop and grows to kBankListHeight at kCardTop
    // while every face collapses upward.
    double width = bounds().size.width;
    bankListView_ = std::make_shared<SPBanklistView>(CGRectMake(0, kBankListTop, width, 0), bankList_);
    bankListView_->setTarget(this);
    bankListView_->setCallbackfun("banklistcallback:");
    bankListView_->setTag(kSPBankListTag);
    addSubview(bankListView_);
    // The tip, the line and the notice are lifted above the newly added picker.
    for (const std::shared_ptr<UIView>& top : {std::shared_ptr<UIView>(scrollcardtipinfo_),
                                               std::shared_ptr<UIView>(lineImage_), std::shared_ptr<UIView>(labelimge_)})
        if (top) bringSubviewToFront(top);
    // Gestures are removed so the row cannot be dragged under the picker.
    removeGestures();
    auto list = bankListView_;
    animateCards(kCarouselOpenListAnimation, kBankListDuration, [&] {
        for (const auto& card : cards()) {
            CGRect f = card->frame();
            // Each face's top moves up by its height as the face shrinks to zero. A face at y 75
            // ends at y −134.
            card->setFrame(CGRectMake(f.origin.x, f.origin.y - f.size.height, f.size.width, 0));
        }
        list->setFrame(CGRectMake(0, kCardTop, list->frame().size.width, kBankListHeight));
        list->showBanklist();
    });
}

// Rebuilds the row as the picker closes. Saved faces stay, in x order, followed by one of three
// things: a face for the chosen bank plus a more-banks face, a new-card face when saved cards
// exist, or the quick faces. Every face starts folded above its place and drops into it.
void SPScrollCardview::banklistcallback(const std::shared_ptr<NSObject>& chosen) {
    // Only a picker that is open (its opening over) closes.
    if (!bankListView_ || animalFlags_) return;
    // Any object that is not a bank counts as closing without a choice.
    auto bank = std::dynamic_pointer_cast<SPBankInfo>(chosen);
    double width = bounds().size.width;
    if (auto previous = cardWithTag(kSPCardTypeChosenBank)) previous->removeFromSuperview();
    std::vector<std::shared_ptr<SPBaseCard>> saved;
    for (const auto& card : cards()) {
        card->setHidden(false);
        card->removeFromSuperview();
        if (card->tag() == kSPCardTypeSavedCard) saved.push_back(card);
    }
    // Faces are re-added in x order so that the subview order matches the row, which the layout
    // below relies on.
    std::stable_sort(saved.begin(), saved.end(),
                     [](const auto& a, const auto& b) { return a->frame().origin.x < b->frame().origin.x; });
    for (const auto& card : saved) addSubview(card);

    // The next face goes right after the saved ones. With two saved cards it starts at firstSlotX
    // + 802.
    double x = firstSlotX() + kSlot * double(saved.size());
    std::shared_ptr<SPBaseCard> chosenCard;
    if (bank) {
        auto info = std::make_shared<SPCardInfo>();
        info->setBankCode(bank->bankCode());
        info->setBankName(bank->bankName());
        chosenCard = makeCard(kSPCardTypeChosenBank, x, info, bank);
        // The chosen face is marked as the centre now, ahead of the centre choice made when the
        // animation ends.
        chosenCard->setCenterPosition(true);
        makeCard(kSPCardTypeMoreBanks, x + kSlot);
    } else if (!saved.empty()) {
        makeCard(kSPCardTypeNewCard, x);
    } else {
        addQuickBankCards(x);
    }
    // Every face folded up above its place, laid out from the first slot.
    auto row = cards();
    for (size_t i = 0; i < row.size(); ++i)
        row[i]->setFrame(CGRectMake(firstSlotX() + kSlot * double(i), kCardTop - kCardHeight, kCardWidth, 0));
    // The row shifts so the chosen bank's face lands in the middle. Without a choice, the first
    // face stays there.
    if (chosenCard) moveCards(-(chosenCard->frame().origin.x + kCardWidth / 2 - width / 2));

    auto list = bankListView_;
    // The picker and the overlays go above the re-added faces.
    for (const std::shared_ptr<UIView>& top :
         {std::shared_ptr<UIView>(list), std::shared_ptr<UIView>(scrollcardtipinfo_),
          std::shared_ptr<UIView>(lineImage_), std::shared_ptr<UIView>(labelimge_)})
        if (top) bringSubviewToFront(top);
    animateCards(kCarouselCloseListAnimation, kBankListDuration, [&] {
        for (const auto& card : row) {
            CGRect f = card->frame();
            // Each face drops by kCardHeight back to kCardTop at full height, while the picker
            // collapses onto its bottom edge.
            card->setFrame(CGRectMake(f.origin.x, f.origin.y + kCardHeight, f.size.width, kCardHeight));
        }
        CGRect f = list->frame();
        list->setFrame(CGRectMake(f.origin.x, f.origin.y + f.size.height, f.size.width, 0));
    });
}

void SPScrollCardview::finishClosingBankList() {
    CGRect f = frame();
    // The height and the line go back to their row layout.
    setFrame(CGRectMake(f.origin.x, f.origin.y, f.size.width, kHeight));
    placeLine();
    // bankListView_ is moved out so it is already null when animationstop runs and later checks of
    // the picker see it closed.
    if (auto list = std::move(bankListView_)) list->removeFromSuperview();
    animationstop();
    // Nothing left to pay while the picker showed: the faces stay hidden.
    if (disappearFlags_)
        applyHidden(true);
    else
        restorePan();
}

// ---------------------------------------------------------------- amount, line and notice

bool SPScrollCardview::isLineOrNotice(const UIView* view) const {
    return view == lineImage_.get() || (labelimge_ && view == labelimge_.get());
}

// With a positive amount, the line and notice sit near the bottom: in a 334-high view the line is
// at 309 and the notice at 316. Otherwise the line goes to y 0 and the notice to y 10.
void SPScrollCardview::placeLine() {
    double width = bounds().size.width, height = bounds().size.height;
    bool atBottom = payMoney_.isPositive();
    if (lineImage_)
        lineImage_->setFrame(CGRectMake(kLineInset, atBottom ? height - kLineFromBottom : 0,
                                        width - 2 * kLineInset, kLineHeight));
    if (labelimge_)
        labelimge_->setFrame(
            CGRectMake(kLineInset, atBottom ? height - kNoticeFromBottom : kNoticeTopY, width, kNoticeHeight));
}

void SPScrollCardview::rcvMessage(const std::shared_ptr<NSNotification>& notification) {
    Value object = notification ? notification->object() : Value();
    // A nil object is read as zero. Otherwise its string, or its description when it is not a
    // string, is parsed as the amount.
    payMoney_ = object.isNil() ? SPAmount() : SPAmount::fromText(object.asString().value_or(object.description()));
    for (const auto& card : cards()) card->setMoney(payMoney_);
    fadeCards();
}

void SPScrollCardview::rcvBankListSizeChange(const std::shared_ptr<NSNotification>&) { placeLine(); }

// Fades by alpha over kFadeDuration. The hidden flags change only in the completion, through
// applyHidden.
void SPScrollCardview::fadeCards() {
    bool show = payMoney_.isPositive();
    // The line and notice hide during the fade and reappear at its end, after placeLine has moved
    // them.
    if (lineImage_) lineImage_->setHidden(true);
    if (labelimge_) labelimge_->setHidden(true);
    if (show) {
        // What was hidden fades in from transparent.
        for (const auto& child : subviews())
            if (child->isHidden() && !isLineOrNotice(child.get())) child->setAlpha(0);
        showSubviews();
    }
    // Set before the animation, so that the completion and a picker closing in the meantime both
    // read the new state.
    disappearFlags_ = !show;
    // The completion holds the view weakly, so it does nothing if the carousel was freed during
    // the fade.
    std::weak_ptr<SPScrollCardview> weak = weakSelf<SPScrollCardview>();
    UIView::animateWithDurationAnimationsCompletion(
        kFadeDuration,
        [this, show] {
            // The tip bar and the picker fade along with the faces; only the line and the notice
            // are skipped.
            for (const auto& child : subviews())
                if (!isLineOrNotice(child.get())) child->setAlpha(show ? 1 : 0);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->placeLine();
            self->applyHidden(self->disappearFlags_);
            if (self->lineImage_) self->lineImage_->setHidden(false);
            if (self->labelimge_) self->labelimge_->setHidden(false);
        });
}

void SPScrollCardview::showSubviews() {
    // While the picker shows, its folded faces stay hidden.
    for (const auto& child : subviews())
        if (!isLineOrNotice(child.get()) && (!bankListView_ || !isCarouselCardTag(child->tag())))
            child->setHidden(false);
}

void SPScrollCardview::applyHidden(bool hidden) {
    if (!hidden) {
        showSubviews();
        // The pan returns only when the picker is closed; otherwise finishClosingBankList restores
        // it later.
        if (!bankListView_) restorePan();
        return;
    }
    for (const auto& child : subviews())
        if (!isLineOrNotice(child.get())) child->setHidden(true);
    // A drag still under way is finished with a snap before the gestures are removed, so the row
    // settles in a slot.
    if (pan_ && (pan_->state() == UIGestureRecognizerStateBegan || pan_->state() == UIGestureRecognizerStateChanged) &&
        pan_->viewPointer() == this)
        snap();
    removeGestures();
}

void SPScrollCardview::removeGestures() {
    // A copy is walked, because removal edits the recognizer list.
    for (const auto& recognizer : std::vector(gestureRecognizers())) removeGestureRecognizer(recognizer);
}

void SPScrollCardview::restorePan() {
    // Everything is removed first, so the pan is never attached twice.
    removeGestures();
    if (pan_) addGestureRecognizer(pan_);
}

// ---------------------------------------------------------------- rotation

void SPScrollCardview::changpostion(UIInterfaceOrientation orientation) {
    if (bankListView_) bankListView_->changpostion(orientation);
    auto centre = centercardinfo();
    // Remembered for changpostionstoped, which gives the keyboard back.
    textFiledResponsed_ = centre && centre->cardTextField() && centre->cardTextField()->isFirstResponder();
    if (textFiledResponsed_) centre->cardTextField()->resignFirstResponder();
    bool landscape =
        orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    bool portrait =
        orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    // For any other orientation, only the line and notice are placed again.
    if (landscape || portrait) {
        CGRect screen = UIScreen::mainScreen()->bounds();
        double longSide = std::max(screen.size.width, screen.size.height);
        double shortSide = std::min(screen.size.width, screen.size.height);
        CGRect f = frame();
        // For example, on a 1024 × 768 screen in landscape at x 0, the width is 1024 − 0 − 50 =
        // 974.
        double width = (landscape ? longSide : shortSide) - f.origin.x - kWidthInset;
        setFrame(CGRectMake(f.origin.x, f.origin.y, width, f.size.height));

        auto row = cards();
        std::stable_sort(row.begin(), row.end(),
                         [](const auto& a, const auto& b) { return a->frame().origin.x < b->frame().origin.x; });
        std::shared_ptr<SPBaseCard> middle;
        for (size_t i = 0; i < row.size(); ++i) {
            // Re-adding each face in x order makes the subview order match the row for later walks
            // of cards().
            row[i]->removeFromSuperview();
            addSubview(row[i]);
            CGRect cf = row[i]->frame();
            row[i]->setFrame(CGRectMake(firstSlotX() + kSlot * double(i), cf.origin.y, cf.size.width, cf.size.height));
            if (row[i]->centerFlags()) middle = row[i];
        }
        // The faces were put back on top; what lies over them comes forward again.
        for (const std::shared_ptr<UIView>& top :
             {std::shared_ptr<UIView>(bankListView_), std::shared_ptr<UIView>(scrollcardtipinfo_),
              std::shared_ptr<UIView>(lineImage_), std::shared_ptr<UIView>(labelimge_)})
            if (top) bringSubviewToFront(top);
        if (middle) {
            // Centres the face flagged as the centre within the new width.
            moveCards(-(middle->frame().origin.x + kCardWidth / 2 - width / 2));
            centercardinfo_ = middle;
        }
    }
    placeLine();
}

void SPScrollCardview::changpostionstoped() {
    auto centre = centercardinfo();
    // The keyboard comes back only if the field had it before the turn and a centre face still
    // exists.
    if (textFiledResponsed_ && centre && centre->cardTextField()) centre->cardTextField()->becomeFirstResponder();
}
