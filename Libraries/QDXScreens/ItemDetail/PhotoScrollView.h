// The zoom surface of a picture view: a scroll view that hands every touch phase on to
// its next responder (the picture view) unchanged, so taps on a picture reach it.
#pragma once

#include "Platform/UIKit/UIScrollView.h"

class PhotoScrollView : public UIScrollView {
    QD_CLASS(PhotoScrollView, UIScrollView)
public:
    PhotoScrollView() = default;
    explicit PhotoScrollView(const CGRect& frame) : UIScrollView(frame) {}

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
};
