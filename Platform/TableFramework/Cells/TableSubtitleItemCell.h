// Shows a TableSubtitleItem: text above subtitle, with the item's picture (from its
// image URL, the default image until it arrives) at the left when it has one.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class RemoteImageView;

class TableSubtitleItemCell : public TableLinkedItemCell {
    QD_CLASS(TableSubtitleItemCell, TableLinkedItemCell)
public:
    static constexpr double kImageSize = 50;

    TableSubtitleItemCell();

    const std::shared_ptr<RemoteImageView>& remoteImageView() const { return image_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<RemoteImageView> image_;
};
