// An image button that turns into a grey spinner while a refresh runs: startActivity
// takes the picture away and covers the button with an animating spinner (tag 100);
// stopActivity puts the picture back and takes the spinner away. The picture is the
// named resource image (default "trade_button_refresh") as the normal background.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIButton.h"

class QDUserRefreshButton : public UIButton {
    QD_CLASS(QDUserRefreshButton, UIButton)
public:
    static constexpr const char* kDefaultImageName = "trade_button_refresh";
    static constexpr int64_t kActivityViewTag = 100;

    QDUserRefreshButton() : QDUserRefreshButton(CGRectZero) {}
    explicit QDUserRefreshButton(const CGRect& frame) : QDUserRefreshButton(frame, kDefaultImageName) {}
    QDUserRefreshButton(const CGRect& frame, const std::string& imageName);

    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string imageName) { imageName_ = std::move(imageName); }

    void startActivity();
    void stopActivity();

private:
    std::string imageName_;
};
