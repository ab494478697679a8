/*
 * Implements the badge: the frame constructor runs setup before any setter can change its
 * defaults, and sizeThatFits only fits the label when one exists, so with none made it returns
 * zero.
 */
#include "Libraries/QDUI/Views/QDBadgeView.h"

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDBadgeView)

namespace {
constexpr double kBadgeViewInset = 2;
}  // namespace

QDBadgeView::QDBadgeView(const CGRect& frame) : UIImageView(frame) { setup(); }

void QDBadgeView::setup() {
    edgeInsets_ = UIEdgeInsetsMake(kBadgeViewInset, kBadgeViewInset, kBadgeViewInset, kBadgeViewInset);
    textColor_ = UIColor::whiteColor();
    badgeBackgroundColor_ = UIColor::orangeColor();
}

CGSize QDBadgeView::sizeThatFits(CGSize) const {
    if (textLabel_) textLabel_->sizeToFit();
    return CGSizeZero;
}

void QDBadgeView::layoutSubviews() { UIImageView::layoutSubviews(); }
