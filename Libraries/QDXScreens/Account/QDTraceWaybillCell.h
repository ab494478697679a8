// Shows a QDTraceWaybillItem, one line of a trace's trade block, on a clear cell: the
// text in a read-only text view filling the content view from (5, 5), "Arial-BoldMT"
// 12 in black; the cell's own label stays empty. Used only inside the trade block
// (38 high there). Setting the item it shows does nothing.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableTextItemCell.h"

class UITextView;

class QDTraceWaybillCell : public TableTextItemCell {
    QD_CLASS(QDTraceWaybillCell, TableTextItemCell)
public:
    QDTraceWaybillCell();

    const std::shared_ptr<UITextView>& textView() const { return textView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UITextView> textView_;
};
