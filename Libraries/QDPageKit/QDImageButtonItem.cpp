/*
 * Turns the item's typed picture fields into a styled button's attribute dictionary of nested
 * class objects. Those derived attributes are cached, and measuring gets a copy without the
 * picture.
 */
#include "Libraries/QDPageKit/QDImageButtonItem.h"

#include <cstdio>

#include "Libraries/QDPageKit/QDPageUtil.h"

QD_REGISTER_CLASS(QDImageButtonItem, b) {
    using T = QDImageButtonItem;
    b.property("imageURL", &T::imageURL, &T::setImageURL);
    b.property("imageWidth", &T::imageWidth, &T::setImageWidth);
    b.property("imageHeight", &T::imageHeight, &T::setImageHeight);
    b.property("imageRadius", &T::imageRadius, &T::setImageRadius);
    b.property("imageContentMode", &T::imageContentMode, &T::setImageContentMode);
}

// Wraps the members under one key naming the class: ("ImageStyle", {...}) becomes {"ImageStyle":
// {...}}.
Value QDImageButtonItem::imageButtonClassObject(std::string className, Dictionary members) {
    Dictionary object;
    object.set(std::move(className), Value(std::move(members)));
    return Value(std::move(object));
}

QDImageButtonItem::QDImageButtonItem() { setViewClass("StyledButton"); }

const Value& QDImageButtonItem::viewAttributes() const {
    const Value& stored = QDViewItem::viewAttributes();
    // Attributes already present are returned as they are, so derivation runs only while they are
    // nil.
    if (!stored.isNil()) return stored;
    char size[96];
    // %f keeps six decimals: width 60 and height 40 give "{60.000000,40.000000}".
    std::snprintf(size, sizeof size, "{%f,%f}", double(imageWidth_), double(imageHeight_));
    Dictionary images;
    // Without a URL the images dictionary stays empty but is still set.
    if (imageURL_) images.set("0", Value(*imageURL_));
    Dictionary styles;
    // Both states share the size and content mode; only state "1" gets the darkening.
    styles.set("1", imageButtonStyleWithStateSizeContentMode("1", size, imageContentMode_));
    styles.set("0", imageButtonStyleWithStateSizeContentMode("0", size, imageContentMode_));
    Dictionary attributes;
    attributes.set("backgroundColor", Value("clear"));
    attributes.set("buttonImages", Value(std::move(images)));
    attributes.set("buttonStyles", Value(std::move(styles)));
    keepDerivedViewAttributes(Value(std::move(attributes)));
    // The base's attributes are read back and copied so measuringShape can tell its own derived
    // attributes from ones set later.
    derivedAttributes_ = QDViewItem::viewAttributes();
    return QDViewItem::viewAttributes();
}

Value QDImageButtonItem::measuringShape() const {
    Value shape = viewAttributes();
    // The attributes are returned unchanged when either picture side is 0 or less, or when they
    // are not the ones derived here.
    if (imageWidth_ <= 0 || imageHeight_ <= 0 || !QDPageUtil::isSameJSONObject(shape, derivedAttributes_)) return shape;
    // A copy is edited, so the kept attributes still carry "buttonImages".
    Dictionary withoutPicture = *shape.dictionaryPtr();
    withoutPicture.remove("buttonImages");
    return Value(std::move(withoutPicture));
}

Value QDImageButtonItem::imageButtonStyleWithStateSizeContentMode(std::string_view state, const std::string& size,
                                                                  int contentMode) const {
    Value imageStyle = imageStyleWithStateSizeContentMode(state, size, contentMode);
    // With radius 0 the picture style stands alone. Otherwise a ShapeStyle holds a
    // RoundedRectangleShape with all four corners at the radius, followed by the picture style
    // under "next".
    if (imageRadius_ == 0) return imageStyle;
    Dictionary corners;
    for (const char* corner : {"vozLeftRadius", "vozRightRadius", "bottomRightRadius", "bottomLeftRadius"})
        corners.set(corner, Value(double(imageRadius_)));
    Dictionary shape;
    shape.set("shape", imageButtonClassObject("RoundedRectangleShape", std::move(corners)));
    shape.set("next", std::move(imageStyle));
    return imageButtonClassObject("ShapeStyle", std::move(shape));
}

Value QDImageButtonItem::imageStyleWithStateSizeContentMode(std::string_view state, const std::string& size,
                                                            int contentMode) {
    Dictionary image;
    image.set("size", Value(size));
    image.set("contentMode", Value(int64_t(contentMode)));
    // For state "1" the chain is ImageStyle, then BlendStyle, then SolidFillStyle.
    if (state == "1") {
        Dictionary fill;
        fill.set("color", Value(std::string(kPressedFillColor)));
        Dictionary blend;
        blend.set("blendMode", Value(int64_t(kPressedBlendMode)));
        blend.set("next", imageButtonClassObject("SolidFillStyle", std::move(fill)));
        image.set("next", imageButtonClassObject("BlendStyle", std::move(blend)));
    }
    return imageButtonClassObject("ImageStyle", std::move(image));
}
