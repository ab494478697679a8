// A view item of a styled button showing one picture, described by typed fields, for rows
// built in code. When it has no view attributes, viewAttributes derives them: a clear
// background, the picture (imageURL) for the normal state, and a style per state made by
// imageButtonStyleWithStateSizeContentMode: the picture at imageWidth × imageHeight in
// imageContentMode, darkened by half-transparent black over its opaque pixels while
// pressed, and clipped to corners of imageRadius when that is not 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Libraries/QDPageKit/QDViewItem.h"

class QDImageButtonItem : public QDViewItem {
    QD_CLASS(QDImageButtonItem, QDViewItem)
public:
    // The blend mode of the pressed state's darkening (source atop) and its colour.
    static constexpr int kPressedBlendMode = 20;
    static constexpr std::string_view kPressedFillColor = "rgba_0,0,0,0.5";

    // A StyledButton; square corners, aspect-fit pictures.
    QDImageButtonItem();

    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(std::optional<std::string> url) { imageURL_ = std::move(url); }
    float imageWidth() const { return imageWidth_; }
    void setImageWidth(float width) { imageWidth_ = width; }
    float imageHeight() const { return imageHeight_; }
    void setImageHeight(float height) { imageHeight_ = height; }
    float imageRadius() const { return imageRadius_; }
    void setImageRadius(float radius) { imageRadius_ = radius; }
    int imageContentMode() const { return imageContentMode_; }
    void setImageContentMode(int mode) { imageContentMode_ = mode; }

    const Value& viewAttributes() const override;

    // The style class object of one control state ("0", "1", ...), the size as a text "{w,h}".
    Value imageButtonStyleWithStateSizeContentMode(std::string_view state, const std::string& size,
                                                   int contentMode) const;
    // The picture's own style: an ImageStyle of the size and content mode, for state "1"
    // followed by the darkening blend.
    static Value imageStyleWithStateSizeContentMode(std::string_view state, const std::string& size, int contentMode);
    // {"className": members}, a class object of the page notation.
    static Value imageButtonClassObject(std::string className, Dictionary members);

protected:
    // Attributes it derived itself with a picture size: the picture does not decide the
    // size, so it is left out (a grid of pictures measures once).
    Value measuringShape() const override;

private:
    mutable Value derivedAttributes_;
    std::optional<std::string> imageURL_;
    float imageWidth_ = 0, imageHeight_ = 0, imageRadius_ = 0;
    int imageContentMode_ = 1;
};
