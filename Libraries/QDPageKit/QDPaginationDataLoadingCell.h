// The last row of a paged page table while the next page loads: a grey spinner and
// "正在加载..." in the bold system font of 15, centred as one group, 10 points apart.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableViewCell.h"

class UIActivityIndicatorView;

class QDPaginationDataLoadingCell : public UITableViewCell {
    QD_CLASS(QDPaginationDataLoadingCell, UITableViewCell)
public:
    static constexpr double kIndicatorTextGap = 10;
    static constexpr const char* kLoadingText = "正在加载...";

    QDPaginationDataLoadingCell() : QDPaginationDataLoadingCell(UITableViewCellStyleValue1, "") {}
    QDPaginationDataLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<UIActivityIndicatorView>& indicator() const { return indicator_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<UIActivityIndicatorView> indicator_;
};
