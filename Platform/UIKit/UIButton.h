// A button: per-state title, title colour, title shadow colour, image and
// background image (normal, highlighted, disabled, selected and their
// combinations; a state without its own value shows the normal one), content,
// title and image edge insets. The title label, image view and background image
// view are subviews laid out from the current state.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIGeometry.h"

class UIImage;
class UIImageView;
class UILabel;

enum UIButtonType {
    UIButtonTypeCustom = 0,
    UIButtonTypeRoundedRect = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
};

class UIButton : public UIControl {
    QD_CLASS(UIButton, UIControl)
public:
    UIButton();
    explicit UIButton(const CGRect& frame);
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    static constexpr double kDisabledImageAlpha = 0.4;
    UIButtonType buttonType() const { return type_; }

    void setTitleForState(const std::string& title, unsigned state);
    void setTitleColorForState(std::shared_ptr<UIColor> colour, unsigned state);
    void setTitleShadowColorForState(std::shared_ptr<UIColor> colour, unsigned state);
    void setImageForState(std::shared_ptr<UIImage> image, unsigned state);
    void setBackgroundImageForState(std::shared_ptr<UIImage> image, unsigned state);
    // The value set for exactly that state, or nothing.
    std::string titleForState(unsigned state) const;
    std::shared_ptr<UIColor> titleColorForState(unsigned state) const;
    std::shared_ptr<UIColor> titleShadowColorForState(unsigned state) const;
    std::shared_ptr<UIImage> imageForState(unsigned state) const;
    std::shared_ptr<UIImage> backgroundImageForState(unsigned state) const;

    // What the current state shows.
    std::string currentTitle() const;
    std::shared_ptr<UIColor> currentTitleColor() const;
    std::shared_ptr<UIColor> currentTitleShadowColor() const;
    std::shared_ptr<UIImage> currentImage() const;
    std::shared_ptr<UIImage> currentBackgroundImage() const;

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundView_; }

    UIEdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const UIEdgeInsets& i) { contentInsets_ = i; setNeedsLayout(); }
    UIEdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const UIEdgeInsets& i) { titleInsets_ = i; setNeedsLayout(); }
    UIEdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const UIEdgeInsets& i) { imageInsets_ = i; setNeedsLayout(); }
    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool a) { adjustsImageWhenHighlighted_ = a; }
    bool adjustsImageWhenDisabled() const { return adjustsImageWhenDisabled_; }
    // A disabled button without a disabled image of its own shows its image at
    // kDisabledImageAlpha while this is on (the default).
    void setAdjustsImageWhenDisabled(bool a) {
        adjustsImageWhenDisabled_ = a;
        refresh();
    }
    bool reversesTitleShadowWhenHighlighted() const { return reversesTitleShadow_; }
    void setReversesTitleShadowWhenHighlighted(bool r) { reversesTitleShadow_ = r; }
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool s) { showsTouch_ = s; }

    CGRect backgroundRectForBounds(const CGRect& bounds) const { return bounds; }
    CGRect contentRectForBounds(const CGRect& bounds) const;
    CGRect titleRectForContentRect(const CGRect& contentRect) const;
    CGRect imageRectForContentRect(const CGRect& contentRect) const;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static T lookup(const std::map<unsigned, T>& m, unsigned state);
    void refresh();
    // Where image and title go together in the content rectangle.
    void placeContent(const CGRect& content, CGRect* image, CGRect* title) const;

    UIButtonType type_ = UIButtonTypeCustom;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, std::shared_ptr<UIColor>> titleColors_, titleShadowColors_;
    std::map<unsigned, std::shared_ptr<UIImage>> images_, backgrounds_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_, backgroundView_;
    UIEdgeInsets contentInsets_, titleInsets_, imageInsets_;
    bool adjustsImageWhenHighlighted_ = true, adjustsImageWhenDisabled_ = true;
    bool reversesTitleShadow_ = false, showsTouch_ = false;
};
