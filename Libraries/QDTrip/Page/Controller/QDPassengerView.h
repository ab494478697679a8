// A plain view with a black background. No screen places it.
#pragma once

#include "Platform/UIKit/UIView.h"

class QDPassengerView : public UIView {
    QD_CLASS(QDPassengerView, UIView)
public:
    QDPassengerView() : QDPassengerView(CGRectZero) {}
    explicit QDPassengerView(const CGRect& frame);
};
