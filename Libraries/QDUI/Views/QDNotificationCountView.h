// A badge: a small red plate with a white number that follows one notification name
// (a badge channel, "<key>_notification_QDNotificationCountView"). Whoever learns a
// new count posts that name with a user info made by dictionarayWithNewNum…; nobody
// holds the badge:
//
//   NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
//       "cart_notification_QDNotificationCountView", Value(),
//       QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, 1, true));  // "+1", one more
//
// The user info holds decimal texts (numbers work too; missing keys are allowed):
// "newCount" 0 or more sets that number (animated only when "isAnimated" is set and the
// number is at least 1: a picture of the old badge floats up and fades); a negative or
// missing "newCount" is a relative message: "showCount" N (0: nothing) floats a bubble
// "+N" or "-N" above the badge and, when "update" is set, changes the number by N, never
// below 0 nor above the largest unsigned 32-bit count.
//
// The badge is 18 points wide below 100 and 24 from 100 on, as high as its plate
// (toolbar_item_badge_bkg.png), and hidden at 0, while showCurrentNum is NO, or once
// its name was cleared. Every number shown under a name is remembered process-wide, so
// a badge made later for that name starts with it; resetAllCountViews sets every
// remembered name back to 0 (the shell calls it when the user changes).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIImageView.h"

class NSNotification;
class UILabel;

class QDNotificationCountView : public UIImageView {
    QD_CLASS(QDNotificationCountView, UIImageView)
public:
    static constexpr const char* kDefaultNotifyName = "QDNotificationCountView_num_update";
    static constexpr const char* kBackgroundImageName = "toolbar_item_badge_bkg.png";
    static constexpr double kNarrowWidth = 18;  // below 100
    static constexpr double kWideWidth = 24;    // from 100 on
    static constexpr double kFloatDuration = 0.5;
    static constexpr double kFloatAlpha = 0.3;

    // init, initWithFrame: and initWithImage: (frame and image ignored): a badge of 0 on
    // the default channel "QDNotificationCountView_num_update".
    QDNotificationCountView();
    explicit QDNotificationCountView(const CGRect& ignoredFrame);
    explicit QDNotificationCountView(std::shared_ptr<UIImage> ignoredImage);
    // initWithNotifycationCount: shows the count, on no channel.
    explicit QDNotificationCountView(uint32_t count);
    ~QDNotificationCountView() override;

    static std::shared_ptr<QDNotificationCountView> initWithNotifycationCount(uint32_t count);
    // A badge of 0 on the channel, or the channel's last known count.
    static std::shared_ptr<QDNotificationCountView> initWithNotifyname(const std::string& name);

    // ---- the user infos of a badge notification (every value a "%d" text)
    // update is YES.
    static Value dictionarayWithNewNumShowCountAnimated(int32_t newNum, int32_t showCount, bool animated);
    static Value dictionarayWithNewNumAnimatedShowCountUpDateCount(int32_t newNum, bool animated, int32_t showCount,
                                                                  bool update);
    // Posts (0, 0, NO) on every channel any badge has shown a number on.
    static void resetAllCountViews();
    // The remembered text of a channel ("" when none).
    static std::string lastCountTextForName(const std::string& name);
    // Forgets every channel (tests only: the record otherwise lasts as long as the process).
    static void forgetAllCountsForTesting();

    // ---- the number
    // Shown at once (no animation).
    void setNum(uint32_t num);
    // Animated when asked and showCurrentNum is YES.
    void updateNotifycationCountToBeAnimated(uint32_t count, bool animated);
    // Floats a bubble with the text; with updateCount the number changes by the text's integer.
    void showUpdateNumUpdateCount(const std::string& text, bool updateCount);
    // The observer of notifyName.
    void updateForNotify(const std::shared_ptr<NSNotification>& notification);
    // The number shown.
    uint32_t currentCount() const;
    const std::shared_ptr<UILabel>& numLabel() const { return numLabel_; }

    // ---- the channel ("" when none)
    const std::string& notifyName() const { return notifyName_; }
    // An empty name stops the updates and hides the badge.
    void setNotifyName(const std::string& name);
    bool showCurrentNum() const { return isShowCurrentNum_; }
    void setShowCurrentNum(bool show);

private:
    void stopObserving();
    // The plate (toolbar_item_badge_bkg.png with its caps), for the badge and its bubble.
    static std::shared_ptr<UIImage> plateImage();

    std::shared_ptr<UILabel> numLabel_;
    std::string notifyName_;
    bool isShowCurrentNum_ = true;
    std::shared_ptr<NSObject> observerToken_;
};
