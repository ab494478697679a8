/*
 * Gives the suggestion list and the history list one way to build their view and one way to change
 * their height. buildListView lays the panel picture behind an inset, clear table once the
 * screen's view exists. maximumListHeight picks the cap by root orientation. animateListHeight
 * animates the view and table frames to the new height and then scrolls the table to a zero
 * content offset.
 */
#include "QDSearchListSupport.h"

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

namespace QDSearchListSupport {

namespace {

constexpr double kListBackgroundCap = 8;

}  // namespace

void buildListView(TableViewController& screen) {
    auto view = screen.view();
    view->setBackgroundColor(UIColor::clearColor());
    view->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    const CGRect bounds = view->bounds();
    std::shared_ptr<UIImage> picture = URLImageResponse::cachedImageForURL(kListBackgroundImageURL);
    // The 8-point caps keep the picture's edges unstretched while its middle grows with the view.
    if (picture)
        picture = UIImageResizable::qdResizableImageWithCapInsets(
            *picture, UIEdgeInsetsMake(kListBackgroundCap, kListBackgroundCap, kListBackgroundCap, kListBackgroundCap));
    auto background = UIImageViewQDAdditions::imagViewWithImageFrmae(picture, bounds);
    background->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Index 0 keeps the picture behind every other subview of the view.
    view->insertSubviewAtIndex(background, 0);

    auto table = screen.tableView();
    // The table sits 2 points in on every side: a 300 x 200 view gives a 296 x 196 table at (2,
    // 2).
    table->setFrame(CGRectInset(bounds, kListInset, kListInset));
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(UIColor::clearColor());
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

double maximumListHeight() {
    return QDOrientation::rootOrientationIsLandscape() ? kLandscapeMaximumHeight : kPortraitMaximumHeight;
}

void animateListHeight(TableViewController& screen, double height) {
    auto view = screen.view();
    auto table = screen.tableView();
    const CGRect frame = view->frame();
    // The completion holds only a weak reference, so a screen that is gone before the animation
    // ends is not touched.
    WeakRef<TableViewController> weak(&screen);
    UIView::animateWithDurationAnimationsCompletion(
        kHeightAnimationDuration,
        [&] {
            view->setFrame(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, height));
            // Set, not resized: resizing through a height of 0 would lose the table's insets.
            table->setFrame(CGRectMake(kListInset, kListInset, std::max(0.0, frame.size.width - 2 * kListInset),
                                       std::max(0.0, height - 2 * kListInset)));
        },
        [weak](bool) {
            if (auto* list = weak.get()) list->tableView()->setContentOffsetAnimated(CGPointZero, true);
        });
}

}  // namespace QDSearchListSupport
