// A sort button of the flight list with a three-state arrow after its title:
// setOrder(0) unsorted (normalImage, "icon_arrownormal.png"), 1 ascending (selectImage,
// "icon_arrowup.png"), 2 descending (selectImage, "icon_arrowdown.png"). Made with
// either factory, it starts with the title "价格" in the main font at 14 and the
// unsorted arrow, and does not dim its image while pressed. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIButton.h"

class UIImage;

class QDFlightOrderButton : public UIButton {
    QD_CLASS(QDFlightOrderButton, UIButton)
public:
    QDFlightOrderButton() : QDFlightOrderButton(CGRectZero) {}
    explicit QDFlightOrderButton(const CGRect& frame);
    static std::shared_ptr<QDFlightOrderButton> buttonWithType(UIButtonType type);

    void setOrder(int64_t order);
    int64_t buttonStatus() const { return buttonStatus_; }

    const std::shared_ptr<UIImage>& normalImage() const { return normalImage_; }
    void setNormalImage(std::shared_ptr<UIImage> image);
    const std::shared_ptr<UIImage>& selectImage() const { return selectImage_; }
    void setSelectImage(std::shared_ptr<UIImage> image) { selectImage_ = std::move(image); }
    bool isActive() const { return isActive_; }
    void setIsActive(bool active) { isActive_ = active; }

private:
    std::shared_ptr<UIImage> normalImage_, selectImage_;
    int64_t buttonStatus_ = 0;
    bool isActive_ = false;
};
