/*
 * Shows one tile row. setObject takes the records of a QDXBrowsingHistoryTileRow, or none for any
 * other object. configContentViewWithArray then matches the tiles in contentItemView_ to those
 * records and applies the orientation's spacing and width. The layout view is made once in the
 * constructor and keeps its tiles from one row to the next.
 */
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryTableViewCell.h"

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Views/QDViewsLayout.h"
#include "Libraries/QDXScreens/Account/QDBrowsingHistoryItemView.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryDataSource.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDXBrowsingHistoryTableViewCell)

QDXBrowsingHistoryTableViewCell::QDXBrowsingHistoryTableViewCell() {
    setBackgroundColor(UIColor::clearColor());
    setSelectionStyle(UITableViewCellSelectionStyleNone);
    // Starts at the landscape width; configContentViewWithArray sets the width again each time a
    // row is shown.
    contentItemView_ = std::make_shared<QDViewsLayout>(
        CGRectMake(kTileHolderX, 0, kLandscapeHolderWidth, kTileRowHeight));
    contentItemView_->setMultableLinesEnabled(false);
    contentItemView_->setBackgroundColor(UIColor::clearColor());
    contentView()->addSubview(contentItemView_);
}

void QDXBrowsingHistoryTableViewCell::setObject(std::shared_ptr<NSObject> object) {
    TableViewCell::setObject(object);
    auto row = std::dynamic_pointer_cast<QDXBrowsingHistoryTileRow>(object);
    configContentViewWithArray(row ? row->records : Array());
}

void QDXBrowsingHistoryTableViewCell::configContentViewWithArray(const Array& records) {
    // The tiles made here start with their records; the kept ones are given theirs.
    const auto kept = contentItemView_->subviews();
    for (size_t i = kept.size(); i < records.size(); ++i)
        contentItemView_->addSubview(std::make_shared<QDBrowsingHistoryItemView>(records[i]));
    for (size_t i = records.size(); i < kept.size(); ++i) kept[i]->removeFromSuperview();
    for (size_t i = 0; i < kept.size() && i < records.size(); ++i)
        if (auto tile = std::dynamic_pointer_cast<QDBrowsingHistoryItemView>(kept[i])) tile->setInfoDictionary(records[i]);

    const bool landscape = QDOrientation::rootOrientationIsLandscape();
    contentItemView_->setViewSpace(landscape ? kLandscapeTileSpace : kPortraitTileSpace);
    CGRect frame = contentItemView_->frame();
    frame.size.width = landscape ? kLandscapeHolderWidth : kPortraitHolderWidth;
    contentItemView_->setFrame(frame);
    // Asks the layout view to place the tiles again with the new count and spacing.
    contentItemView_->setNeedsLayout();
}

void QDXBrowsingHistoryTableViewCell::prepareForReuse() {
    TableViewCell::prepareForReuse();
    for (const auto& view : contentItemView_->subviews())
        if (auto tile = std::dynamic_pointer_cast<QDBrowsingHistoryItemView>(view)) tile->imageView()->unsetImage();
}
