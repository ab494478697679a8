// The view of a tab bar controller that holds the selected controller's view,
// above the tab bar. Found by its class name ("UITransitionView") by code that
// moves the tab bar out of sight and gives the freed height to the content.
#pragma once

#include "Platform/UIKit/UIView.h"

class UITransitionView : public UIView {
    QD_CLASS(UITransitionView, UIView)
public:
    using UIView::UIView;
};
