// The sharing component's progress and result box: one shared 160 × 160 rounded,
// half-transparent black square in the middle of the key window, with a spinner
// (progress) or a large "✓" (done) above a line of text. It fades in (0.3 s, or
// 0.1 s when it is up already) and out (0.4 s); a completion fades out by itself
// 0.6 s after it shows. Once faded out it leaves the window and the next
// currentIndicator() makes a new one. It turns with the device (landscape and
// upside down; a face-up or portrait device leaves its turn as it was).
//
// Every delay and fade runs on the main run loop's clock.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UILabel;

class RLYActivityIndicator : public UIView {
    QD_CLASS(RLYActivityIndicator, UIView)
public:
    static constexpr double kSide = 160;
    static constexpr double kCornerRadius = 10;
    static constexpr double kLabelInset = 12;
    static constexpr double kCenterLabelHeight = 50;
    static constexpr double kCenterLabelLift = 25;
    static constexpr double kSubLabelHeight = 30;
    static constexpr double kSubLabelBottom = 45;
    static constexpr double kCenterFontSize = 40;
    static constexpr double kSubFontSize = 17;
    static constexpr double kShowDuration = 0.3;
    static constexpr double kPersistDuration = 0.1;
    static constexpr double kHideDuration = 0.4;
    static constexpr double kHideDelay = 0.6;
    static constexpr double kRotationDuration = 0.3;
    static constexpr const char* kCompletedMark = "✓";

    RLYActivityIndicator();
    ~RLYActivityIndicator() override;

    // The shared indicator, made (and turned for the device) when there is none.
    static std::shared_ptr<RLYActivityIndicator> currentIndicator();
    // The shared indicator when there is one (nothing is made).
    static std::shared_ptr<RLYActivityIndicator> existingIndicator();

    // Progress: a spinner and the text.
    void displayActivity(const std::string& text);
    // Done: "✓" and the text, then fading out by itself.
    void displayCompleted(const std::string& text);

    void show();
    void persist();
    void hide();
    void hideAfterDelay();
    // The end of a fade-out: unless shown again meanwhile, leaves the window and
    // stops being the shared indicator.
    void hidden();
    // With no text an existing label is taken away.
    void setCenterMessage(const std::optional<std::string>& text);
    void setSubMessage(const std::optional<std::string>& text);
    void showSpinner();
    void setProperRotation() { setProperRotationAnimated(true); }
    void setProperRotationAnimated(bool animated);

    const std::shared_ptr<UILabel>& centerMessageLabel() const { return centerMessageLabel_; }
    const std::shared_ptr<UILabel>& subMessageLabel() const { return subMessageLabel_; }
    const std::shared_ptr<UIActivityIndicatorView>& spinner() const { return spinner_; }

private:
    std::shared_ptr<UILabel> makeLabel(const CGRect& frame, double fontSize);
    void fadeIn();

    std::shared_ptr<UILabel> centerMessageLabel_;
    std::shared_ptr<UILabel> subMessageLabel_;
    std::shared_ptr<UIActivityIndicatorView> spinner_;
};
