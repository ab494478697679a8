// A keyword suggestion under the search field (a QDSearchSuggestItem): the keyword at
// the left and "约<count>" right-aligned across the content width less 20, both in the
// small font, grey 136; white on the highlight picture while highlighted. Rows are 30
// points high; no selection style.
#pragma once

#include <memory>

#include "Platform/TableFramework/Cells/TableViewCell.h"

class UIImageView;
class UILabel;

class QDSearchSuggestItemCell : public TableViewCell {
    QD_CLASS(QDSearchSuggestItemCell, TableViewCell)
public:
    static constexpr double kDetailRightMargin = 20;

    QDSearchSuggestItemCell();

    const std::shared_ptr<UILabel>& customDetailLabel() const { return customDetailLabel_; }
    const std::shared_ptr<UIImageView>& highlightView() const { return highlightView_; }

    void setObject(std::shared_ptr<NSObject> object) override;
    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UILabel> customDetailLabel_;
    std::shared_ptr<UIImageView> highlightView_;
};
