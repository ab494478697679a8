// A layout that puts all its children in one frame, on top of each other (later children
// above earlier ones), each aligned by the linear layout's gravity (QDLinerLayout) by its
// outer size, margins included. Measuring: every child is offered the whole room; the
// layout is its declared size, else its largest child's plus its margins.
#pragma once

#include "Libraries/QDPageKit/QDLayout.h"

class QDFrameLayout : public QDLayout {
    QD_CLASS(QDFrameLayout, QDLayout)
public:
    QDFrameLayout() = default;

    int gravity() const { return gravity_; }
    void setGravity(int gravity) { gravity_ = gravity; }

    void sizeToFit() override;
    void layoutViewItems() override;

private:
    int gravity_ = 0;
};
