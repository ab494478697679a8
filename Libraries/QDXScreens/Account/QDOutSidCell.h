// Shows the waybill number of a trace (a plain text item) in a 2-point grey frame on
// white: the text in a read-only text view at (5, 9, 310, 30), 12-point grey; the cell's
// own label stays empty. 48 high. Setting the item it shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UITextView;

class QDOutSidCell : public TableTextItemCell {
    QD_CLASS(QDOutSidCell, TableTextItemCell)
public:
    static constexpr double kRowHeight = 48;

    QDOutSidCell();

    const std::shared_ptr<UITextView>& textView() const { return textView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    double tableViewRowHeightForObject(UITableView*, const std::shared_ptr<NSObject>&) const override {
        return kRowHeight;
    }

private:
    std::shared_ptr<UITextView> textView_;
};
