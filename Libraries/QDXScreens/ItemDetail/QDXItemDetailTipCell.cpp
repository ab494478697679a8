/*
 * Builds the tip cell's multi-line label and its row separator, then sizes the label and the cell
 * from the measured text. resetWithMaxWidth runs that same sizing again on the label's current
 * text, so a new width rewraps it.
 */
#include "QDXItemDetailTipCell.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemDetailRowSeparator.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDXItemDetailTipCell)

QDXItemDetailTipCell::QDXItemDetailTipCell(UITableViewCellStyle style, std::string reuseIdentifier)
    : UITableViewCell(style, std::move(reuseIdentifier)) {
    tipLabel_ = std::make_shared<UILabel>();
    auto font = QDXStyleSheet::globalFont("size14Font");
    // Falls back to a kTipFontSize system font when the style sheet has no size14Font.
    tipLabel_->setFont(font ? font : UIFont::systemFontOfSize(kTipFontSize));
    if (auto colour = QDXStyleSheet::globalColor("text136Color")) tipLabel_->setTextColor(colour);
    tipLabel_->setNumberOfLines(0);
    tipLabel_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(tipLabel_);
    separator_ = QDXItemDetailRowSeparator::addToContentView(*contentView());
}

void QDXItemDetailTipCell::setTipWithMaxWidth(const std::string& tip, double width) {
    // The width decides where the text wraps; kTipBoxHeight only caps the measured height.
    CGSize size = sizeWithFontConstrainedToSize(tip, *tipLabel_->font(), {width, kTipBoxHeight});
    // An empty tip takes no space, so the cell is just kTipExtraHeight (36) high.
    if (tip.empty()) size = CGSizeZero;
    tipLabel_->setFrame(CGRectMake(0, kTipTop, size.width, size.height));
    tipLabel_->setText(tip);
    // Example: text that measures 40 high sits at y 16 and makes the cell 40 + 36 = 76 high.
    setFrame(CGRectMake(0, 0, width, size.height + kTipExtraHeight));
}

void QDXItemDetailTipCell::resetWithMaxWidth(double width) { setTipWithMaxWidth(tipLabel_->text(), width); }
