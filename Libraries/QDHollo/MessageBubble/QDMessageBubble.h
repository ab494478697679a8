// The speech balloon one chat message is shown in: a control (the message cell is
// its target for taps) whose background image view draws the balloon of its side
// and follows its size, and four insets between the balloon's edge and the content.
//
//   style 0 incoming: "qdxmessage_bubble_left.png",  cap insets 10, 16, 12, 11; insets 14, 18, 14, 14
//   style 1 outgoing: "qdxmessage_bubble_right.png", cap insets 10, 11, 12, 16; insets 14, 14, 14, 18
//   any other style:  no balloon, insets 0
//
// The kinds (rich text, image, gif emoticon, voice) derive from it and lay their
// content out when they get their message. A bubble is made for one message at
// 80 x 40 at the origin; the kinds size themselves. Main thread only.
#pragma once

#include <memory>

#include "Platform/UIKit/UIControl.h"

class NSManagedObject;
class UIImageView;

class QDMessageBubble : public UIControl {
    QD_CLASS(QDMessageBubble, UIControl)
public:
    static constexpr double kInitialWidth = 80;
    static constexpr double kInitialHeight = 40;
    static constexpr int kIncomingStyle = 0;
    static constexpr int kOutgoingStyle = 1;

    // initWithStyle:
    explicit QDMessageBubble(int style = kIncomingStyle);

    int style() const { return style_; }
    // A "QVMessage" row of the messaging store.
    const std::shared_ptr<NSManagedObject>& qvMessage() const { return qvMessage_; }
    // Stores the message; the kinds then lay their content out.
    virtual void setQvMessage(std::shared_ptr<NSManagedObject> message) { qvMessage_ = std::move(message); }

    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    double vozInset() const { return vozInset_; }
    void setVozInset(double inset) { vozInset_ = inset; }
    double leftInset() const { return leftInset_; }
    void setLeftInset(double inset) { leftInset_ = inset; }
    double bottomInset() const { return bottomInset_; }
    void setBottomInset(double inset) { bottomInset_ = inset; }
    double rightInset() const { return rightInset_; }
    void setRightInset(double inset) { rightInset_ = inset; }

    bool canBecomeFirstResponder() const override { return true; }
    // The balloon takes the new bounds at once (also while a kind is being made,
    // before any superview's autoresizing could reach it).
    void setFrame(const CGRect& frame) override;

protected:
    // The bubble's size for content of this size: the content plus the insets; the
    // origin stays.
    void setSizeAroundContent(CGSize content);

private:
    int style_;
    std::shared_ptr<NSManagedObject> qvMessage_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    double vozInset_ = 0, leftInset_ = 0, bottomInset_ = 0, rightInset_ = 0;
};
