// The new-card form's full-screen container: a black dimming layer (tag
// kDimmingTag, alpha 0 until the presenter fades it in) under the form, which
// fades in over 0.6 s. Rotation calls pass through to the form.
#pragma once

#include <memory>

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

class SPCardRightView;
class SPNewCardInfo;

class SPCardView : public UIView {
    QD_CLASS(SPCardView, UIView)
public:
    static constexpr int64_t kDimmingTag = 112234455;
    static constexpr CGRect kFrame{{0, 0}, {768, 1024}};
    static constexpr double kFormFadeDuration = 0.6;

    // initWithMessage:.
    explicit SPCardView(const std::shared_ptr<SPNewCardInfo>& info);

    void setLayoutSubviewsDuration(UIInterfaceOrientation orientation, double duration);
    void didRotateFromInterface(UIInterfaceOrientation fromOrientation);

    const std::shared_ptr<SPCardRightView>& cardRightView() const { return cardRightView_; }
    std::shared_ptr<UIView> dimmingView() { return viewWithTag(kDimmingTag); }

private:
    std::shared_ptr<SPCardRightView> cardRightView_;
};
