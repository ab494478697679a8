// A styled button that stacks an image above its title (vertical, the default) or sets
// it before the title. The image is drawn by the style part named "image" of the
// current state's style: the part's size is what its style adds to a zero size, placed
// at the left and top margins of the part's first box style; the title's style gets the
// rest of the bounds. Without a style nothing is measured (sizeThatFits answers the
// size it is given) or drawn.
#pragma once

#include "Platform/TableFramework/Views/StyledButton.h"

class BoxStyle;

class QDLauncherButton : public StyledButton {
    QD_CLASS(QDLauncherButton, StyledButton)
public:
    static constexpr const char* kImagePartName = "image";

    QDLauncherButton() : QDLauncherButton(CGRectZero) {}
    explicit QDLauncherButton(const CGRect& frame);

    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;
    // Where the current image goes when vertical: fitted into the image part's place
    // by the content mode of the part's image style; zero without an image, a style or
    // an image part.
    CGRect rectForImage();

private:
    struct ImagePart {
        std::shared_ptr<Style> style;  // null without an image part
        std::shared_ptr<BoxStyle> box;
        CGSize size{};
        UIEdgeInsets margin{};
    };
    ImagePart imagePart(const Style& style) const;
    StyleContext measuringContext() const;
};
