/*
 * Builds the rounded button once in the constructor and retitles it with the node's name on every
 * refresh.
 */
#include "QDButtonTableViewCell.h"

#include "Platform/UIKit/UIButton.h"

QD_IMPLEMENT_CLASS(QDButtonTableViewCell)

QDButtonTableViewCell::QDButtonTableViewCell() {
    button_ = UIButton::buttonWithType(UIButtonTypeRoundedRect);
    // The button starts at the cell's bounds, and the mask then makes it follow later size changes
    // of the row.
    button_->setFrame(bounds());
    button_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    contentView()->addSubview(button_);
}

// Only the normal state gets a title; UIKit shows the normal title for states that have none of
// their own.
void QDButtonTableViewCell::refreshDisplay() { button_->setTitleForState(nodeName(), UIControlStateNormal); }
