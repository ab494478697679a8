/*
 * Turns each endUpdates batch into one notification, posted at the next layoutSubviews or
 * setContentSize. endUpdates sets a flag and requests a layout, and whichever of the two comes
 * first posts the notification and clears the flag.
 */
#include "Libraries/QDPageKit/QDXPageTableView.h"

#include "Platform/RunLoop/NSNotificationCenter.h"

QD_REGISTER_CLASS(QDXPageTableView, b) {
    b.property("needNotifyDidEndUpdates", &QDXPageTableView::needNotifyDidEndUpdates,
               &QDXPageTableView::setNeedNotifyDidEndUpdates);
}

void QDXPageTableView::endUpdates() {
    UITableView::endUpdates();
    needNotifyDidEndUpdates_ = true;
    // A layout follows every batch, also one that changed no height.
    setNeedsLayout();
}

void QDXPageTableView::layoutSubviews() {
    UITableView::layoutSubviews();
    notifyDidEndUpdatesIfNeeded();
}

void QDXPageTableView::setContentSize(CGSize size) {
    UITableView::setContentSize(size);
    notifyDidEndUpdatesIfNeeded();
}

void QDXPageTableView::notifyDidEndUpdatesIfNeeded() {
    if (!needNotifyDidEndUpdates_) return;
    // The flag is cleared before posting, so a layout or content-size change that an observer
    // causes posts nothing more.
    needNotifyDidEndUpdates_ = false;
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kDidEndUpdatesNotification);
}
