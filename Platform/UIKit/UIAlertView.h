// A modal alert: title, message and buttons (the cancel button first, then the
// others in order), shown in the middle of the screen in a window of its own above
// the application's, which takes every touch while it is up. An alert shown while
// another is up covers it; the other comes back when it goes. It stands upright in
// the interface and turns with it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIModalButtonView.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIAlertView;

// Optional messages.
class UIAlertViewDelegate {
public:
    virtual ~UIAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(UIAlertView* alertView, int64_t buttonIndex) {}
    virtual void alertViewCancel(UIAlertView* alertView) {}
    virtual void willPresentAlertView(UIAlertView* alertView) {}
    virtual void didPresentAlertView(UIAlertView* alertView) {}
    virtual void alertViewWillDismissWithButtonIndex(UIAlertView* alertView, int64_t buttonIndex) {}
    virtual void alertViewDidDismissWithButtonIndex(UIAlertView* alertView, int64_t buttonIndex) {}
};

class UIAlertView : public UIModalButtonView {
    QD_CLASS(UIAlertView, UIModalButtonView)
public:
    static constexpr double kWidth = 284;

    UIAlertView() = default;
    UIAlertView(const std::string& title, const std::string& message, WeakDelegate<UIAlertViewDelegate> delegate,
                const std::optional<std::string>& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles);

    const std::string& message() const { return message_; }
    void setMessage(const std::string& m);
    UIAlertViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<UIAlertViewDelegate> d) { delegate_ = std::move(d); }

    void show();
    // The system takes the alert away (the delegate hears alertViewCancel, then the
    // dismissal with the cancel button's index).
    void cancel();

    // The alerts up now, the one on top last.
    static std::vector<std::shared_ptr<UIAlertView>> visibleAlerts();
    // Every alert shown since the last reset, in order (tests read and press them).
    static const std::vector<std::shared_ptr<UIAlertView>>& shownAlerts();
    // Places the alert on show again, upright in the middle of the interface (the
    // application calls it when the interface turns).
    static void placeForInterfaceOrientation();
    static void resetForTesting();

    void layoutSubviews() override;

protected:
    void removePresentation() override;
    void sendClicked(int64_t index) override;
    void sendWillPresent() override;
    void sendDidPresent() override;
    void sendWillDismiss(int64_t index) override;
    void sendDidDismiss(int64_t index) override;

private:
    std::string message_;
    std::shared_ptr<UILabel> messageLabel_;
    WeakDelegate<UIAlertViewDelegate> delegate_;
};
