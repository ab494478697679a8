/*
 * Draws one cart entry as a row: a selection button, picture, title, SKU tags, prices, a savings
 * badge, and either a quantity stepper (valid entries) or a plain quantity label (invalid ones),
 * plus move-to-favourites and delete buttons shown in edit mode. setObject creates each subview
 * the first time it is needed and fills them from the QDXCartListItem and its NewCartItem.
 * placeParts then sets positions for the normal or the editing layout and records both the mode
 * and the width. Swipes and the clear mask buttons toggle editing with an animation whose stop
 * callback removes the controls that became hidden. Actions go to the owning
 * QDXCartViewController, whose answers come back through the succeed and failed methods and
 * showMessage.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListCell.h"

#include <cstdlib>

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/VOXRequest.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDSkuView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListItem.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartPictures.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/RunLoop/NSTimer.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITableView.h"

// Each name must match the strings passed to addTargetActionForControlEvents, setTargetAction, the
// swipe recognizer and setAnimationDidStopSelector, since dispatch goes by name.
QD_REGISTER_CLASS(QDXCartListCell, b) {
    b.selector("selectedButtonAction:", &QDXCartListCell::selectedButtonAction);
    b.selector("deleteButtonAction:", &QDXCartListCell::deleteButtonAction);
    b.selector("moveButtonAction:", &QDXCartListCell::moveButtonAction);
    b.selector("updateItemNum:sender:", &QDXCartListCell::updateItemNumSender);
    b.selector("tapMoved:", &QDXCartListCell::tapMoved);
    b.selector("animationStoped:finished:context:", &QDXCartListCell::animationStopedFinishedContext);
}

namespace {

constexpr const char* kCartRowSelectImage = "cart_button_unselect.png";
constexpr const char* kCartRowSelectedImage = "cart_button_selected.png";
constexpr const char* kCartRowBorderImage = "cart_button_boder1.png";
constexpr const char* kCartRowBorderPressedImage = "cart_button_boder2.png";
constexpr const char* kCartRowDeleteImage = "cart_button_delete1.png";
constexpr const char* kCartRowDeletePressedImage = "cart_button_delete2.png";
constexpr const char* kCartRowSavingImage = "cart_promotion_state.png";
constexpr const char* kCartRowSeparatorImage = "common_tableview_seperator";
constexpr const char* kCartRowPictureFormat = "%@_60x60.jpg";
constexpr const char* kCartRowMoveTitle = "移到收藏夹";
constexpr const char* kCartRowDeleteTitle = "删除宝贝";
constexpr UIEdgeInsets kCartRowBorderCaps{0, 3, 0, 4};
constexpr UIEdgeInsets kCartRowSavingCaps{0, 45, 22, 45};
constexpr double kCartRowHeight = QDXCartListCell::kRowHeight;
constexpr double kCartRowSelectExtraWidth = 40;
constexpr double kCartRowPictureSide = 70;
// Each pair gives the x in the normal layout and in the editing layout. Editing shifts the picture
// and the title left by 60 and the price column by 100.
constexpr double kCartRowPictureX = 65, kCartRowPictureEditingX = 5;
constexpr double kCartRowTitleX = 145, kCartRowTitleEditingX = 85;
constexpr double kCartRowPriceX = 370, kCartRowPriceEditingX = 270, kCartRowPriceWidth = 90;
constexpr double kCartRowTitleY = 30, kCartRowTitleWidth = 170, kCartRowTitleHeight = 34;
constexpr double kCartRowSkuY = 70, kCartRowSkuHeight = 50;
constexpr double kCartRowOldPriceY = 30, kCartRowUnitPriceY = 50, kCartRowSavingY = 80, kCartRowPriceHeight = 20;
// The amount label is placed from the right edge: width - 100 normally, width - 300 while editing.
constexpr double kCartRowAmountWidth = 80, kCartRowAmountRight = 100, kCartRowAmountEditingRight = 300;
constexpr double kCartRowStepperWidth = 130;
constexpr double kCartRowMoveWidth = 96, kCartRowDeleteWidth = 70, kCartRowDeleteHeight = 34;
constexpr double kCartRowButtonGap = 20, kCartRowSideMargin = 20;
constexpr double kCartRowMessageY = 75, kCartRowMessageHeight = 30;
constexpr double kCartRowFontSize = 14, kCartRowSmallFontSize = 12;
// Only savings above this amount may get the stretched badge.
constexpr double kCartRowSavingThreshold = 1000;

std::shared_ptr<UIColor> cartRowAmountColour() { return UIColor::colorWithRedGreenBlueAlpha(1.0, 0.278, 0.016, 1); }
std::shared_ptr<UIColor> cartRowGrey() { return UIColor::colorWithWhiteAlpha(0.4, 1); }



std::shared_ptr<UILabel> cartRowLabel(std::shared_ptr<UIFont> font, std::shared_ptr<UIColor> colour,
                                      UITextAlignment alignment) {
    auto label = std::make_shared<UILabel>(CGRectZero);
    label->setFont(std::move(font));
    label->setTextColor(std::move(colour));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(alignment);
    return label;
}

// The text is written into a 64-byte buffer, and snprintf cuts longer output instead of
// overrunning it. The format must take exactly one double: "￥%.2f" with 12.5 gives "￥12.50".
std::string cartRowMoney(const char* format, double amount) {
    char text[64];
    std::snprintf(text, sizeof text, format, amount);
    return text;
}

// Only origin.x changes; y and size stay. A null view is ignored, so callers can pass parts that
// have not been built yet.
void cartRowMoveX(UIView* view, double x) {
    if (!view) return;
    CGRect frame = view->frame();
    frame.origin.x = x;
    view->setFrame(frame);
}

}  // namespace

QDXCartListCell::QDXCartListCell(UITableViewCellStyle style) : TableLinkedItemCell(style) {}

std::shared_ptr<QDXCartListItem> QDXCartListCell::cartListItem() const {
    // Null when the object is not a QDXCartListItem.
    return std::dynamic_pointer_cast<QDXCartListItem>(object());
}

std::shared_ptr<NewCartItem> QDXCartListCell::cartItem() const {
    auto item = cartListItem();
    return item ? item->cartItem() : nullptr;
}

bool QDXCartListCell::showsValidEntry() const {
    auto item = cartListItem();
    return item && item->isValid;
}

QDXCartViewController* QDXCartListCell::screen() const { return QDXCartViewController::screenOfView(this); }

double QDXCartListCell::contentWidth() const {
    // Falls back to the cell's bounds while the content view still has zero width.
    const double width = contentView()->bounds().size.width;
    return width > 0 ? width : bounds().size.width;
}

// ----- building

void QDXCartListCell::setObject(std::shared_ptr<NSObject> object) {
    // The same non-null object means the row already shows it, so the whole refill is skipped.
    if (object && object == this->object()) return;
    TableLinkedItemCell::setObject(object);
    setAccessoryType(UITableViewCellAccessoryNone);
    auto item = cartListItem();
    auto entry = item ? item->cartItem() : nullptr;
    // Without a cart entry, the subviews keep what they showed before.
    if (!entry) return;
    const bool valid = item->isValid;
    auto content = contentView();
    const auto bold = UIFont::boldSystemFontOfSize(kCartRowFontSize);

    // Every part is created only once. Later calls only refresh its state, so a reused cell never
    // gains duplicate subviews. The swipe recognizer is attached here because this block runs once
    // per cell.
    if (!selectedButton_) {
        selectedButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        selectedButton_->setImageForState(UIImage::imageNamed(kCartRowSelectImage), UIControlStateNormal);
        selectedButton_->setImageForState(UIImage::imageNamed(kCartRowSelectedImage), UIControlStateSelected);
        // Width is the unselected image's width plus 40; height is the full row.
        selectedButton_->setFrame(
            CGRectMake(0, 0, QDXCartPictures::imageSizeNamed(kCartRowSelectImage).width + kCartRowSelectExtraWidth, kCartRowHeight));
        selectedButton_->addTargetActionForControlEvents(this, "selectedButtonAction:", UIControlEventTouchUpInside);
        auto swipe = std::make_shared<UISwipeGestureRecognizer>(this, "tapMoved:");
        swipe->setDirection(UISwipeGestureRecognizerDirectionLeft | UISwipeGestureRecognizerDirectionRight);
        addGestureRecognizer(swipe);
    }
    // Invalid entries keep the button in the view but hide it.
    selectedButton_->setHidden(!valid);
    selectedButton_->setSelected(item->selected);
    if (!selectedButton_->superview()) content->addSubview(selectedButton_);

    const auto grey136 = QDXStyleSheet::globalColor("light136GrayColor");
    if (!moveToFavButton_) {
        moveToFavButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        moveToFavButton_->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(kCartRowBorderImage, kCartRowBorderCaps),
                                                     UIControlStateNormal);
        moveToFavButton_->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(kCartRowBorderPressedImage, kCartRowBorderCaps),
                                                     UIControlStateHighlighted);
        moveToFavButton_->setFrame(CGRectMake(0, 0, kCartRowMoveWidth, QDXCartPictures::imageSizeNamed(kCartRowBorderImage).height));
        moveToFavButton_->setTitleForState(kCartRowMoveTitle, UIControlStateNormal);
        moveToFavButton_->setTitleColorForState(grey136, UIControlStateNormal);
        moveToFavButton_->titleLabel()->setFont(QDFont::fzltFontOfSize(kCartRowFontSize));
        moveToFavButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        moveToFavButton_->addTargetActionForControlEvents(this, "moveButtonAction:", UIControlEventTouchUpInside);
    }
    // Only valid entries get move-to-favourites; for invalid ones it is taken out of the view.
    if (valid && !moveToFavButton_->superview()) content->addSubview(moveToFavButton_);
    if (!valid) moveToFavButton_->removeFromSuperview();

    if (!deleteButton_) {
        deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        deleteButton_->setBackgroundImageForState(UIImage::imageNamed(kCartRowDeleteImage), UIControlStateNormal);
        deleteButton_->setBackgroundImageForState(UIImage::imageNamed(kCartRowDeletePressedImage),
                                                  UIControlStateHighlighted);
        deleteButton_->setFrame(CGRectMake(0, 0, kCartRowDeleteWidth, kCartRowDeleteHeight));
        deleteButton_->setTitleForState(kCartRowDeleteTitle, UIControlStateNormal);
        deleteButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
        deleteButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kCartRowFontSize));
        deleteButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        deleteButton_->addTargetActionForControlEvents(this, "deleteButtonAction:", UIControlEventTouchUpInside);
    }
    // Delete is offered for every entry, valid or not.
    if (!deleteButton_->superview()) content->addSubview(deleteButton_);

    if (!imageView_) {
        // The 70-point picture is centred vertically: y = (row height - 70) / 2.
        imageView_ = std::make_shared<RemoteImageView>(CGRectMake(kCartRowPictureX, (kCartRowHeight - kCartRowPictureSide) / 2,
                                                                  kCartRowPictureSide, kCartRowPictureSide));
        content->addSubview(imageView_);
    }
    // The placeholder is set again on every fill, before the new URL.
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*imageView_);
    const auto& wap = entry->item;
    const std::string picture = wap ? QDDataItem::textOrEmpty(wap->pic_url()) : std::string();
    // An empty pic_url gives an empty path. Otherwise the base gets a size suffix, so "abc"
    // becomes "abc_60x60.jpg".
    imageView_->setUrlPath(picture.empty() ? std::string() : NSString::stringWithFormat(kCartRowPictureFormat, picture));

    if (!titleLabel_) {
        titleLabel_ = cartRowLabel(UIFont::systemFontOfSize(kCartRowFontSize), cartRowGrey(), UITextAlignmentLeft);
        titleLabel_->setNumberOfLines(2);
        content->addSubview(titleLabel_);
    }
    titleLabel_->setText(wap ? QDDataItem::textOrEmpty(wap->title()) : std::string());

    if (!oldPriceLabel_) {
        oldPriceLabel_ = std::make_shared<UIDeleteLineLabel>(CGRectZero);
        oldPriceLabel_->setFont(bold);
        oldPriceLabel_->setTextColor(UIColor::grayColor());
        oldPriceLabel_->setBackgroundColor(UIColor::clearColor());
        content->addSubview(oldPriceLabel_);
    }
    // The struck-through old price shows only when the entry has a promotion.
    oldPriceLabel_->setHidden(!entry->hasPromotion());
    oldPriceLabel_->setText(cartRowMoney("￥%.2f", entry->itemOldPrice()));
    // Width is the measured text width capped at 90, so placeParts can centre the label in the
    // 90-point price column.
    oldPriceLabel_->setFrame(CGRectMake(0, kCartRowOldPriceY,
                                        std::min(kCartRowPriceWidth, sizeWithFont(oldPriceLabel_->text(), *bold).width),
                                        kCartRowPriceHeight));

    if (!promotionLabel_) {
        promotionLabel_ = cartRowLabel(bold, UIColor::blackColor(), UITextAlignmentCenter);
        content->addSubview(promotionLabel_);
    }
    promotionLabel_->setText(QDDataItem::textOrEmpty(entry->productPrice));

    if (!totalPriceLabel_) {
        totalPriceLabel_ = cartRowLabel(bold, cartRowAmountColour(), UITextAlignmentRight);
        totalPriceLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
        content->addSubview(totalPriceLabel_);
    }
    totalPriceLabel_->setText(cartRowMoney("￥%0.2f", entry->totalPrice()));

    if (!saveButton_) {
        saveButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        saveButton_->setEnabled(false);
        saveButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateDisabled);
        saveButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kCartRowSmallFontSize));
        content->addSubview(saveButton_);
    }
    const std::string saving = cartRowMoney("省 %0.2f 元", entry->savePrice());
    saveButton_->setTitleForState(saving, UIControlStateDisabled);
    saveButton_->setTitleForState(saving, UIControlStateNormal);
    double savingWidth = kCartRowPriceWidth;
    const double titleWidth = sizeWithFont(saving, *UIFont::systemFontOfSize(kCartRowSmallFontSize)).width;
    // The badge is stretched only when the saving is above 1000 and the title is wider than the
    // badge image. Then the caps keep 45 points on each side intact and the button takes the
    // title's width; otherwise it uses the plain image at a fixed width of 90.
    if (entry->savePrice() > kCartRowSavingThreshold && titleWidth > QDXCartPictures::imageSizeNamed(kCartRowSavingImage).width) {
        saveButton_->setBackgroundImageForState(QDXCartPictures::resizableImageNamed(kCartRowSavingImage, kCartRowSavingCaps),
                                                UIControlStateDisabled);
        savingWidth = titleWidth;
    } else {
        saveButton_->setBackgroundImageForState(UIImage::imageNamed(kCartRowSavingImage), UIControlStateDisabled);
    }
    // The savings badge is shown only with a promotion.
    saveButton_->setFrame(CGRectMake(0, kCartRowSavingY, savingWidth, kCartRowPriceHeight));
    saveButton_->setHidden(!entry->hasPromotion());

    if (!numberStepper_) {
        numberStepper_ = std::make_shared<QDNumberStepper>(CGRectMake(0, 0, kCartRowStepperWidth, kCartRowHeight));
        numberStepper_->setTargetAction(this, "updateItemNum:sender:");
        content->addSubview(numberStepper_);
    }
    // The stepper and the plain label swap by their hidden flags: valid entries show the stepper,
    // invalid ones the label.
    numberStepper_->setHidden(!valid);
    if (!numLabel_) {
        numLabel_ = cartRowLabel(bold, UIColor::blackColor(), UITextAlignmentCenter);
        content->addSubview(numLabel_);
    }
    numLabel_->setHidden(valid);
    numLabel_->setText(QDDataItem::textOrEmpty(entry->quantity));
    // Pushes the stored quantity into the stepper.
    showQuantity();

    // The SKU view is rebuilt on every fill from the values of skuProps, in iteration order. No
    // view is made when there are no values.
    if (skuView_) skuView_->removeFromSuperview();
    skuView_.reset();
    std::vector<std::string> values;
    if (auto& props = entry->skuProps.dictionaryPtr())
        for (auto& [key, value] : *props) values.push_back(value.description());
    if (!values.empty()) {
        skuView_ = QDSkuView::initWithFrameSkus(CGRectMake(kCartRowTitleX, kCartRowSkuY, kCartRowTitleWidth, kCartRowSkuHeight),
                                                values);
        content->addSubview(skuView_);
    }
    // Placement follows the cell's current editing state.
    placeParts(isEditing());
}

void QDXCartListCell::showQuantity() {
    auto entry = cartItem();
    // The quantity string is read as an int and clamped at 0 before the unsigned cast, so "-3"
    // shows as 0.
    if (numberStepper_ && entry) numberStepper_->setNum(uint32_t(std::max(0, QDDataItem::intOf(entry->quantity))));
}

void QDXCartListCell::placeParts(bool editing) {
    // Recorded so that layoutSubviews can redo this placement when only the width changes.
    placedForEditing_ = editing;
    const double width = contentWidth();
    placedWidth_ = width;
    const double priceX = editing ? kCartRowPriceEditingX : kCartRowPriceX;
    // Example: width 540 gives amountX 440 normally and 240 while editing.
    const double amountX = width - (editing ? kCartRowAmountEditingRight : kCartRowAmountRight);
    // While editing, the selection button is pushed off the left edge to x = -100.
    cartRowMoveX(selectedButton_.get(), editing ? -100 : 0);
    cartRowMoveX(imageView_.get(), editing ? kCartRowPictureEditingX : kCartRowPictureX);
    const double titleX = editing ? kCartRowTitleEditingX : kCartRowTitleX;
    if (titleLabel_) titleLabel_->setFrame(CGRectMake(titleX, kCartRowTitleY, kCartRowTitleWidth, kCartRowTitleHeight));
    cartRowMoveX(skuView_.get(), titleX);
    // Centres the old price in the 90-point column: a 60-point text with priceX 370 lands at 15 +
    // 370 = 385.
    if (oldPriceLabel_) cartRowMoveX(oldPriceLabel_.get(), (kCartRowPriceWidth - oldPriceLabel_->frame().size.width) / 2 + priceX);
    if (promotionLabel_)
        promotionLabel_->setFrame(CGRectMake(priceX, kCartRowUnitPriceY, kCartRowPriceWidth, kCartRowPriceHeight));
    cartRowMoveX(saveButton_.get(), priceX);
    if (totalPriceLabel_)
        totalPriceLabel_->setFrame(CGRectMake(amountX, kCartRowUnitPriceY, kCartRowAmountWidth, kCartRowPriceHeight));
    // Centres the stepper between the price column's right edge and the amount label: width 540,
    // normal mode: (370 + 90 + 440) / 2 - 65 = 385.
    const double stepperX = (priceX + kCartRowPriceWidth + amountX) / 2 - kCartRowStepperWidth / 2;
    const CGRect stepperFrame = CGRectMake(stepperX, 0, kCartRowStepperWidth, kCartRowHeight);
    if (numberStepper_) numberStepper_->setFrame(stepperFrame);
    if (numLabel_) numLabel_->setFrame(stepperFrame);
    // Example: width 540 puts move at 540 - 20 - 96 = 424 and delete at 424 - 20 - 70 = 334.
    const double moveX = width - kCartRowSideMargin - kCartRowMoveWidth;
    const double buttonY = (kCartRowHeight - kCartRowDeleteHeight) / 2;
    if (moveToFavButton_) {
        moveToFavButton_->setFrame(CGRectMake(moveX, buttonY, kCartRowMoveWidth, moveToFavButton_->frame().size.height));
        // Shown and hidden by alpha rather than by removal, so the edit animation fades them.
        moveToFavButton_->setAlpha(editing ? 1 : 0);
    }
    if (deleteButton_) {
        deleteButton_->setFrame(CGRectMake(moveX - kCartRowButtonGap - kCartRowDeleteWidth, buttonY, kCartRowDeleteWidth,
                                           kCartRowDeleteHeight));
        deleteButton_->setAlpha(editing ? 1 : 0);
    }
}

// Places the parts for the normal layout without changing the cell's editing flag.
void QDXCartListCell::resetPosition() { placeParts(false); }

void QDXCartListCell::setSeperatorValidVisiable(bool, bool visiable) {
    // Hiding only hides the separator; it stays in the view for the next call.
    if (!visiable) {
        if (seperatorView_) seperatorView_->setHidden(true);
        return;
    }
    if (!seperatorView_) {
        seperatorView_ = std::make_shared<UIImageView>(QDXCartPictures::resizableImageNamed(kCartRowSeparatorImage, UIEdgeInsets{0, 0, 0, 0}));
        seperatorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        contentView()->addSubview(seperatorView_);
    }
    // Uses the image height when it is taller than 1 point, otherwise 1. The separator sits on the
    // row's bottom edge, inset 20 on each side.
    const double height = std::max(1.0, seperatorView_->image() ? seperatorView_->image()->size().height : 1.0);
    seperatorView_->setFrame(
        CGRectMake(kCartRowSideMargin, kCartRowHeight - height, contentWidth() - 2 * kCartRowSideMargin, height));
    seperatorView_->setHidden(false);
}

// ----- edit mode

void QDXCartListCell::setEditingAnimated(bool editing, bool animated) {
    // Read before the base call, which updates isEditing.
    const bool changed = editing != isEditing();
    // The base is told not to animate; this method runs its own animation below.
    TableLinkedItemCell::setEditingAnimated(editing, false);
    auto content = contentView();
    // Parts that an earlier animation-stop callback removed are added back before any change, so
    // they can take part in the transition.
    if (deleteButton_ && !deleteButton_->superview()) content->addSubview(deleteButton_);
    if (showsValidEntry()) {
        if (moveToFavButton_ && !moveToFavButton_->superview()) content->addSubview(moveToFavButton_);
        if (selectedButton_ && !selectedButton_->superview()) content->addSubview(selectedButton_);
    }
    // Animates only when the mode actually changes; otherwise the parts jump straight to their
    // places.
    if (changed && animated) {
        UIView::beginAnimationsContext(editing ? kShowEditingAnimation : kHideEditingAnimation);
        UIView::setAnimationDuration(kAnimationDuration);
        UIView::setAnimationDelegate(self());
        UIView::setAnimationDidStopSelector("animationStoped:finished:context:");
        placeParts(editing);
        UIView::commitAnimations();
    } else {
        placeParts(editing);
    }
    // Leaving edit mode removes the mask buttons.
    if (!editing) setEditWithMask();
}

void QDXCartListCell::animationStopedFinishedContext(const std::string& animationID, bool, const Value&) {
    // Acts only if the mode still matches the animation that ended, so a quick toggle back does
    // not remove parts that are now needed. After showing, the off-screen selection button goes;
    // after hiding, the faded move and delete buttons go.
    if (animationID == kShowEditingAnimation && isEditing()) {
        if (selectedButton_) selectedButton_->removeFromSuperview();
    } else if (animationID == kHideEditingAnimation && !isEditing()) {
        if (moveToFavButton_) moveToFavButton_->removeFromSuperview();
        if (deleteButton_) deleteButton_->removeFromSuperview();
    }
}

void QDXCartListCell::tapMoved(const std::shared_ptr<NSObject>&) {
    // Keeps the cell alive through the toggle; swipes and mask taps both come here.
    auto keep = self();
    setEditingAnimated(!isEditing(), true);
    setEditWithMask();
}

// While editing, adds a clear button over the content view, below move and delete, and a second
// clear button over the whole table with this cell raised above it. A touch anywhere else
// therefore reaches tapMoved: on touch-down and ends editing.
void QDXCartListCell::setEditWithMask() {
    if (!isEditing()) {
        if (maskButton_) maskButton_->removeFromSuperview();
        if (maskButton1_) maskButton1_->removeFromSuperview();
        return;
    }
    auto content = contentView();
    if (!maskButton_) {
        maskButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        maskButton_->setBackgroundColor(UIColor::clearColor());
        maskButton_->addTargetActionForControlEvents(this, "tapMoved:", UIControlEventTouchDown);
    }
    maskButton_->setFrame(content->bounds());
    content->addSubview(maskButton_);
    if (moveToFavButton_ && moveToFavButton_->superview() == content) content->bringSubviewToFront(moveToFavButton_);
    if (deleteButton_ && deleteButton_->superview() == content) content->bringSubviewToFront(deleteButton_);
    auto* table = tableView();
    if (!table) return;
    if (!maskButton1_) {
        maskButton1_ = UIButton::buttonWithType(UIButtonTypeCustom);
        maskButton1_->setBackgroundColor(UIColor::clearColor());
        maskButton1_->addTargetActionForControlEvents(this, "tapMoved:", UIControlEventTouchDown);
    }
    const CGSize size = table->contentSize();
    // Uses the larger of content size and bounds, so a short table is still covered.
    maskButton1_->setFrame(CGRectMake(0, 0, std::max(size.width, table->bounds().size.width),
                                      std::max(size.height, table->bounds().size.height)));
    table->addSubview(maskButton1_);
    table->bringSubviewToFront(maskButton1_);
    if (auto me = std::dynamic_pointer_cast<UIView>(self())) table->bringSubviewToFront(me);
}

void QDXCartListCell::layoutSubviews() {
    TableLinkedItemCell::layoutSubviews();
    // Only a new width moves the parts: a pass during the edit animation leaves it alone.
    if (contentWidth() != placedWidth_) placeParts(placedForEditing_);
}

void QDXCartListCell::setHighlightedAnimated(bool highlighted, bool animated) {
    // Highlighting adds a 10% black overlay that ignores touches. It is added again each time so
    // it stays on top.
    TableLinkedItemCell::setHighlightedAnimated(highlighted, animated);
    if (!highlighted) {
        if (highlightMaskView_) highlightMaskView_->removeFromSuperview();
        return;
    }
    if (!highlightMaskView_) {
        highlightMaskView_ = std::make_shared<UIView>(CGRectZero);
        highlightMaskView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.1));
        highlightMaskView_->setUserInteractionEnabled(false);
    }
    highlightMaskView_->setFrame(contentView()->bounds());
    contentView()->addSubview(highlightMaskView_);
}

void QDXCartListCell::prepareForReuse() {
    TableLinkedItemCell::prepareForReuse();
    // Clears the picture so a reused cell does not keep the old one.
    if (imageView_) imageView_->unsetImage();
}

// ----- actions

void QDXCartListCell::selectedButtonAction(const std::shared_ptr<NSObject>&) {
    auto entry = cartItem();
    if (!selectedButton_ || !entry) return;
    // The button flips first, and the screen is then told the new state.
    selectedButton_->setSelected(!selectedButton_->isSelected());
    if (auto* cart = screen()) cart->selectCartItem(entry, selectedButton_->isSelected());
}

void QDXCartListCell::deleteButtonAction(const std::shared_ptr<NSObject>&) {
    auto entry = cartItem();
    auto* cart = screen();
    if (!entry || !cart) return;
    // Keeps the cell alive while the screen may remove its row; editing is then synced to the
    // table's editing state.
    auto keep = self();
    cart->deleteCartItem(entry);
    setEditingAnimated(cart->isTableViewEditing(), true);
}

void QDXCartListCell::moveButtonAction(const std::shared_ptr<NSObject>&) {
    auto entry = cartItem();
    auto* cart = screen();
    if (!entry || !cart) return;
    // Same order as delete: keep the cell, hand the entry to the screen, then sync editing.
    auto keep = self();
    cart->moveCartItemToFav(entry);
    setEditingAnimated(cart->isTableViewEditing(), true);
}

void QDXCartListCell::updateItemNumSender(const Value& number, const std::shared_ptr<QDNumberStepper>& stepper) {
    auto entry = cartItem();
    auto* cart = screen();
    if (!entry || !cart) return;
    // A negative request is clamped to 0 before the unsigned cast, so -2 becomes 0.
    const uint32_t asked = uint32_t(std::max<int64_t>(0, number.longLongValue()));
    // The screen decides. If it accepts, the stepper shows the asked number; otherwise it goes
    // back to the stored quantity. The sending stepper is used when given, else this row's own.
    const bool stands = cart->updateItemNumForCartItem(asked, entry);
    auto target = stepper ? stepper : numberStepper_;
    if (!target) return;
    if (stands) target->setNum(asked);
    else showQuantity();
}

// ----- stepper

void QDXCartListCell::willBeginUpdateNumber(QDNumberStepper* stepper) {
    if (auto* cart = screen()) cart->willBeginUpdateNumber(stepper);
    // Starting a number edit closes the row's edit mode.
    setEditingAnimated(false, true);
}

void QDXCartListCell::didBeginUpdateNumber(QDNumberStepper* stepper) {
    if (auto* cart = screen()) cart->didBeginUpdateNumber(stepper);
}

void QDXCartListCell::didEndUpdateNumber(QDNumberStepper* stepper) {
    if (auto* cart = screen()) cart->didEndUpdateNumber(stepper);
}

void QDXCartListCell::invalidCharacterInputWithMsgInStepper(const std::string& msg, QDNumberStepper*) {
    // Shows the message just below the stepper, at its x and width, then puts the stored quantity
    // back.
    if (numberStepper_) {
        const CGRect frame = numberStepper_->frame();
        showMessage(msg, CGRectMake(frame.origin.x, kCartRowMessageY, frame.size.width, kCartRowMessageHeight),
                    kShortMessageSeconds);
    }
    showQuantity();
}

// ----- answers

void QDXCartListCell::showMessage(const std::string& text, const CGRect& frame, double seconds) {
    // Adds a temporary label. The timer holds it weakly, so it does nothing if the label is
    // already gone.
    auto label = cartRowLabel(UIFont::systemFontOfSize(kCartRowSmallFontSize), cartRowGrey(), UITextAlignmentCenter);
    label->setFrame(frame);
    label->setText(text);
    contentView()->addSubview(label);
    NSTimer::scheduledTimerWithTimeInterval(seconds, false, [weak = std::weak_ptr<UILabel>(label)](const std::shared_ptr<NSTimer>&) {
        if (auto shown = weak.lock()) shown->removeFromSuperview();
    });
}

void QDXCartListCell::updateNumSucceed() {
    auto entry = cartItem();
    // Saves the stepper's text as the entry's quantity.
    if (entry && numberStepper_) entry->quantity = numberStepper_->numField()->text();
}

void QDXCartListCell::updateNumFailedWithReason(const std::optional<std::string>& reason) {
    auto entry = cartItem();
    if (!entry || !numberStepper_) return;
    // If the stepper already shows the stored quantity, there is nothing to undo and no message
    // appears.
    if (Value(numberStepper_->numField()->text()).intValue() == QDDataItem::intOf(entry->quantity)) return;
    showQuantity();
    const CGRect frame = numberStepper_->frame();
    // An empty or missing reason falls back to the generic failure text.
    showMessage(reason && !reason->empty() ? *reason : std::string(kUpdateFailedText),
                CGRectMake(frame.origin.x, kCartRowMessageY, frame.size.width, kCartRowMessageHeight),
                kLongMessageSeconds);
}

void QDXCartListCell::deleteItemFailed(const std::shared_ptr<NSObject>&) {
    if (!deleteButton_) return;
    CGRect frame = deleteButton_->frame();
    // The message goes right below the delete button: y moves down by the button's height.
    frame.origin.y += frame.size.height;
    showMessage(kDeleteFailedText, frame, kShortMessageSeconds);
}

void QDXCartListCell::moveItemFailed(const std::shared_ptr<NSObject>& request) {
    if (!moveToFavButton_) return;
    auto sent = std::dynamic_pointer_cast<VOXRequest>(request);
    auto error = sent ? sent->responseError() : nullptr;
    // The server message "ALREADY_COLLECTION" picks the already-collected text. Any other error,
    // or a request that is not a VOXRequest, gets the generic text.
    const bool collected = error && error->msg() && *error->msg() == "ALREADY_COLLECTION";
    CGRect frame = moveToFavButton_->frame();
    frame.origin.y += frame.size.height;
    showMessage(collected ? kAlreadyCollectedText : kMoveFailedText, frame, kLongMessageSeconds);
}

void QDXCartListCell::hideKeyBoard() {
    // Resigns only when the stepper's field is first responder.
    if (numberStepper_ && numberStepper_->numField()->isFirstResponder()) numberStepper_->numField()->resignFirstResponder();
}
