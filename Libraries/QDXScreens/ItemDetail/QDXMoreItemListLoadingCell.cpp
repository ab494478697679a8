/*
 * Builds the strip's placeholder column: a white 80-point square, inset 10 points from the left,
 * holding a grey spinner.
 */
#include "QDXMoreItemListLoadingCell.h"

#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDXMoreItemListLoadingCell)

namespace {
constexpr double kLoadingSquareX = 10;
constexpr double kLoadingSquareY = 2;
constexpr double kLoadingSquareSide = 80;
}  // namespace

QDXMoreItemListLoadingCell::QDXMoreItemListLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    bacgroundView_ = std::make_shared<UIView>(CGRectMake(kLoadingSquareX, kLoadingSquareY, kLoadingSquareSide, kLoadingSquareSide));
    bacgroundView_->setBackgroundColor(UIColor::whiteColor());
    contentView()->addSubview(bacgroundView_);
    loadingIndicatorView_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyleGray);
    // The centre is given in the square's own coordinates because the spinner is the square's
    // subview, so it sits in the middle of the square.
    loadingIndicatorView_->setCenter(CGPointMake(kLoadingSquareSide / 2, kLoadingSquareSide / 2));
    bacgroundView_->addSubview(loadingIndicatorView_);
    loadingIndicatorView_->startAnimating();
}
