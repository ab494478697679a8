// A layout that stacks its children in one line, left to right (orientation 0, or any
// value but 1) or top to bottom (1), then aligns the stack in its view by a gravity:
//
//   gravity  vertical  horizontal        gravity  vertical  horizontal
//   0        top       left (no pass)    5        top       centre
//   1        top       right             6        bottom    centre
//   2        centre    centre            7        bottom    left
//   3        centre    left              8        bottom    right
//   4        centre    right
//
// Measuring: each child is offered the room its predecessors left (a later "fill_parent"
// child takes the rest of the line). With a declared width and height the layout is that
// size; otherwise it is its content's size plus its margins in both dimensions.
//
// Placing: the block of children is offset along the line by its outer size (margins
// included); each child is aligned across the line by its view's size, then moved by its
// leading margin. Centring takes the floor of the offset, right and bottom alignment the
// exact difference. Nothing wraps or clips.
#pragma once

#include "Libraries/QDPageKit/QDLayout.h"

class QDLinerLayout : public QDLayout {
    QD_CLASS(QDLinerLayout, QDLayout)
public:
    enum Orientation : int { Horizontal = 0, Vertical = 1 };

    QDLinerLayout() = default;

    int orientation() const { return orientation_; }
    void setOrientation(int orientation) { changeMeasuring(orientation_, orientation); }
    int gravity() const { return gravity_; }
    void setGravity(int gravity) { gravity_ = gravity; }

    void sizeToFit() override;
    void layoutViewItems() override;

    // Offsets of a block of a size inside a view for a gravity: along y for 2-4 (centre,
    // floor) and 6-8 (bottom), along x for 2, 5, 6 (centre, floor) and 1, 4, 8 (right).
    static CGFloat gravityOffsetY(int gravity, CGFloat viewHeight, CGFloat blockHeight);
    static CGFloat gravityOffsetX(int gravity, CGFloat viewWidth, CGFloat blockWidth);
    static bool gravityAlignsY(int gravity);
    static bool gravityAlignsX(int gravity);

private:
    bool isVertical() const { return orientation_ == Vertical; }

    int orientation_ = Horizontal;
    int gravity_ = 0;
};
