/*
 * Builds the load-more sign from a cached arrow picture with a white label below it. It flips both
 * between the pull and release states whenever the home arms or disarms loading more.
 */
#include "QDXItemDetailLoadMoreIndicator.h"

#include <numbers>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXItemDetailLoadMoreIndicator)

namespace {
constexpr double kLoadMoreSide = 100;
constexpr double kLoadMoreArrowX = 10;
constexpr double kLoadMoreTextGap = 10;
constexpr double kLoadMoreTextHeight = 30;
constexpr double kLoadMoreFontSize = 14;
}  // namespace

QDXItemDetailLoadMoreIndicator::QDXItemDetailLoadMoreIndicator()
    : QDXItemDetailLoadMoreIndicator(CGRectMake(0, 0, kLoadMoreSide, kLoadMoreSide)) {}

QDXItemDetailLoadMoreIndicator::QDXItemDetailLoadMoreIndicator(const CGRect& frame) : UIView(frame) {
    auto arrow = URLImageResponse::cachedImageForURL(kArrowURL);
    // A picture not yet in the cache gives a zero size, so the arrow view stays empty and the
    // label sits 10 points from the top.
    const CGSize arrowSize = arrow ? arrow->size() : CGSizeZero;
    arrowView_ = std::make_shared<UIImageView>(arrow);
    arrowView_->setFrame(CGRectMake(kLoadMoreArrowX, 0, arrowSize.width, arrowSize.height));
    addSubview(arrowView_);

    textLabel_ = std::make_shared<UILabel>(
        CGRectMake(0, arrowSize.height + kLoadMoreTextGap, kLoadMoreSide, kLoadMoreTextHeight));
    textLabel_->setTextColor(UIColor::whiteColor());
    auto font = QDXStyleSheet::globalFont("size14Font");
    textLabel_->setFont(font ? font : UIFont::systemFontOfSize(kLoadMoreFontSize));
    textLabel_->setBackgroundColor(UIColor::clearColor());
    textLabel_->setText(kPullText);
    addSubview(textLabel_);
}

void QDXItemDetailLoadMoreIndicator::setLoadMoreTriggered(bool triggered) {
    loadMoreTriggered_ = triggered;
    textLabel_->setText(triggered ? kReleaseText : kPullText);
    auto arrow = arrowView_;
    // The turn is absolute, so arming twice leaves the arrow at π instead of turning it further.
    // The text changes at once, and only the arrow animates.
    const CGAffineTransform turn = triggered ? CGAffineTransformMakeRotation(std::numbers::pi) : CGAffineTransformIdentity;
    UIView::animateWithDurationAnimations(kTurnDuration, [arrow, turn] { arrow->setTransform(turn); });
}
