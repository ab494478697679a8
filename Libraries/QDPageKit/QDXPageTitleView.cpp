/*
 * Draws the title header of a page table: title and subtitle stacked or side by side, a one-point
 * bottom line, a back button wired to the owning controller, and optionally a sort control.
 * Setters store the value, pass text or style to the labels and ask for a layout. layoutSubviews
 * then places the labels, the line and the sort control from the bounds, orientation and sorting
 * flag. QDSortSegments makes the sort control on first use and supplies its buttons and selection
 * state; segment touches go to the owning QDXPageTableViewController by selector.
 */
#include "Libraries/QDPageKit/QDXPageTitleView.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDPageKit/QDSortSegments.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUtility/UIView+FindUIViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Style/StyleSheet.h"
#include "Platform/TableFramework/Style/TextStyle.h"
#include "Platform/TableFramework/Views/StyledButton.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIViewController.h"

// Publishes the properties by name, so they can be read and set by key; backButton can only be
// read.
QD_REGISTER_CLASS(QDXPageTitleView, b) {
    using T = QDXPageTitleView;
    b.property("titleOrientation", &T::titleOrientation, &T::setTitleOrientation);
    b.property("title", &T::title, &T::setTitle);
    b.property("subtitle", &T::subtitle, &T::setSubtitle);
    b.property("titleStyle", &T::titleStyle, &T::setTitleStyle);
    b.property("subtitleStyle", &T::subtitleStyle, &T::setSubtitleStyle);
    b.property("enableSUCAIItemsSorting", &T::enableSUCAIItemsSorting, &T::setEnableSUCAIItemsSorting);
    b.property("currentSUCAIItemsSortType", &T::currentSUCAIItemsSortType, &T::setCurrentSUCAIItemsSortType);
    b.readonlyProperty("backButton", &T::backButton);
}

namespace {

constexpr const char* kPageTitleBackImageURL = "bundle://back_button.png";
constexpr const char* kPageTitleBackHighlightedImageURL = "bundle://back_button_highlighted.png";
// Serves both as the action wired to the back button and as the name searched for among its
// existing actions, so the two uses must stay the same.
constexpr const char* kPopSelector = "popViewController";
constexpr double kPageTitleLineGap = 10;

// The level is on a 0 to 255 scale: 127.5 gives white 0.5, and 238 gives about 0.93.
std::shared_ptr<UIColor> pageTitleGrey(double level) { return UIColor::colorWithWhiteAlpha(level / 255.0, 1); }

std::shared_ptr<TextStyle> pageTitleTextStyle(double size, std::shared_ptr<UIColor> color, UITextAlignment alignment,
                                              UIControlContentVerticalAlignment vertical, int lines) {
    // The minimum font size equals the size, the shadow is 30% black with no offset, and long text
    // is cut at the tail.
    auto style = TextStyle::styleWithFontColor(UIFont::systemFontOfSize(size), std::move(color));
    style->setMinimumFontSize(size);
    style->setShadowColor(UIColor::colorWithWhiteAlpha(0, 0.3));
    style->setShadowOffset(CGSizeMake(0, 0));
    style->setTextAlignment(alignment);
    style->setVerticalAlignment(vertical);
    style->setLineBreakMode(UILineBreakModeTailTruncation);
    style->setNumberOfLines(lines);
    return style;
}

// The labels draw their text style's font, colour, shadow, alignment and lines.
void applyPageTitleTextStyle(UILabel& label, const TextStyle* style) {
    // A null style leaves the label untouched. A style without a font or colour keeps the label's
    // own, while the other attributes are always copied.
    if (!style) return;
    if (style->font()) label.setFont(style->font());
    if (style->color()) label.setTextColor(style->color());
    label.setMinimumFontSize(style->minimumFontSize());
    label.setShadowColor(style->shadowColor());
    label.setShadowOffset(style->shadowOffset());
    label.setTextAlignment(style->textAlignment());
    label.setLineBreakMode(style->lineBreakMode());
    label.setNumberOfLines(style->numberOfLines());
}

double pageTitleLineHeight(const TextStyle* style, const UILabel& label) {
    // Falls back to the label's font when the style has none, and gives 0 when neither has one,
    // which collapses that label's frame height.
    const auto& font = style && style->font() ? style->font() : label.font();
    return font ? font->lineHeight() : 0;
}

}  // namespace

QDXPageTitleView::QDXPageTitleView(const CGRect& frame) : StyledView(frame) {
    setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));
    titleOrientation_ = 1;
    backButton_ = std::make_shared<StyledButton>();
    if (auto sheet = StyleSheet::globalStyleSheet()) {
        for (unsigned state : {unsigned(UIControlStateNormal), unsigned(UIControlStateHighlighted)})
            backButton_->setStyleForState(sheet->styleWithSelectorForState("pageBackButton:", state), state);
    }
    backButton_->setImageForState(kPageTitleBackImageURL, UIControlStateNormal);
    backButton_->setImageForState(kPageTitleBackHighlightedImageURL, UIControlStateHighlighted);
    addSubview(backButton_);

    // These defaults hold until a setter replaces them or an orientation 0 layout overwrites them.
    titleStyle_ = pageTitleTextStyle(36, UIColor::blackColor(), UITextAlignmentLeft,
                                     UIControlContentVerticalAlignmentCenter, 1);
    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    applyPageTitleTextStyle(*titleLabel_, titleStyle_.get());
    addSubview(titleLabel_);

    subtitleStyle_ = pageTitleTextStyle(20, pageTitleGrey(127.5), UITextAlignmentLeft,
                                        UIControlContentVerticalAlignmentTop, 1);
    subtitleLabel_ = std::make_shared<UILabel>();
    subtitleLabel_->setBackgroundColor(UIColor::clearColor());
    applyPageTitleTextStyle(*subtitleLabel_, subtitleStyle_.get());
    addSubview(subtitleLabel_);

    bottomLine_ = std::make_shared<UIView>();
    bottomLine_->setBackgroundColor(pageTitleGrey(238));
    addSubview(bottomLine_);
}

void QDXPageTitleView::setTitleOrientation(int orientation) {
    titleOrientation_ = orientation;
    setNeedsLayout();
}

void QDXPageTitleView::setTitle(std::string title) {
    title_ = std::move(title);
    titleLabel_->setText(title_);
    setNeedsLayout();
}

void QDXPageTitleView::setSubtitle(std::string subtitle) {
    subtitle_ = std::move(subtitle);
    subtitleLabel_->setText(subtitle_);
    setNeedsLayout();
}

void QDXPageTitleView::setTitleStyle(std::shared_ptr<TextStyle> style) {
    titleStyle_ = std::move(style);
    applyPageTitleTextStyle(*titleLabel_, titleStyle_.get());
    setNeedsLayout();
}

void QDXPageTitleView::setSubtitleStyle(std::shared_ptr<TextStyle> style) {
    subtitleStyle_ = std::move(style);
    applyPageTitleTextStyle(*subtitleLabel_, subtitleStyle_.get());
    setNeedsLayout();
}

void QDXPageTitleView::setEnableSUCAIItemsSorting(bool enable) {
    enableSUCAIItemsSorting_ = enable;
    setNeedsLayout();
}

void QDXPageTitleView::setCurrentSUCAIItemsSortType(std::string sortType) {
    currentSUCAIItemsSortType_ = std::move(sortType);
    // Without a control there is nothing to update yet: sortTypeSegmentedControl reads this value
    // when it first makes the control.
    if (sortTypeSegmentedControl_) updateSortButtonsStatus();
}

const Array& QDXPageTitleView::sortButtonsInfo() { return QDSortSegments::sortButtonsInfo(); }

const std::shared_ptr<SegmentedControl>& QDXPageTitleView::sortTypeSegmentedControl() {
    // The member is assigned before updateSortButtonsStatus runs, because that call comes back to
    // this getter and would otherwise make controls without end.
    if (!sortTypeSegmentedControl_) {
        sortTypeSegmentedControl_ = QDSortSegments::makeSegmentedControl(this);
        updateSortButtonsStatus();
    }
    return sortTypeSegmentedControl_;
}

std::shared_ptr<UIButton> QDXPageTitleView::buttonForAtIndex(SegmentedControl*, int index) {
    return QDSortSegments::buttonAtIndex(index);
}

void QDXPageTitleView::updateSortButtonsStatus() {
    QDSortSegments::updateSortButtonsStatus(*sortTypeSegmentedControl(), currentSUCAIItemsSortType_);
}

void QDXPageTitleView::touchDownAtSegmentIndex(int index) {
    // QDSortSegments picks the sort a touch asks for; for the price segment it depends on the
    // current sort.
    const std::string sortType = QDSortSegments::sortTypeForTouchAtSegment(index, currentSUCAIItemsSortType_);
    if (sortType != currentSUCAIItemsSortType_) {
        auto owner = FindUIViewController::firstAvailableUIViewController(*this);
        // Only a QDXPageTableViewController is asked, by selector, to reload with the new sort.
        // With any other owner, or none, the touch has no effect.
        if (owner && owner->isKindOfClass(NSClassFromString("QDXPageTableViewController"))) {
            Value args[] = {Value(sortType)};
            owner->performSelector("didChangeSUCAIAlbumURLWithSortType:", args);
        }
    }
    // Runs on every touch, so the segments go back to this view's own sort type, which a touch
    // never changes.
    updateSortButtonsStatus();
}

void QDXPageTitleView::layoutSubviews() {
    StyledView::layoutSubviews();
    const double width = bounds().size.width, height = bounds().size.height;
    const double titleLine = pageTitleLineHeight(titleStyle_.get(), *titleLabel_);
    if (titleOrientation_ != 0) {
        const double subtitleLine = pageTitleLineHeight(subtitleStyle_.get(), *subtitleLabel_);
        const double block = titleLine + (subtitle_.empty() ? 0 : kPageTitleLineGap + subtitleLine);
        titleLabel_->setFrame(CGRectMake(kTitleMargin, std::floor(height / 2 - block / 2), width - kTitleMargin, titleLine));
        subtitleLabel_->setFrame(CGRectMake(kTitleMargin, CGRectGetMaxY(titleLabel_->frame()) + kPageTitleLineGap,
                                            titleLabel_->frame().size.width, subtitleLine));
    } else {
        // Orientation 0 replaces both styles with fixed ones on every layout, so styles set
        // through the setters do not last past a layout here.
        titleStyle_ = pageTitleTextStyle(36, UIColor::blackColor(), UITextAlignmentCenter,
                                         UIControlContentVerticalAlignmentCenter, 1);
        applyPageTitleTextStyle(*titleLabel_, titleStyle_.get());
        titleLabel_->sizeToFit();
        const CGSize fittedTitle = titleLabel_->frame().size;
        // The title width is capped at 30% of the width less 60: for a 1024-point header,
        // floor(964 × 0.3) = 289. The title is centred by its fitted height but given one line's
        // height.
        titleLabel_->setFrame(CGRectMake(kTitleMargin, std::floor(height / 2 - fittedTitle.height / 2),
                                         std::min(std::floor((width - 60) * 0.3), fittedTitle.width),
                                         pageTitleLineHeight(titleStyle_.get(), *titleLabel_)));
        subtitleStyle_ = pageTitleTextStyle(14, pageTitleGrey(153), UITextAlignmentLeft,
                                            UIControlContentVerticalAlignmentCenter, 0);
        applyPageTitleTextStyle(*subtitleLabel_, subtitleStyle_.get());
        subtitleLabel_->sizeToFit();
        const double titleWidth = titleLabel_->frame().size.width;
        // The subtitle starts 20 after the title and 15 from the top. Its height is height - 30
        // (98 in a 128-point header), and its width is at most what is left after 60 and the
        // title.
        subtitleLabel_->setFrame(CGRectMake(CGRectGetMaxX(titleLabel_->frame()) + kTitleMargin, 15,
                                            std::min(width - 60 - titleWidth, subtitleLabel_->frame().size.width),
                                            height - 30));
    }
    bottomLine_->setFrame(CGRectMake(0, height - 1, width, 1));
    if (enableSUCAIItemsSorting_) {
        auto& control = sortTypeSegmentedControl();
        CGRect frame = control->frame();
        frame.origin = CGPointMake(width - kSortSegmentsMargin - frame.size.width,
                                   height - kSortSegmentsMargin - frame.size.height);
        control->setFrame(frame);
        // The control's width plus the margin comes off the title and subtitle in orientation 1,
        // but only off the subtitle in orientation 0.
        const double room = frame.size.width + kSortSegmentsMargin;
        if (titleOrientation_ != 0) {
            CGRect title = titleLabel_->frame();
            title.size.width -= room;
            titleLabel_->setFrame(title);
            CGRect subtitle = subtitleLabel_->frame();
            subtitle.size.width = title.size.width;
            subtitleLabel_->setFrame(subtitle);
        } else {
            CGRect subtitle = subtitleLabel_->frame();
            subtitle.size.width -= room;
            subtitleLabel_->setFrame(subtitle);
        }
        if (control->superviewPointer() != this) addSubview(control);
    } else if (sortTypeSegmentedControl_) {
        // Turning sorting off takes the control out of the view but keeps it, so the control and
        // its state are reused when sorting comes back on.
        sortTypeSegmentedControl_->removeFromSuperview();
    }
}

void QDXPageTitleView::didMoveToSuperview() {
    StyledView::didMoveToSuperview();
    auto owner = FindUIViewController::firstAvailableUIViewController(*this);
    // An owning controller that responds to popViewController is needed; otherwise the button gets
    // no action.
    if (!owner || !owner->respondsToSelector(kPopSelector)) return;
    // The view can move to a superview more than once, so an existing popViewController action for
    // this owner keeps a second one from being added.
    for (const auto& action : backButton_->actionsForTargetForControlEvent(owner.get(), UIControlEventTouchUpInside))
        if (action == kPopSelector) return;
    backButton_->addTargetActionForControlEvents(owner.get(), kPopSelector, UIControlEventTouchUpInside);
}
