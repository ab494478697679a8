/*
 * Sizes a frame layout and places its children. sizeToFit keeps the declared size or grows to the
 * largest measured child, and layoutViewItems then aligns each child's loaded view within the
 * loaded view's bounds by gravity.
 */
#include "Libraries/QDPageKit/QDFrameLayout.h"

#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(QDFrameLayout, b) { b.property("gravity", &QDFrameLayout::gravity, &QDFrameLayout::setGravity); }

void QDFrameLayout::sizeToFit() {
    const CGSize declared = declaredSize();
    // Children are measured even when the declared size is kept, because the result is needed
    // whenever either declared side is 0.
    const MeasuredChildren content = measureChildrenInRoom(workingSizeFor(declared));
    // Both sides must be nonzero for the declared size to win. With a height of 0, both sides come
    // from content: margins 10 and 10 with a widest child of 100 give a width of 120.
    if (declared.width != 0 && declared.height != 0) setSize(declared);
    else
        setSize(CGSizeMake(marginLeft() + content.widest + marginRight(), marginVoz() + content.tallest + marginBottom()));
}

void QDFrameLayout::layoutViewItems() {
    // Without a loaded view the bounds are zero, so gravity offsets are computed against a 0 × 0
    // room.
    const CGSize bounds = loadedView() ? loadedView()->bounds().size : CGSizeZero;
    for (auto& item : viewItems()) {
        auto* child = elementOf(item);
        if (!child) continue;
        if (auto* layout = dynamic_cast<QDLayout*>(item.get())) layout->setNeedLayout(true);
        auto childView = child->view();
        if (!childView) continue;
        const CGSize size = childView->frame().size;
        // Gravity aligns the child's outer box, margins included, and the view then sits inside
        // it: an x offset of 20 and a left margin of 8 put the view at x 28.
        const CGFloat outerHeight = child->marginVoz() + size.height + child->marginBottom();
        const CGFloat outerWidth = child->marginLeft() + size.width + child->marginRight();
        const CGFloat y = QDLinerLayout::gravityOffsetY(gravity_, bounds.height, outerHeight);
        const CGFloat x = QDLinerLayout::gravityOffsetX(gravity_, bounds.width, outerWidth);
        childView->setFrame(CGRectMake(child->marginLeft() + x, child->marginVoz() + y, size.width, size.height));
    }
}
