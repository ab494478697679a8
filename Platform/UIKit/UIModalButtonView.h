// What alert views and action sheets have in common: a title, a list of titled
// buttons (each a real button that can be tapped), a cancel button index, the
// visible state and the dismissal sequence. A tap on a button (or
// pressButtonAtIndex, which is the same) tells the delegate which button was
// clicked and then dismisses with that index: will-dismiss at once, did-dismiss
// when the closing animation has ended on the run loop's clock (at once without
// animation). dismissWithClickedButtonIndexAnimated from code skips the clicked
// message. A shown view keeps itself alive until it is dismissed.
//
// Every view shown is recorded (shownViews of each class) so that tests can read
// what the user would have seen and press its buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

class UIModalButtonView : public UIView {
    QD_CLASS(UIModalButtonView, UIView)
public:
    static constexpr double kDismissDuration = 0.2;

    const std::string& title() const { return title_; }
    void setTitle(const std::string& t);
    // The index of the new button.
    int64_t addButtonWithTitle(const std::string& title);
    int64_t numberOfButtons() const { return int64_t(titles_.size()); }
    // The empty text for an index out of range.
    std::string buttonTitleAtIndex(int64_t index) const;
    const std::vector<std::string>& buttonTitles() const { return titles_; }
    int64_t cancelButtonIndex() const { return cancelIndex_; }
    void setCancelButtonIndex(int64_t i) { cancelIndex_ = i; setNeedsLayout(); }
    // The first button that is neither cancel nor destructive; -1 without one.
    int64_t firstOtherButtonIndex() const;
    // The button view that stands for an index (null out of range).
    std::shared_ptr<UIButton> buttonAtIndex(int64_t index) const;
    bool isVisible() const { return visible_; }

    // What a tap on a button does.
    void pressButtonAtIndex(int64_t index);
    virtual void dismissWithClickedButtonIndexAnimated(int64_t index, bool animated);

protected:
    UIModalButtonView();
    // Subclasses place the view when it is shown and take it away when it goes.
    void presented();
    virtual void removePresentation() { removeFromSuperview(); }
    virtual int64_t destructiveIndex() const { return -1; }

    // The delegate messages, sent by the subclass to its own delegate type.
    virtual void sendClicked(int64_t index) {}
    virtual void sendWillPresent() {}
    virtual void sendDidPresent() {}
    virtual void sendWillDismiss(int64_t index) {}
    virtual void sendDidDismiss(int64_t index) {}

    const std::vector<std::shared_ptr<UIButton>>& buttonViews() const { return buttons_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::string title_;
    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::shared_ptr<UILabel> titleLabel_;
    int64_t cancelIndex_ = -1;
    bool visible_ = false;
};
