/*
 * Shows one keyword suggestion. setObject fills the left label from the item's caption and the
 * right-aligned label from its text. layoutSubviews spans the right label across the content width
 * less 20. setHighlightedAnimated turns both texts white and lays the highlight picture under
 * them. Every row reports 30 points, whatever its object.
 */
#include "QDSearchSuggestItemCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDSearchKeywordHighlight.h"
#include "QDSearchSuggestItem.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDSearchSuggestItemCell)

QDSearchSuggestItemCell::QDSearchSuggestItemCell() {
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    textLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    textLabel()->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    textLabel()->setBackgroundColor(UIColor::clearColor());
    customDetailLabel_ = std::make_shared<UILabel>(CGRectZero);
    customDetailLabel_->setTextAlignment(UITextAlignmentRight);
    customDetailLabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
    customDetailLabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    customDetailLabel_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(customDetailLabel_);
    // Made once and kept, so highlighting only adds and removes this view.
    highlightView_ = QDSearchKeywordHighlight::makeHighlightView();
}

void QDSearchSuggestItemCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<QDSearchSuggestItem>(object);
    // An object that is not a QDSearchSuggestItem empties both labels.
    textLabel()->setText(item ? item->caption() : std::string());
    customDetailLabel_->setText(item ? item->text() : std::string());
    setNeedsLayout();
}

void QDSearchSuggestItemCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const CGSize content = contentView()->bounds().size;
    // The label starts at x 0, so with right alignment its text ends 20 points short of the right
    // edge: a 300-wide content view gives a 280-wide label.
    customDetailLabel_->setFrame(CGRectMake(0, 0, content.width - kDetailRightMargin, content.height));
}

void QDSearchSuggestItemCell::setHighlightedAnimated(bool highlighted, bool animated) {
    TableViewCell::setHighlightedAnimated(highlighted, animated);
    // Unhighlighting brings back the grey 136 set in the constructor.
    auto colour = highlighted ? UIColor::whiteColor() : QDXStyleSheet::globalColor("light136GrayColor");
    textLabel()->setTextColor(colour);
    customDetailLabel_->setTextColor(colour);
    QDSearchKeywordHighlight::showHighlightView(*this, highlightView_, highlighted);
}

double QDSearchSuggestItemCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    return QDSearchKeywordHighlight::kSearchListRowHeight;
}
