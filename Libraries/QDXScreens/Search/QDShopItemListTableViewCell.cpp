/*
 * Lets the base item row lay out first, then hides the service, place and post fee views and moves
 * both prices to the right edge.
 */
#include "QDShopItemListTableViewCell.h"

#include "QDItemServiceView.h"
#include "Libraries/QDUI/Views/UIDeleteLineLabel.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDShopItemListTableViewCell)

void QDShopItemListTableViewCell::layoutSubviews() {
    QDItemListTableViewCell::layoutSubviews();
    serviceImage()->setHidden(true);
    locationLabel()->setHidden(true);
    postFeeLabel()->setHidden(true);
    const double width = bounds().size.width;
    CGRect price = priceLabel()->frame();
    price.origin.x = width - price.size.width - kRightMargin;
    priceLabel()->setFrame(price);
    CGRect struck = originalPriceLabel()->frame();
    // Empty former-price text leaves no gap.
    const double gap = originalPriceLabel()->text().empty() ? 0 : kPriceGap;
    // For a 320-wide row with a price 50 wide, the price goes to x 250 and the former price ends
    // gap + 50 + 20 before the right edge.
    struck.origin.x = width - struck.size.width - gap - price.size.width - kRightMargin;
    originalPriceLabel()->setFrame(struck);
}
