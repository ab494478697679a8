// Shows a TableImageItem: its picture (from the image URL, the default image until it
// arrives) at the left and its text after it.
#pragma once

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class RemoteImageView;

class TableImageItemCell : public TableTextItemCell {
    QD_CLASS(TableImageItemCell, TableTextItemCell)
public:
    TableImageItemCell();

    const std::shared_ptr<RemoteImageView>& remoteImageView() const { return image_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void prepareForReuse() override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<RemoteImageView> image_;
};
