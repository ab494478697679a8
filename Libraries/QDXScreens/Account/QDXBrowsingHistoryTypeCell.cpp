/*
 * Shows a type row's title in a label made once in the constructor. setObject sets the label's
 * text from a QDXBrowsingHistoryTypeRow.
 */
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTypeCell.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryDataSource.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDXBrowsingHistoryTypeCell)

QDXBrowsingHistoryTypeCell::QDXBrowsingHistoryTypeCell() {
    // The row shows the table's background (white text on it).
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    // The label spans the full 1024-point width and the row's full height.
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, kTypeLabelWidth, kTypeRowHeight));
    titleLabel_->setFont(QDFont::fzltFontOfSize(kTypeFontSize));
    titleLabel_->setTextAlignment(UITextAlignmentLeft);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(titleLabel_);
}

void QDXBrowsingHistoryTypeCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto row = std::dynamic_pointer_cast<QDXBrowsingHistoryTypeRow>(object);
    // A reused cell given any other object shows no text rather than its previous title.
    titleLabel_->setText(row ? row->title : std::string());
}
