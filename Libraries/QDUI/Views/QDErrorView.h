// The centred error or empty view the base screens lay over their content: an image,
// a title, a subtitle, an action button and optional header and footer views, stacked
// and centred vertically, each piece centred horizontally (the labels span the width
// and centre their text). The view and its pieces have a clear background; the owner
// sets the view's background colour, its frame, and adds it.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UIImage;
class UIImageView;
class UILabel;

class QDErrorView : public UIView {
    QD_CLASS(QDErrorView, UIView)
public:
    // Gaps of the stack, in points.
    static constexpr double kImageTitleGap = 10;
    static constexpr double kTitleSubtitleGap = 8;
    static constexpr double kSubtitleButtonGap = 8;
    static constexpr double kAccessoryGap = 10;  // below a header, a button, a footer
    static constexpr double kButtonExtraWidth = 40;
    static constexpr double kSubtitleInset = 10;

    QDErrorView() = default;

    // A button background from the URL cache ("bundle://..."), stretched with caps of 4
    // left and right; nil when the cache has no image there.
    static std::shared_ptr<UIImage> actionButtonImageForURL(const std::string& url);

    // The button backgrounds are "bundle://action_button_bg.png" and its highlighted
    // twin from the URL cache, stretched with caps of 4 left and right.
    static std::shared_ptr<QDErrorView> initWithImageTitleSubtitleActionButtonTitleTargetSelector(
        std::shared_ptr<UIImage> image, const std::string& title, const std::string& subtitle,
        const std::string& actionButtonTitle, NSObject* target, const std::string& selector);
    // The action button exists only when both target and selector are given: a custom
    // button with the title in grey 136, system font 14, the two backgrounds, sending
    // the selector (registered by the target's class) to the target on touch-up-inside.
    static std::shared_ptr<QDErrorView> initWithImageTitleSubtitleActionButtonTitleActionButtonImageActionButtonHighligtedImageTargetSelector(
        std::shared_ptr<UIImage> image, const std::string& title, const std::string& subtitle,
        const std::string& actionButtonTitle, std::shared_ptr<UIImage> actionButtonImage,
        std::shared_ptr<UIImage> actionButtonHighligtedImage, NSObject* target, const std::string& selector);
    // A zero-size view with the image, the two texts and the given button (or none).
    static std::shared_ptr<QDErrorView> initWithImageTitleSubtitleActionButton(std::shared_ptr<UIImage> image,
                                                                              const std::string& title,
                                                                              const std::string& subtitle,
                                                                              std::shared_ptr<UIButton> actionButton);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    // Bold system font 18 and system font 12, grey 136, centred, any number of lines.
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(std::shared_ptr<UILabel> label);
    const std::shared_ptr<UILabel>& subtitleLabel() const { return subtitleLabel_; }
    void setSubtitleLabel(std::shared_ptr<UILabel> label);
    const std::shared_ptr<UIButton>& actionButton() const { return actionButton_; }
    void setActionButton(std::shared_ptr<UIButton> button);
    // Shown above the image / below the button from the next layout on.
    const std::shared_ptr<UIView>& headerView() const { return headerView_; }
    void setHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& footerView() const { return footerView_; }
    void setFooterView(std::shared_ptr<UIView> view);

    void layoutSubviews() override;

private:
    // Puts a replacing piece in place of the one it replaces (when that one is shown here).
    void replacePiece(const std::shared_ptr<UIView>& old, const std::shared_ptr<UIView>& piece, bool addNow);

    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_, subtitleLabel_;
    std::shared_ptr<UIButton> actionButton_;
    std::shared_ptr<UIView> headerView_, footerView_;
};
