/*
 * Builds the image layout's children from its plain properties on first use and caches them in
 * mutable members. viewItems installs the picture item and the title block when no children are
 * set, and titleLayout pulls in both labels and parents them to itself. layoutViewItems applies
 * the picture's corners after the linear placement. clearForDataReload drops the caches so the
 * next getter call builds new items from the current properties.
 */
#include "Libraries/QDPageKit/QDImageLayout.h"

#include "Libraries/QDPageKit/QDPageUtil.h"
#include "Libraries/QDPageKit/QDViewItem.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"

QD_REGISTER_CLASS(QDImageLayout, b) {
    using T = QDImageLayout;
    b.readonlyProperty("imageViewItem", &T::imageViewItem);
    b.readonlyProperty("titleViewItem", &T::titleViewItem);
    b.readonlyProperty("subtitleViewItem", &T::subtitleViewItem);
    b.readonlyProperty("titleLayout", &T::titleLayout);
    b.property("imageWidth", &T::imageWidth, &T::setImageWidth);
    b.property("imageHeight", &T::imageHeight, &T::setImageHeight);
    b.property("imageCornerRadius", &T::imageCornerRadius, &T::setImageCornerRadius);
    b.property("imageMarginVoz", &T::imageMarginVoz, &T::setImageMarginVoz);
    b.property("imageMarginLeft", &T::imageMarginLeft, &T::setImageMarginLeft);
    b.property("imageMarginBottom", &T::imageMarginBottom, &T::setImageMarginBottom);
    b.property("imageMarginRight", &T::imageMarginRight, &T::setImageMarginRight);
    b.property("titleBackgroundColor", &T::titleBackgroundColor, &T::setTitleBackgroundColor);
    b.property("titleFont", &T::titleFont, &T::setTitleFont);
    b.property("titleColor", &T::titleColor, &T::setTitleColor);
    b.property("titleHighlightedColor", &T::titleHighlightedColor, &T::setTitleHighlightedColor);
    b.property("titleMiniumFontSize", &T::titleMiniumFontSize, &T::setTitleMiniumFontSize);
    b.property("titleNumberOfLines", &T::titleNumberOfLines, &T::setTitleNumberOfLines);
    b.property("titleAlignment", &T::titleAlignment, &T::setTitleAlignment);
    b.property("subtitleBackgroundColor", &T::subtitleBackgroundColor, &T::setSubtitleBackgroundColor);
    b.property("subtitleFont", &T::subtitleFont, &T::setSubtitleFont);
    b.property("subtitleColor", &T::subtitleColor, &T::setSubtitleColor);
    b.property("subtitleHighlightedColor", &T::subtitleHighlightedColor, &T::setSubtitleHighlightedColor);
    b.property("subtitleMiniumFontSize", &T::subtitleMiniumFontSize, &T::setSubtitleMiniumFontSize);
    b.property("subtitleNumberOfLines", &T::subtitleNumberOfLines, &T::setSubtitleNumberOfLines);
    b.property("subtitleAlignment", &T::subtitleAlignment, &T::setSubtitleAlignment);
    b.property("imageURL", &T::imageURL, &T::setImageURL);
    b.property("title", &T::title, &T::setTitle);
    b.property("subtitle", &T::subtitle, &T::setSubtitle);
}

namespace {

// An absent text becomes a nil Value, which counts as a member without a value and ends the
// attribute object there.
Value imageLayoutText(const std::optional<std::string>& text) { return text ? Value(*text) : Value(); }

}  // namespace

QDImageLayout::QDImageLayout() {
    setOrientation(Horizontal);
    setGravity(3);
    // The members follow TextLook's order: background colour, font, colour, highlighted colour,
    // smallest font size, lines, alignment. The title therefore has a smallest size of 17 on one
    // line, and the subtitle 13 on two.
    title_ = {"clear", "bold_17", "black", "white", 17, 1, 0};
    subtitle_ = {"clear", "13", "gray", "white", 13, 2, 0};
}

// The sides include the margins: imageWidth 60 with left and right margins of 10 gives a _width of
// 80. "urlPath" is last and every earlier member always has a value, so a missing URL drops only
// "urlPath".
Value QDImageLayout::imageViewAttributes() const {
    return QDPageUtil::attributesUpToFirstMissing({
        {"_width", Value(double(imageMarginLeft_ + imageWidth_ + imageMarginRight_))},
        {"_height", Value(double(imageMarginVoz_ + imageHeight_ + imageMarginBottom_))},
        {"_marginVoz", Value(double(imageMarginVoz_))},
        {"_marginLeft", Value(double(imageMarginLeft_))},
        {"_marginBottom", Value(double(imageMarginBottom_))},
        {"_marginRight", Value(double(imageMarginRight_))},
        {"backgroundColor", Value("clear")},
        {"urlPath", imageLayoutText(imageURL_)},
    });
}

// Order matters here. With no font, "textColor", "highlightedColor" and every later member, "text"
// included, are left out as well.
Value QDImageLayout::textViewAttributes(const TextLook& look, const std::optional<std::string>& text) {
    return QDPageUtil::attributesUpToFirstMissing({
        {"backgroundColor", imageLayoutText(look.backgroundColor)},
        {"font", imageLayoutText(look.font)},
        {"textColor", imageLayoutText(look.color)},
        {"highlightedColor", imageLayoutText(look.highlightedColor)},
        {"miniumFontSize", Value(double(look.miniumFontSize))},
        {"numberOfLines", QDPageUtil::wholeNumber(look.numberOfLines)},
        {"textAlignment", Value(int64_t(look.alignment))},
        {"text", imageLayoutText(text)},
    });
}

Value QDImageLayout::titleViewAttributes() const { return textViewAttributes(title_, titleText_); }

Value QDImageLayout::subtitleViewAttributes() const { return textViewAttributes(subtitle_, subtitleText_); }

// Both sides fill the parent, so the block takes what the picture leaves of the line.
Value QDImageLayout::titleLayoutViewAttributes() const {
    Dictionary attributes;
    attributes.set("_width", Value("fill_parent"));
    attributes.set("_height", Value("fill_parent"));
    return Value(std::move(attributes));
}

const std::shared_ptr<QDViewItem>& QDImageLayout::imageViewItem() const {
    // The item is built once, and its margins and attributes are taken at that moment. Property
    // changes made after that do not reach it until clearForDataReload.
    if (!imageViewItem_) {
        imageViewItem_ = std::make_shared<QDViewItem>();
        imageViewItem_->setViewClass("RemoteImageView");
        imageViewItem_->setMarginVoz(imageMarginVoz_);
        imageViewItem_->setMarginLeft(imageMarginLeft_);
        imageViewItem_->setMarginBottom(imageMarginBottom_);
        imageViewItem_->setMarginRight(imageMarginRight_);
        imageViewItem_->setViewAttributes(imageViewAttributes());
        // The const getter builds the item, hence the const_cast to make this layout its parent.
        imageViewItem_->setParentItem(const_cast<QDImageLayout*>(this));
    }
    return imageViewItem_;
}

// No parent is set here; titleLayout sets it to the title block.
std::shared_ptr<QDViewItem> QDImageLayout::makeTextItem(Value attributes) const {
    auto item = std::make_shared<QDViewItem>();
    item->setViewClass("UILabel");
    item->setViewAttributes(attributes);
    return item;
}

const std::shared_ptr<QDViewItem>& QDImageLayout::titleViewItem() const {
    if (!titleViewItem_) titleViewItem_ = makeTextItem(titleViewAttributes());
    return titleViewItem_;
}

const std::shared_ptr<QDViewItem>& QDImageLayout::subtitleViewItem() const {
    if (!subtitleViewItem_) subtitleViewItem_ = makeTextItem(subtitleViewAttributes());
    return subtitleViewItem_;
}

const std::shared_ptr<QDLinerLayout>& QDImageLayout::titleLayout() const {
    if (!titleLayout_) {
        titleLayout_ = std::make_shared<QDLinerLayout>();
        titleLayout_->setOrientation(Vertical);
        titleLayout_->setGravity(3);
        titleLayout_->setMarginRight(kTitleLayoutMarginRight);
        titleLayout_->setViewAttributes(titleLayoutViewAttributes());
        // The getters build the labels if needed, so the block holds the same cached instances the
        // label getters return.
        titleLayout_->setViewItems({titleViewItem(), subtitleViewItem()});
        titleViewItem()->setParentItem(titleLayout_.get());
        subtitleViewItem()->setParentItem(titleLayout_.get());
        titleLayout_->setParentItem(const_cast<QDImageLayout*>(this));
    }
    return titleLayout_;
}

const std::vector<std::shared_ptr<NSObject>>& QDImageLayout::viewItems() const {
    const auto& items = QDLinerLayout::viewItems();
    // Children set explicitly are kept. Only an empty list is replaced, and doing so builds the
    // picture item and the title block.
    if (items.empty()) const_cast<QDImageLayout*>(this)->setViewItems({imageViewItem(), titleLayout()});
    return QDLinerLayout::viewItems();
}

void QDImageLayout::layoutViewItems() {
    QDLinerLayout::layoutViewItems();
    // Placement runs first. Corners are touched only when the picture item was built and its view
    // is loaded.
    if (auto& image = imageViewItem_; image && image->loadedView()) {
        auto& layer = image->loadedView()->layer();
        const bool rounded = imageCornerRadius_ > 0;
        // A radius of 0 or less resets the radius to 0 and turns masking off, so lowering it from
        // 8 to 0 undoes the earlier rounding on a reused view.
        layer->setCornerRadius(rounded ? imageCornerRadius_ : 0);
        layer->setMasksToBounds(rounded);
    }
}

void QDImageLayout::clearForDataReload() {
    // The caches are dropped before the base's own clearing.
    imageViewItem_ = nullptr;
    titleViewItem_ = nullptr;
    subtitleViewItem_ = nullptr;
    titleLayout_ = nullptr;
    QDLinerLayout::clearForDataReload();
}
