/*
 * Builds the cell's value label and default styling, keeps that label vertically centred with its
 * centre at labelXCenter on each layout, and swaps both texts to white while the row is selected
 * or highlighted. The two properties are registered with the runtime under the names given below.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectCell.h"

#include <cmath>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

QD_REGISTER_CLASS(QDFlightSelectCell, b) {
    using T = QDFlightSelectCell;
    b.property("highlightTextWhenSelected", &T::highlightTextWhenSelected, &T::setHighlightTextWhenSelected);
    b.property("labelXCenter", &T::labelXCenter, &T::setLabelXCenter);
}

QDFlightSelectCell::QDFlightSelectCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    // This frame only holds until the first layoutSubviews, which recomputes it from the font.
    valueLabel_ = std::make_shared<UILabel>(CGRectMake(100, 20, 180, 24));
    valueLabel_->setFont(UIFont::systemFontOfSize(16));
    valueLabel_->setTextAlignment(UITextAlignmentRight);
    valueLabel_->setTextColor(UIColor::blueColor());
    valueLabel_->setBackgroundColor(UIColor::clearColor());
    addSubview(valueLabel_);
    setAccessoryType(UITableViewCellAccessoryDisclosureIndicator);
    setBackgroundColor(UIColor::clearColor());
    textLabel()->setFont(UIFont::systemFontOfSize(16));
    textLabel()->setTextColor(UIColor::blackColor());
}

void QDFlightSelectCell::setValueLabel(std::shared_ptr<UILabel> label) {
    // The old label is removed only while it is still a subview of this cell.
    if (valueLabel_ && valueLabel_->superview().get() == this) valueLabel_->removeFromSuperview();
    valueLabel_ = std::move(label);
    if (valueLabel_) addSubview(valueLabel_);
    setNeedsLayout();
}

void QDFlightSelectCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    if (!valueLabel_) return;
    const double lineHeight = valueLabel_->font()->lineHeight();
    // Centres one line of text: a 44-point row with a 19-point line height gives y = ceil(12.5) =
    // 13.
    const double y = std::ceil((bounds().size.height - lineHeight) / 2);
    valueLabel_->setFrame(CGRectMake(100, y, 180, lineHeight));
    // Moving the centre keeps the height and width: at the default 190 the 180-point label still
    // spans x 100 to 280.
    valueLabel_->setCenter(CGPointMake(labelXCenter_, valueLabel_->center().y));
}

void QDFlightSelectCell::showTextsWhite(bool white) {
    // Turning white off restores blue and black, not any colour set elsewhere.
    if (valueLabel_) valueLabel_->setTextColor(white ? UIColor::whiteColor() : UIColor::blueColor());
    textLabel()->setTextColor(white ? UIColor::whiteColor() : UIColor::blackColor());
}

void QDFlightSelectCell::setSelectedAnimated(bool selected, bool animated) {
    // The colours change before the base call runs.
    if (highlightTextWhenSelected_) showTextsWhite(selected);
    UITableViewCell::setSelectedAnimated(selected, animated);
}

void QDFlightSelectCell::setHighlightedAnimated(bool highlighted, bool animated) {
    if (highlightTextWhenSelected_) showTextsWhite(highlighted);
    UITableViewCell::setHighlightedAnimated(highlighted, animated);
}
