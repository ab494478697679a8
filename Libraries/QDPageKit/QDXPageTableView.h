// The table of the tablet's page tables: each batch of row updates (endUpdates) is announced
// once with "NOTIFICATION_QD_TABLE_VIEW_DID_END_UPDATES" (no object, no user info), at the
// next layout or content-size change after it (endUpdates asks for that layout).
#pragma once

#include "Platform/UIKit/UITableView.h"

class QDXPageTableView : public UITableView {
    QD_CLASS(QDXPageTableView, UITableView)
public:
    static constexpr const char* kDidEndUpdatesNotification = "NOTIFICATION_QD_TABLE_VIEW_DID_END_UPDATES";

    QDXPageTableView() = default;
    QDXPageTableView(const CGRect& frame, UITableViewStyle style) : UITableView(frame, style) {}

    bool needNotifyDidEndUpdates() const { return needNotifyDidEndUpdates_; }
    void setNeedNotifyDidEndUpdates(bool need) { needNotifyDidEndUpdates_ = need; }

    void endUpdates() override;
    void layoutSubviews() override;
    void setContentSize(CGSize size) override;

private:
    void notifyDidEndUpdatesIfNeeded();

    bool needNotifyDidEndUpdates_ = false;
};
