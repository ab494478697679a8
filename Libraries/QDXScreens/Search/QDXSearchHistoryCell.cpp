/*
 * Styles a table cell for a search history row and supplies its highlight picture. The constructor
 * sets the grey title and builds the highlight view, which doubles as the selected background.
 * Each highlight change then flips the title colour and shows or hides that same view, and every
 * row reports one fixed height.
 */
#include "QDXSearchHistoryCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "QDSearchKeywordHighlight.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXSearchHistoryCell)

QDXSearchHistoryCell::QDXSearchHistoryCell() {
    titleLabel()->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    // The view is kept in highlightView_ so that setHighlightedAnimated can toggle the same
    // instance later.
    highlightView_ = QDSearchKeywordHighlight::makeHighlightView();
    highlightView_->setFrame(contentView()->bounds());
    setSelectedBackgroundView(highlightView_);
}

void QDXSearchHistoryCell::setHighlightedAnimated(bool highlighted, bool animated) {
    QDTitleTableViewCell::setHighlightedAnimated(highlighted, animated);
    // The grey must stay the same as the constructor's, or a row would change colour after its
    // first unhighlight.
    titleLabel()->setTextColor(highlighted ? UIColor::whiteColor() : QDXStyleSheet::globalColor("light136GrayColor"));
    QDSearchKeywordHighlight::showHighlightView(*this, highlightView_, highlighted);
}

double QDXSearchHistoryCell::tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const {
    // The height ignores the table and the object, so every history row is the same height.
    return QDSearchKeywordHighlight::kSearchListRowHeight;
}
