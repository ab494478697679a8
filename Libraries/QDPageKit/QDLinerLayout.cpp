/*
 * Stacks a layout's children one after another, vertically or horizontally according to
 * orientation, and moves the stack according to gravity. sizeToFit measures each child in the room
 * the earlier children left free and adds their sizes along the axis. layoutViewItems first asks
 * every child for its view and stacks the frames, then, when gravity is not 0, moves the same
 * views as a block along the axis and each one across it. The gravity helpers turn one number into
 * horizontal and vertical offsets.
 */
#include "Libraries/QDPageKit/QDLinerLayout.h"

#include <algorithm>
#include <cmath>

#include "Libraries/QDPageKit/QDShapeMeasures.h"
#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(QDLinerLayout, b) {
    b.property("orientation", &QDLinerLayout::orientation, &QDLinerLayout::setOrientation);
    b.property("gravity", &QDLinerLayout::gravity, &QDLinerLayout::setGravity);
}

// Both predicates list exactly the gravities whose offset can be nonzero: vertically 2, 3, 4, 6,
// 7, 8; horizontally 1, 2, 4, 5, 6, 8.
bool QDLinerLayout::gravityAlignsY(int gravity) { return gravity >= 2 && gravity <= 8 && gravity != 5; }

bool QDLinerLayout::gravityAlignsX(int gravity) {
    return gravity == 1 || gravity == 2 || gravity == 4 || gravity == 5 || gravity == 6 || gravity == 8;
}

// Gravities 2–4 centre vertically and 6–8 put the block at the bottom; anything else keeps it at
// the top. floor keeps whole points: a view 100 high and a block of 35 give floor(32.5) = 32.
CGFloat QDLinerLayout::gravityOffsetY(int gravity, CGFloat viewHeight, CGFloat blockHeight) {
    if (gravity >= 2 && gravity <= 4) return std::floor(viewHeight / 2 - blockHeight / 2);
    if (gravity >= 6 && gravity <= 8) return viewHeight - blockHeight;
    return 0;
}

CGFloat QDLinerLayout::gravityOffsetX(int gravity, CGFloat viewWidth, CGFloat blockWidth) {
    // Gravities 2, 5 and 6 centre horizontally, and 1, 4 and 8 put the block at the right; any
    // other value keeps it at the left. Gravity 4, for example, is right-aligned and vertically
    // centred.
    if (gravity == 2 || gravity == 5 || gravity == 6) return std::floor(viewWidth / 2 - blockWidth / 2);
    if (gravity == 1 || gravity == 4 || gravity == 8) return viewWidth - blockWidth;
    return 0;
}

void QDLinerLayout::sizeToFit() {
    QDShapeMeasures::Scope alikeItems;
    const CGSize declared = declaredSize();
    const CGSize working = workingSizeFor(declared);
    // The free room shrinks as children are measured: a vertical layout 300 high with children of
    // 100 and 120 offers the third child 80.
    CGFloat freeWidth = working.width - marginLeft() - marginRight();
    CGFloat freeHeight = working.height - marginVoz() - marginBottom();
    CGSize content{};
    for (auto& item : viewItems()) {
        auto* child = elementOf(item);
        if (!child) continue;
        child->setContextSize(CGSizeMake(freeWidth, freeHeight));
        child->sizeToFit();
        const CGSize measured = child->size();
        if (isVertical()) {
            content.height += measured.height;
            content.width = std::max(content.width, measured.width);
            freeHeight -= measured.height;
        } else {
            content.width += measured.width;
            content.height = std::max(content.height, measured.height);
            freeWidth -= measured.width;
        }
    }
    // The declared size is kept only when both axes are declared. Otherwise the content plus
    // margins decides both axes: 320 × 0 declared, content 200 × 90 and margins of 5 all round
    // give 210 × 100.
    if (declared.width != 0 && declared.height != 0) setSize(declared);
    else
        setSize(CGSizeMake(marginLeft() + content.width + marginRight(), marginVoz() + content.height + marginBottom()));
}

void QDLinerLayout::layoutViewItems() {
    struct Placed {
        QDLayoutElement* child;
        std::shared_ptr<UIView> view;
        CGSize size;
    };
    std::vector<Placed> placed;
    for (auto& item : viewItems()) {
        auto* child = elementOf(item);
        if (!child) continue;
        // Each child layout must place its own children when it is asked for its view on the next
        // line.
        if (auto* layout = dynamic_cast<QDLayout*>(item.get())) layout->setNeedLayout(true);
        auto childView = child->view();
        // The size comes from the child's view frame, which is its outer size less its margins; a
        // child without a view takes no room.
        placed.push_back({child, childView, childView ? childView->frame().size : CGSizeZero});
    }

    // Stacking.
    CGFloat x = 0, y = 0;
    CGSize content{};
    for (auto& [child, childView, size] : placed) {
        const CGFloat t = child->marginVoz(), l = child->marginLeft(), b = child->marginBottom(), r = child->marginRight();
        // Vertical example: a child with margins 5 top and 5 bottom and height 40 sits at y = 5,
        // and the next child starts at y = 50.
        if (childView) childView->setFrame(CGRectMake(x + l, y + t, size.width, size.height));
        if (isVertical()) {
            y += t + size.height + b;
            content.height += t + size.height + b;
            content.width = std::max(content.width, l + size.width + r);
        } else {
            x += l + size.width + r;
            content.width += l + size.width + r;
            content.height = std::max(content.height, t + size.height + b);
        }
    }
    // With gravity 0 the stack stays at the top-left.
    if (gravity_ == 0) return;

    // Alignment: the views of the first pass are moved as they are. (Asking a child layout for its
    // view again would place its children again, at every level of nesting: twice the work per level.)
    const CGSize bounds = loadedView() ? loadedView()->bounds().size : CGSizeZero;
    // The whole block is first offset by its total size along both axes.
    x = gravityOffsetX(gravity_, bounds.width, content.width);
    y = gravityOffsetY(gravity_, bounds.height, content.height);
    for (auto& [child, childView, size] : placed) {
        const CGFloat t = child->marginVoz(), l = child->marginLeft(), b = child->marginBottom(), r = child->marginRight();
        if (isVertical()) {
            // Across the axis, each view is aligned by its own size instead of the block's.
            if (gravityAlignsX(gravity_)) x = gravityOffsetX(gravity_, bounds.width, size.width);
        } else {
            if (gravityAlignsY(gravity_)) y = gravityOffsetY(gravity_, bounds.height, size.height);
        }
        if (childView) childView->setFrame(CGRectMake(l + x, t + y, size.width, size.height));
        // Advances along the axis exactly as in the first pass, starting from the block's offset.
        if (isVertical()) y = t + y + size.height + b;
        else x = l + x + size.width + r;
    }
}
