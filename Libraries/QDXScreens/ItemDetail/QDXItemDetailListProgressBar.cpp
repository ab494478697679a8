/*
 * Draws the position bar: a faint white track with a coloured marker view. markerFrame derives the
 * marker's frame from the bar's width, index and total, and layoutSubviews animates the marker
 * into place.
 */
#include "QDXItemDetailListProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDXItemDetailListProgressBar)

namespace {
constexpr double kProgressTrackAlpha = 0.06;
}  // namespace

QDXItemDetailListProgressBar::QDXItemDetailListProgressBar()
    : UIView(CGRectMake(0, 0, kBarWidth, kBarHeight)) {
    setBackgroundColor(UIColor::colorWithWhiteAlpha(1, kProgressTrackAlpha));
    currentItemIndicator_ = std::make_shared<UIView>(markerFrame());
    auto colour = QDXStyleSheet::globalColor("text136Color");
    currentItemIndicator_->setBackgroundColor(colour ? colour : UIColor::grayColor());
    addSubview(currentItemIndicator_);
}

void QDXItemDetailListProgressBar::setCurrentIndex(int index) {
    // An unchanged index asks for no layout, so no running slide restarts.
    if (index == currentIndex_) return;
    currentIndex_ = index;
    setNeedsLayout();
}

CGRect QDXItemDetailListProgressBar::markerFrame() const {
    // An empty list has no place to show.
    if (totalCount_ <= 0) return CGRectMake(0, 0, 0, kBarHeight);
    const double width = bounds().size.width;
    // For example, width 200, total 10 and index 3 give x 60 and width 20. With a total of 100,
    // the width of 2 is raised to 4.
    return CGRectMake(std::floor(width * currentIndex_ / totalCount_), 0,
                      std::max(kMinimumMarkerWidth, width / totalCount_), kBarHeight);
}

void QDXItemDetailListProgressBar::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect frame = markerFrame();
    auto marker = currentItemIndicator_;
    marker->setHidden(totalCount_ <= 0);
    // The block holds its own copies of the marker and the frame, not the bar.
    UIView::animateWithDurationAnimations(kMarkerDuration, [marker, frame] { marker->setFrame(frame); });
}
