/*
 * Draws one seller order on the confirmation screen and lets the user pick its post mode from a
 * pop-up. setObject rebuilds the content each time: it keeps only the background view, stacks one
 * item view per entry, and centres the reused shipping button on that stack. The shipping button
 * toggles a pop-up built lazily from the order's modes. The pop-up is shown in the owning
 * controller's view over a window-sized transparent button whose taps call the same toggle.
 * Picking an option retitles the button, closes the pop-up, stores the mode through the data
 * source's helper and has the screen refresh without reloading addresses.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUI/Views/UILabel+QDAdditions.h"
#include "Libraries/QDUI/Views/UIView+QDXBgImage.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Libraries/QDXScreens/Cart/NewCartItem.h"
#include "Libraries/QDXScreens/Cart/Screen/QDCartConfirmHelper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmItemView.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartConfirmViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

// The buttons name these selectors as strings, so each action must be registered here to reach its
// method.
QD_REGISTER_CLASS(QDXCartConfirmCell, b) {
    b.selector("showPostModelView:", &QDXCartConfirmCell::showPostModelView);
    b.selector("postModelSelected:", &QDXCartConfirmCell::postModelSelected);
    b.selector("setDefaultPostMode:", &QDXCartConfirmCell::setDefaultPostMode);
}

namespace {

CGSize confirmCellImageSize(const std::shared_ptr<UIImage>& image) { return image ? image->size() : CGSizeZero; }

std::shared_ptr<UILabel> confirmOptionLabel(const CGRect& frame, const std::string& text) {
    return UILabelQDAdditions::initWithFrameTextFontTextColorTextAligment(
        frame, text, UIFont::systemFontOfSize(QDXCartConfirmCell::kOptionFontSize),
        QDXStyleSheet::globalColor("light136GrayColor"), UITextAlignmentCenter);
}

}  // namespace

QDXCartConfirmCell::QDXCartConfirmCell() {
    UIViewQDXBgImage::addBgImageWithImageName(*contentView(), kBackgroundImageName);
    // The first content subview is taken as the background that setObject keeps when it clears the
    // content. This relies on the background being first at this point.
    if (!contentView()->subviews().empty()) backgroundImageView_ = contentView()->subviews().front();
}

// The pop-up and the transparent button live in the controller's view, not the cell, so they must
// be taken off before the cell goes.
QDXCartConfirmCell::~QDXCartConfirmCell() { dropPostModelView(); }

double QDXCartConfirmCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>& object) const {
    auto order = std::dynamic_pointer_cast<NewCartOrderItem>(object);
    // The height is one item row per entry, so three entries give 3 × kHeight. An order with no
    // entries gives 0.
    return order ? QDXCartConfirmItemView::kHeight * double(order->items.size()) : 0;
}

void QDXCartConfirmCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    cartOrderItem_ = std::dynamic_pointer_cast<NewCartOrderItem>(object);
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    // A pop-up built for the previous order would list the wrong modes, so it is dropped before
    // the content changes.
    dropPostModelView();
    const auto content = contentView();
    // The loop runs over a local copy of the list because removing views changes the live one. The
    // shipping button is removed here too and added again below.
    for (auto subviews = content->subviews(); auto& subview : subviews)
        if (subview != backgroundImageView_) subview->removeFromSuperview();
    if (!cartOrderItem_) return;

    const auto& entries = cartOrderItem_->items;
    for (size_t i = 0; i < entries.size(); ++i) {
        auto entryView = QDXCartConfirmItemView::initWithCartItem(entries[i]);
        entryView->setFrame(CGRectMake(0, QDXCartConfirmItemView::kHeight * double(i), content->bounds().size.width,
                                       QDXCartConfirmItemView::kHeight));
        entryView->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        content->addSubview(entryView);
    }

    const auto normal = UIImage::imageNamed(kShippingImageName);
    // The shipping button is made once per cell. Only its vertical position and title change from
    // one order to the next.
    if (!shippingButton_) {
        shippingButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        const auto highlighted = UIImage::imageNamed(kShippingHighlightedImageName);
        if (normal)
            shippingButton_->setBackgroundImageForState(
                UIImageResizable::qdResizableImageWithCapInsets(*normal, kShippingCapInsets), UIControlStateNormal);
        if (highlighted)
            shippingButton_->setBackgroundImageForState(
                UIImageResizable::qdResizableImageWithCapInsets(*highlighted, kShippingCapInsets), UIControlStateHighlighted);
        // The height comes from the normal image, so without that image the button is 0 high.
        shippingButton_->setFrame(CGRectMake(kShippingX, 0, kShippingWidth, confirmCellImageSize(normal).height));
        shippingButton_->setTitleColorForState(QDXStyleSheet::globalColor("light102GrayColor"), UIControlStateNormal);
        shippingButton_->titleLabel()->setFont(UIFont::systemFontOfSize(kShippingFontSize));
        shippingButton_->addTargetActionForControlEvents(this, "showPostModelView:", UIControlEventTouchUpInside);
    }
    CGRect frame = shippingButton_->frame();
    // Centres the button on the stack of entries. For example, two entries of 120 points and an
    // image 40 high give y = (240 − 40) / 2 = 100.
    frame.origin.y = (QDXCartConfirmItemView::kHeight * double(entries.size()) - confirmCellImageSize(normal).height) / 2;
    shippingButton_->setFrame(frame);
    content->addSubview(shippingButton_);
    auto mode = cartOrderItem_->selectedPostMode();
    // An order with no chosen mode shows an empty title.
    shippingButton_->setTitleForState(mode ? mode->modeString() : std::string(), UIControlStateNormal);
}

void QDXCartConfirmCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    dropPostModelView();
    // The transparent button is released so the next showing sizes it for the cell's current
    // window.
    hideBtn_.reset();
}

void QDXCartConfirmCell::dropPostModelView() {
    if (postModelView_) postModelView_->removeFromSuperview();
    if (hideBtn_) hideBtn_->removeFromSuperview();
    // hideBtn_ is kept for reuse. Only the pop-up is forgotten, because its contents depend on the
    // order's modes.
    postModelView_.reset();
}

// Shown means the pop-up exists and still sits in a view hierarchy.
bool QDXCartConfirmCell::isPostModelViewShown() const { return postModelView_ && postModelView_->superview(); }

const std::shared_ptr<UIView>& QDXCartConfirmCell::postModelView() {
    if (!postModelView_) postModelView_ = makePostModelView();
    return postModelView_;
}

std::shared_ptr<UIView> QDXCartConfirmCell::makePostModelView() const {
    const auto modes = cartOrderItem_ ? cartOrderItem_->postModes : std::vector<std::shared_ptr<QDCartOrderPostMode>>{};
    const auto left = UIImage::imageNamed(kPopUpLeftImageName);
    const auto right = UIImage::imageNamed(kPopUpRightImageName);
    const auto middle = UIImage::imageNamed(kPopUpMiddleImageName);
    const CGSize leftSize = confirmCellImageSize(left), rightSize = confirmCellImageSize(right);
    // The width is one option slot per mode plus both end caps. For example, three modes with caps
    // 10 and 12 wide give 3 × 73 + 22 = 241.
    const double width = double(modes.size()) * kOptionWidth + leftSize.width + rightSize.width;

    auto popUp = std::make_shared<UIView>(CGRectMake(0, 0, width, kPopUpHeight));
    popUp->setBackgroundColor(UIColor::clearColor());
    auto leftView = std::make_shared<UIImageView>(left);
    leftView->setFrame(CGRectMake(0, 0, leftSize.width, leftSize.height));
    popUp->addSubview(leftView);
    auto rightView = std::make_shared<UIImageView>(right);
    rightView->setFrame(CGRectMake(width - rightSize.width, 0, rightSize.width, rightSize.height));
    popUp->addSubview(rightView);
    // The middle strip fills the space between the caps and takes the right cap's height.
    const CGRect middleFrame = CGRectMake(leftSize.width, 0, width - leftSize.width - rightSize.width, rightSize.height);
    auto middleView = std::make_shared<UIImageView>(middle);
    middleView->setFrame(middleFrame);
    popUp->addSubview(middleView);

    // The options get their own view on the same frame as the middle strip, so their x positions
    // start after the left cap.
    auto options = std::make_shared<UIView>(middleFrame);
    const auto highlight = UIImage::imageNamed(kOptionHighlightImageName);
    const auto separator = UIImage::imageNamed(kOptionSeparatorImageName);
    const CGSize separatorSize = confirmCellImageSize(separator);
    for (size_t i = 0; i < modes.size(); ++i) {
        auto option = UIButton::buttonWithType(UIButtonTypeCustom);
        option->setFrame(CGRectMake(kOptionWidth * double(i), 0, kOptionWidth, kPopUpHeight));
        option->setBackgroundImageForState(highlight, UIControlStateHighlighted);
        // The tag is the index plus one so that a tag of 0 never maps to a mode. postModelSelected
        // subtracts the one back.
        option->setTag(int64_t(i) + 1);
        // The cell is the action target, which needs a non-const pointer even though building the
        // pop-up does not change the cell.
        option->addTargetActionForControlEvents(const_cast<QDXCartConfirmCell*>(this), "postModelSelected:",
                                                UIControlEventTouchUpInside);
        const double fee = modes[i] ? modes[i]->postFeeValue() : 0;
        // A non-zero fee shows the name and the fee in two quarter-height rows. A zero fee, or a
        // null mode, shows the free-shipping text over the whole option.
        if (fee != 0) {
            option->addSubview(confirmOptionLabel(CGRectMake(0, kPopUpHeight * 0.25, kOptionWidth, kPopUpHeight * 0.25),
                                                  QDDataItem::textOrEmpty(modes[i]->name)));
            option->addSubview(confirmOptionLabel(CGRectMake(0, kPopUpHeight * 0.5, kOptionWidth, kPopUpHeight * 0.25),
                                                  NSString::stringWithFormat(kFeeFormat, fee)));
        } else {
            option->addSubview(confirmOptionLabel(CGRectMake(0, 0, kOptionWidth, kPopUpHeight), kFreeShippingText));
        }
        options->addSubview(option);
        // Separators go only between neighbours, so three modes get two of them, at x 73 and 146
        // in the middle strip.
        if (i + 1 < modes.size() && separator) {
            auto line = std::make_shared<UIImageView>(separator);
            line->setFrame(CGRectMake(kOptionWidth * double(i + 1), (kPopUpHeight - separatorSize.height) / 2,
                                      separatorSize.width, separatorSize.height));
            middleView->addSubview(line);
        }
    }
    popUp->addSubview(options);
    return popUp;
}

void QDXCartConfirmCell::showPostModelView(const std::shared_ptr<NSObject>&) {
    // The transparent button is made once. It is sized to the window, or to the main screen when
    // the cell is not in a window yet, and its taps close the pop-up through this same method.
    if (!hideBtn_) {
        hideBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
        auto host = window();
        const CGSize size = host ? host->bounds().size : UIScreen::mainScreen()->bounds().size;
        hideBtn_->setFrame(CGRectMake(0, 0, size.width, size.height));
        hideBtn_->addTargetActionForControlEvents(this, "showPostModelView:", UIControlEventTouchUpInside);
    }
    // A call while the pop-up is shown acts as close, whichever button sent it.
    if (isPostModelViewShown()) {
        postModelView_->removeFromSuperview();
        hideBtn_->removeFromSuperview();
        return;
    }
    auto controller = FindUIViewController::firstAvailableUIViewController(*this);
    if (!controller || !shippingButton_) return;
    const auto& popUp = postModelView();
    auto view = controller->view();
    // The shipping button's frame is converted from the content view into the controller's view,
    // because the pop-up is placed in that view.
    const CGRect anchor = view->convertRectFromView(shippingButton_->frame(), contentView().get());
    const CGSize size = popUp->frame().size;
    // The pop-up's right edge sits kPopUpGap left of the button, and its vertical centre lies on
    // the button's top edge. For example, a button at (580, 100) and a 241 × 63 pop-up give the
    // origin (324, 68.5).
    popUp->setFrame(CGRectMake(anchor.origin.x - size.width - kPopUpGap, anchor.origin.y - size.height / 2, size.width,
                               size.height));
    // The transparent button goes in first so the pop-up lies above it and keeps its own taps.
    view->addSubview(hideBtn_);
    view->addSubview(popUp);
}

void QDXCartConfirmCell::postModelSelected(const std::shared_ptr<NSObject>& sender) {
    auto option = std::dynamic_pointer_cast<UIView>(sender);
    if (!option || !cartOrderItem_) return;
    const int64_t index = option->tag() - 1;
    // Tags outside 1 to the number of modes are ignored; a tag of 0, for example, gives index −1.
    if (index < 0 || size_t(index) >= cartOrderItem_->postModes.size()) return;
    auto mode = cartOrderItem_->postModes[size_t(index)];
    if (shippingButton_ && mode) shippingButton_->setTitleForState(mode->modeString(), UIControlStateNormal);
    // Closing goes through the toggle so both the pop-up and the transparent button are removed.
    if (isPostModelViewShown()) showPostModelView(nullptr);
    // The mode is stored before the screen refreshes, so the refreshed total already includes its
    // post fee.
    setDefaultPostMode(mode);
    if (auto screen = std::dynamic_pointer_cast<QDXCartConfirmViewController>(
            FindUIViewController::firstAvailableUIViewController(*this)))
        screen->refreshDisplayWithReloadAddress(false);
}

void QDXCartConfirmCell::setDefaultPostMode(const std::shared_ptr<QDCartOrderPostMode>& mode) {
    auto* table = tableView();
    // Nothing is stored when the table's data source is not the confirmation one, or when the
    // order has no entries.
    auto* source = table ? dynamic_cast<QDXCartConfirmDataSource*>(table->dataSource()) : nullptr;
    if (!source || !cartOrderItem_ || cartOrderItem_->items.empty()) return;
    // The order is identified by its first entry's cart id. The helper therefore changes the first
    // built order that holds that id.
    source->cartConfirmHelper()->setSelectedAddressModelForOrderItemHasCartItem(mode, cartOrderItem_->items.front());
}
