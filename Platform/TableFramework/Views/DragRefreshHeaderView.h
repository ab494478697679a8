// The header that stands above a table's content for pull-to-refresh: an arrow and
// a status text, a spinner while loading, and the time of the last update.
//
// Status: 0 release to reload (arrow turned up), 1 pull to reload (arrow down),
// 2 loading (spinner instead of the arrow). The screen that owns the table sets the
// status as the user drags and as its model loads (see TableViewDragRefreshDelegate).
// Texts come from the framework's strings table ("Release to update...",
// "Pull down to update...", "Updating...", "Last updated: %@").
#pragma once

#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIColor;
class UIImage;
class UIImageView;
class UILabel;

enum DragRefreshHeaderStatus {
    DragRefreshHeaderStatusReleaseToReload = 0,
    DragRefreshHeaderStatusPullToReload = 1,
    DragRefreshHeaderStatusLoading = 2,
};

class DragRefreshHeaderView : public UIView {
    QD_CLASS(DragRefreshHeaderView, UIView)
public:
    static constexpr double kArrowFlipDuration = 0.18;

    DragRefreshHeaderView() : DragRefreshHeaderView(CGRectZero) {}
    explicit DragRefreshHeaderView(const CGRect& frame);

    DragRefreshHeaderStatus status() const { return status_; }
    // Values other than the three statuses are ignored.
    void setStatus(int status);
    const std::optional<Date>& updateDate() const { return updateDate_; }
    void setUpdateDate(std::optional<Date> date);

    const std::shared_ptr<UILabel>& statusLabel() const { return statusLabel_; }
    const std::shared_ptr<UILabel>& lastUpdatedLabel() const { return lastUpdatedLabel_; }
    const std::shared_ptr<UIImageView>& arrowImageView() const { return arrow_; }
    const std::shared_ptr<UIActivityIndicatorView>& activityView() const { return spinner_; }
    // Both labels in one colour; nullptr leaves the shadow out.
    void setTextColor(std::shared_ptr<UIColor> color);
    void setShadowColor(std::shared_ptr<UIColor> color);
    void setArrowImage(std::shared_ptr<UIImage> image);

    void layoutSubviews() override;

private:
    DragRefreshHeaderStatus status_ = DragRefreshHeaderStatusPullToReload;
    std::optional<Date> updateDate_;
    std::shared_ptr<UILabel> statusLabel_, lastUpdatedLabel_;
    std::shared_ptr<UIImageView> arrow_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};
