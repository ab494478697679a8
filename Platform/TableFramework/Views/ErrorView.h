// The framework's plain error and empty view: an image, a title and a subtitle,
// centred one above the other. Table screens lay it over their table when a load
// fails or yields nothing (unless a screen makes views of its own).
#pragma once

#include <string>

#include "Platform/UIKit/UIView.h"

class UIImage;
class UIImageView;
class UILabel;

class ErrorView : public UIView {
    QD_CLASS(ErrorView, UIView)
public:
    static constexpr double kSpacing = 10;

    ErrorView() : ErrorView({}, {}, nullptr) {}
    ErrorView(std::string title, std::string subtitle, std::shared_ptr<UIImage> image);

    std::string title() const;
    void setTitle(const std::string& title);
    std::string subtitle() const;
    void setSubtitle(const std::string& subtitle);
    std::shared_ptr<UIImage> image() const;
    void setImage(std::shared_ptr<UIImage> image);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& subtitleLabel() const { return subtitleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, subtitleLabel_;
};
