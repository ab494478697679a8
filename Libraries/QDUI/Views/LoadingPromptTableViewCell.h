// The row that stands for the framework's more item at the end of a paged list: a
// grey spinner (animating for the cell's life) and "正在加载" in the system font of 17,
// 10 points apart, centred as one group. Rows are 246 points high; the object given
// is not shown.
#pragma once

#include "Platform/TableFramework/Cells/TableViewCell.h"

class UIActivityIndicatorView;
class UILabel;

class LoadingPromptTableViewCell : public TableViewCell {
    QD_CLASS(LoadingPromptTableViewCell, TableViewCell)
public:
    static constexpr double kRowHeight = 246;
    static constexpr double kSpinnerTextGap = 10;
    static constexpr const char* kPromptText = "正在加载";

    LoadingPromptTableViewCell();

    const std::shared_ptr<UIActivityIndicatorView>& indicator() const { return indicator_; }
    void setIndicator(std::shared_ptr<UIActivityIndicatorView> indicator) { indicator_ = std::move(indicator); }
    const std::shared_ptr<UILabel>& promptLabel() const { return promptLabel_; }
    void setPromptLabel(std::shared_ptr<UILabel> label) { promptLabel_ = std::move(label); }

    void layoutSubviews() override;
    double tableViewRowHeightForObject(UITableView* tableView, const std::shared_ptr<NSObject>& object) const override;

private:
    std::shared_ptr<UIActivityIndicatorView> indicator_;
    std::shared_ptr<UILabel> promptLabel_;
};
