// Shows a TableMoreButton: its text and subtitle, with a spinner while the next
// page loads.
#pragma once

#include "Platform/TableFramework/Cells/TableLinkedItemCell.h"

class UIActivityIndicatorView;

class TableMoreButtonCell : public TableLinkedItemCell {
    QD_CLASS(TableMoreButtonCell, TableLinkedItemCell)
public:
    TableMoreButtonCell();

    const std::shared_ptr<UIActivityIndicatorView>& activityIndicator() const { return spinner_; }
    bool isAnimating() const;
    void setAnimating(bool animating);

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};
