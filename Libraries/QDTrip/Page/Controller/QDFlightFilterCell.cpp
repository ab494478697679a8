/*
 * Builds the filter pane's check row and keeps its tick flag and its tick-box image in step. The
 * constructor styles the row and starts it unticked through selectQDFlightFilterCell, which is the
 * one place where both the flag and the image change. The highlight override changes only the
 * content view's ground.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightFilterCell.h"

#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDFlightFilterCell)

QDFlightFilterCell::QDFlightFilterCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    setBackgroundColor(UIColor::clearColor());
    contentView()->setBackgroundColor(UIColor::clearColor());
    textLabel()->setTextColor(QDFlightListStyle::grey(177));
    textLabel()->setFont(QDFont::fzltFontOfSize(14));
    textLabel()->setBackgroundColor(UIColor::clearColor());
    // Sets the unticked image straight away, so a new row shows a tick box before its table gives
    // it a state.
    selectQDFlightFilterCell(false);
}

void QDFlightFilterCell::selectQDFlightFilterCell(bool selected) {
    ticked_ = selected;
    imageView()->setImage(UIImage::imageNamed(selected ? "choice.png" : "no_choice.png"));
    setNeedsLayout();
}

void QDFlightFilterCell::setHighlightedAnimated(bool highlighted, bool animated) {
    UITableViewCell::setHighlightedAnimated(highlighted, animated);
    contentView()->setBackgroundColor(highlighted ? QDFlightListStyle::grey(35) : UIColor::clearColor());
}
