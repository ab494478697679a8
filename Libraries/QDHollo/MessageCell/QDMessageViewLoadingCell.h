// A row that only shows a white spinner, centred and turning.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIActivityIndicatorView;

// Both constructors build the spinner, so activityView() returns a non-null pointer on every
// constructed cell.
class QDMessageViewLoadingCell : public UITableViewCell {
    QD_CLASS(QDMessageViewLoadingCell, UITableViewCell)
public:
    QDMessageViewLoadingCell();
    // initWithStyle:reuseIdentifier:
    QDMessageViewLoadingCell(UITableViewCellStyle style, std::string reuseIdentifier);

    const std::shared_ptr<UIActivityIndicatorView>& activityView() const { return activityView_; }

private:
    // Each constructor calls this once, so each cell gets exactly one spinner.
    void setUpLoadingCell();
    std::shared_ptr<UIActivityIndicatorView> activityView_;
};
