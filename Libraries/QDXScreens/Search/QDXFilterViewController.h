// The base of the filter panels: a title screen that reports its choice to its
// filterDelegate (not retained).
#pragma once

#include "Platform/UIKit/WeakDelegate.h"
#include "QDFilterDelegate.h"
#include "QDXTitleViewController.h"

class QDXFilterViewController : public QDXTitleViewController {
    QD_CLASS(QDXFilterViewController, QDXTitleViewController)
public:
    explicit QDXFilterViewController(UITableViewStyle style = UITableViewStylePlain) : QDXTitleViewController(style) {}

    QDFilterDelegate* filterDelegate() const { return filterDelegate_.get(); }
    void setFilterDelegate(WeakDelegate<QDFilterDelegate> delegate) { filterDelegate_ = std::move(delegate); }

protected:
    // Hands the choice to the delegate, when there is one.
    void reportFilter(const Value& filter);

private:
    WeakDelegate<QDFilterDelegate> filterDelegate_;
};
