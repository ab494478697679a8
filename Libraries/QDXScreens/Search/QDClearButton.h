// The two-tap clear button of the search history's header. Status 0 shows the clear
// picture; a tap turns it away (−3.14 radians over 0.3 s) while the confirm picture
// slides in from the right edge (status 1). A second tap sends the action to the target
// (by its registered selector, with the button) and goes back to status 0: the clear
// picture turns back and the confirm picture slides out. The target is not retained.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

class UIImageView;

class QDClearButton : public UIButton {
    QD_CLASS(QDClearButton, UIButton)
public:
    static constexpr int kClearStatus = 0;
    static constexpr int kConfirmStatus = 1;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kConfirmTurn = -3.14;
    static constexpr const char* kClearImageURL = "bundle://search_history_clear_button.png";
    static constexpr const char* kConfirmImageURL = "bundle://search_history_clear_confirm_button.png";

    // Status 0; the button's own touch up inside calls buttonClicked.
    QDClearButton(const CGRect& frame, NSObject* target, std::string selector);

    int status() const { return status_; }
    // 1 shows the confirm picture, 0 the clear picture (both animated); other values
    // show nothing new.
    void setStatus(int status);
    NSObject* btnTarget() const { return btnTarget_.get(); }
    void setBtnTarget(NSObject* target) { btnTarget_ = WeakRef<NSObject>(target); }
    const std::string& btnSelector() const { return btnSelector_; }
    void setBtnSelector(std::string selector) { btnSelector_ = std::move(selector); }

    // Status 0 → 1; status 1 → the action, then 0; any other status: nothing.
    void buttonClicked(const std::shared_ptr<NSObject>& sender);

    // Made on first use.
    std::shared_ptr<UIImageView> clearImageView();
    std::shared_ptr<UIImageView> confirmImageView();

private:
    int status_ = kClearStatus;
    WeakRef<NSObject> btnTarget_;
    std::string btnSelector_;
    std::shared_ptr<UIImageView> clearImageView_, confirmImageView_;
};
