/*
 * Builds the single-choice screen: an optional strip holding the title and a right button, over a
 * table filled from a lazily made data source. Row taps go to a weakly held delegate. The strip is
 * made on first use, by either the title or the right button, and that first use also moves the
 * table beneath it. The data source is attached only in viewWillAppear, so items filled between
 * construction and appearance are the ones shown.
 */
#include "QDXCreateOrderSelectViewController.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

// Lets callers create the screen through initWithStyle: and set the right-button title and
// selector by name.
QD_REGISTER_CLASS(QDXCreateOrderSelectViewController, b) {
    b.initializer("initWithStyle:", &QDXCreateOrderSelectViewController::initWithStyle);
    b.property("rightButtonTitle", &QDXCreateOrderSelectViewController::rightButtonTitle,
               &QDXCreateOrderSelectViewController::setRightButtonTitle);
    b.property("rightButtonSelector", &QDXCreateOrderSelectViewController::rightButtonSelector,
               &QDXCreateOrderSelectViewController::setRightButtonSelector);
}

namespace {

// Caps of 10 points on the left and right keep the ends of the button background from stretching
// while its middle widens with the text.
constexpr UIEdgeInsets kSelectScreenRightButtonCaps{0, 10, 0, 10};

// Uses only an image already in the URL cache; without one, the button has no background image for
// that state.
std::shared_ptr<UIImage> selectScreenRightButtonImage(const char* url) {
    auto image = URLImageResponse::cachedImageForURL(url);
    return image ? UIImageResizable::qdResizableImageWithCapInsets(*image, kSelectScreenRightButtonCaps) : nullptr;
}

}  // namespace

std::shared_ptr<QDXCreateOrderSelectViewController> QDXCreateOrderSelectViewController::initWithStyle(
    UITableViewStyle style) {
    return std::make_shared<QDXCreateOrderSelectViewController>(style);
}

std::shared_ptr<QDCreateOrderSelectDataSource> QDXCreateOrderSelectViewController::selectDataSource() {
    // Made once and then kept, so items a caller fills before the screen appears are the ones
    // shown.
    if (!selectDataSource_) selectDataSource_ = std::make_shared<QDCreateOrderSelectDataSource>();
    return selectDataSource_;
}

const std::shared_ptr<UIView>& QDXCreateOrderSelectViewController::titleView() {
    if (titleView_) return titleView_;
    auto v = view();
    const CGRect bounds = v->bounds();
    titleView_ = std::make_shared<UIView>(CGRectMake(0, 0, bounds.size.width, kTitleViewHeight));
    titleView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    v->addSubview(titleView_);
    // The table starts under the strip and loses the strip's height. For example, in a 480-high
    // view it runs from 58 to 480, which makes it 422 high.
    const double stripBottom = CGRectGetMaxY(titleView_->frame());
    tableView()->setFrame(CGRectMake(0, stripBottom, bounds.size.width, bounds.size.height - stripBottom));
    return titleView_;
}

void QDXCreateOrderSelectViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    // An empty title adds no strip, but the right button may still create one through titleView().
    if (!title().empty()) {
        auto strip = titleView();
        const double width = view()->bounds().size.width;
        const double height = strip->bounds().size.height;
        titleLabel_ = std::make_shared<UILabel>(CGRectMake(kTitleLabelX, 0, width - kTitleLabelX, height));
        titleLabel_->setText(title());
        titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        titleLabel_->setFont(QDXStyleSheet::globalFontWithSize(kTitleFontSize));
        titleLabel_->setBackgroundColor(UIColor::clearColor());
        strip->addSubview(titleLabel_);
        auto line = std::make_shared<UIView>(
            CGRectMake(0, height - kTitleLineHeight, strip->bounds().size.width, kTitleLineHeight));
        line->setBackgroundColor(QDXStyleSheet::globalColor("gray230Color"));
        line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
        strip->addSubview(line);
    }
    // A button is added whenever a title is set; an empty string still counts as set.
    if (rightButtonTitle_) addRightButton();
    auto table = tableView();
    table->setSeparatorColor(QDXStyleSheet::globalColor("gray230Color"));
    // Row heights come from the cell classes, such as the wrapped choice rows.
    setVariableHeightRows(true);
    auto footer = std::make_shared<UIView>(CGRectZero);
    footer->setBackgroundColor(UIColor::clearColor());
    table->setTableFooterView(footer);
}

void QDXCreateOrderSelectViewController::addRightButton() {
    auto strip = titleView();
    const CGSize stripSize = strip->bounds().size;
    auto normalFont = QDXStyleSheet::globalFont("normalFont");
    const double textWidth = normalFont ? sizeWithFont(*rightButtonTitle_, *normalFont).width : 0;
    rightButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // Example: with text 40 wide in a strip 320 wide and 58 high, the button runs from x 220 to
    // 300, ending 20 from the edge, and from y 14 to 48.
    rightButton_->setFrame(CGRectMake(stripSize.width - textWidth - kRightButtonRightLoss,
                                      (stripSize.height - kRightButtonCentringHeight) / 2,
                                      textWidth + kRightButtonTextPadding, kRightButtonHeight));
    rightButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    rightButton_->setTitleForState(*rightButtonTitle_, UIControlStateNormal);
    rightButton_->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    rightButton_->setTitleColorForState(QDXStyleSheet::globalColor("light136GrayColor"), UIControlStateNormal);
    rightButton_->setBackgroundColor(UIColor::clearColor());
    // Without a selector the button is still shown but sends nothing when tapped.
    if (!rightButtonSelector_.empty())
        rightButton_->addTargetActionForControlEvents(rightButtonDelegate_.get(), rightButtonSelector_,
                                                      UIControlEventTouchUpInside);
    rightButton_->setBackgroundImageForState(selectScreenRightButtonImage(kRightButtonImageURL), UIControlStateNormal);
    rightButton_->setBackgroundImageForState(selectScreenRightButtonImage(kRightButtonSelectedImageURL),
                                             UIControlStateHighlighted);
    strip->addSubview(rightButton_);
}

void QDXCreateOrderSelectViewController::viewWillAppear(bool animated) {
    // The data source is set on every appearance, before the base viewWillAppear runs, so the base
    // works with this list.
    setDataSource(selectDataSource());
    QDTableViewController::viewWillAppear(animated);
}

void QDXCreateOrderSelectViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                    const NSIndexPath& indexPath) {
    // Only the delegate hears of the tap: the screen neither marks the row nor pops. With no
    // delegate the tap is dropped.
    if (auto* delegate = selectDelegate_.get()) delegate->didSelectCreateOrderObjectAtIndexPath(object, indexPath);
}
