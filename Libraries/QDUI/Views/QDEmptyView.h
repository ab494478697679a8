// The view list screens lay over a list without matching records: a 300 x 190 box
// centred in the view (margins flexible) with the picture "image_smile" above a
// centred message. It takes no touches, so they reach the list below it.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIImageView;
class UILabel;

class QDEmptyView : public UIView {
    QD_CLASS(QDEmptyView, UIView)
public:
    static constexpr double kBoxWidth = 300, kBoxHeight = 190;
    static constexpr const char* kDefaultMessage = "没有找到符合条件的记录";

    QDEmptyView() : QDEmptyView(CGRectZero) {}
    explicit QDEmptyView(const CGRect& frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

    void setEmptyMessage(const std::string& message);
    void setEmptyMessageColor(std::shared_ptr<UIColor> color);
    // The named resource image in place of the picture.
    void setEmptyImage(const std::string& imageName);

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> messageLabel_;
};
