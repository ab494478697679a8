// Shows a QDTraceTitileItem: its picture filling the clear content view. 28 high.
// Setting the item it shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableCaptionItemCell.h"

class UIImageView;

class QDTraceTitileCell : public TableCaptionItemCell {
    QD_CLASS(QDTraceTitileCell, TableCaptionItemCell)
public:
    static constexpr double kRowHeight = 28;

    QDTraceTitileCell();

    const std::shared_ptr<UIImageView>& titleImageView() const { return titleImageView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UIImageView> titleImageView_;
};
