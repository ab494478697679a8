// A ready-made horizontal line of a picture followed by a title and a subtitle, set by
// plain properties instead of children. Its children, built on first use: the picture
// (a RemoteImageView item of the picture's size plus its margins), then a vertical title
// block (gravity 3, 30 points of right margin, filling the rest of the line) holding the
// title and subtitle labels; both are centred vertically (gravity 3). The picture's
// corners are rounded and clipped only with a radius above 0.
//
// Colours and fonts are the page notation's texts. Each built attribute object ends
// before its first member without a value (no title: no "text"; no imageURL: no "urlPath").
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDPageKit/QDLinerLayout.h"

class QDViewItem;

class QDImageLayout : public QDLinerLayout {
    QD_CLASS(QDImageLayout, QDLinerLayout)
public:
    static constexpr CGFloat kTitleLayoutMarginRight = 30;

    // Horizontal, gravity 3; title "bold_17" black, subtitle "13" grey on two lines.
    QDImageLayout();

    const std::shared_ptr<QDViewItem>& imageViewItem() const;
    const std::shared_ptr<QDViewItem>& titleViewItem() const;
    const std::shared_ptr<QDViewItem>& subtitleViewItem() const;
    const std::shared_ptr<QDLinerLayout>& titleLayout() const;

    float imageWidth() const { return imageWidth_; }
    void setImageWidth(float width) { imageWidth_ = width; }
    float imageHeight() const { return imageHeight_; }
    void setImageHeight(float height) { imageHeight_ = height; }
    float imageCornerRadius() const { return imageCornerRadius_; }
    void setImageCornerRadius(float radius) { imageCornerRadius_ = radius; }
    float imageMarginVoz() const { return imageMarginVoz_; }
    void setImageMarginVoz(float margin) { imageMarginVoz_ = margin; }
    float imageMarginLeft() const { return imageMarginLeft_; }
    void setImageMarginLeft(float margin) { imageMarginLeft_ = margin; }
    float imageMarginBottom() const { return imageMarginBottom_; }
    void setImageMarginBottom(float margin) { imageMarginBottom_ = margin; }
    float imageMarginRight() const { return imageMarginRight_; }
    void setImageMarginRight(float margin) { imageMarginRight_ = margin; }

    // The look of a label: colour and font texts, smallest font size, lines, alignment.
    struct TextLook {
        std::optional<std::string> backgroundColor, font, color, highlightedColor;
        float miniumFontSize = 0;
        float numberOfLines = 1;
        int alignment = 0;
    };
    const std::optional<std::string>& titleBackgroundColor() const { return title_.backgroundColor; }
    void setTitleBackgroundColor(std::optional<std::string> value) { title_.backgroundColor = std::move(value); }
    const std::optional<std::string>& titleFont() const { return title_.font; }
    void setTitleFont(std::optional<std::string> value) { title_.font = std::move(value); }
    const std::optional<std::string>& titleColor() const { return title_.color; }
    void setTitleColor(std::optional<std::string> value) { title_.color = std::move(value); }
    const std::optional<std::string>& titleHighlightedColor() const { return title_.highlightedColor; }
    void setTitleHighlightedColor(std::optional<std::string> value) { title_.highlightedColor = std::move(value); }
    float titleMiniumFontSize() const { return title_.miniumFontSize; }
    void setTitleMiniumFontSize(float value) { title_.miniumFontSize = value; }
    float titleNumberOfLines() const { return title_.numberOfLines; }
    void setTitleNumberOfLines(float value) { title_.numberOfLines = value; }
    int titleAlignment() const { return title_.alignment; }
    void setTitleAlignment(int value) { title_.alignment = value; }
    const std::optional<std::string>& subtitleBackgroundColor() const { return subtitle_.backgroundColor; }
    void setSubtitleBackgroundColor(std::optional<std::string> value) { subtitle_.backgroundColor = std::move(value); }
    const std::optional<std::string>& subtitleFont() const { return subtitle_.font; }
    void setSubtitleFont(std::optional<std::string> value) { subtitle_.font = std::move(value); }
    const std::optional<std::string>& subtitleColor() const { return subtitle_.color; }
    void setSubtitleColor(std::optional<std::string> value) { subtitle_.color = std::move(value); }
    const std::optional<std::string>& subtitleHighlightedColor() const { return subtitle_.highlightedColor; }
    void setSubtitleHighlightedColor(std::optional<std::string> value) { subtitle_.highlightedColor = std::move(value); }
    float subtitleMiniumFontSize() const { return subtitle_.miniumFontSize; }
    void setSubtitleMiniumFontSize(float value) { subtitle_.miniumFontSize = value; }
    float subtitleNumberOfLines() const { return subtitle_.numberOfLines; }
    void setSubtitleNumberOfLines(float value) { subtitle_.numberOfLines = value; }
    int subtitleAlignment() const { return subtitle_.alignment; }
    void setSubtitleAlignment(int value) { subtitle_.alignment = value; }

    const std::optional<std::string>& imageURL() const { return imageURL_; }
    void setImageURL(std::optional<std::string> url) { imageURL_ = std::move(url); }
    const std::optional<std::string>& title() const { return titleText_; }
    void setTitle(std::optional<std::string> text) { titleText_ = std::move(text); }
    const std::optional<std::string>& subtitle() const { return subtitleText_; }
    void setSubtitle(std::optional<std::string> text) { subtitleText_ = std::move(text); }

    // The attributes of the built items.
    Value imageViewAttributes() const;
    Value titleViewAttributes() const;
    Value subtitleViewAttributes() const;
    Value titleLayoutViewAttributes() const;

    // The picture item followed by the title block, unless children were set.
    const std::vector<std::shared_ptr<NSObject>>& viewItems() const override;
    // The line's placement, then the picture's corners.
    void layoutViewItems() override;
    // Drops the built items, then what every layout drops.
    void clearForDataReload() override;

private:
    static Value textViewAttributes(const TextLook& look, const std::optional<std::string>& text);
    std::shared_ptr<QDViewItem> makeTextItem(Value attributes) const;

    float imageWidth_ = 0, imageHeight_ = 0, imageCornerRadius_ = 0;
    float imageMarginVoz_ = 0, imageMarginLeft_ = 0, imageMarginBottom_ = 0, imageMarginRight_ = 0;
    TextLook title_, subtitle_;
    std::optional<std::string> imageURL_, titleText_, subtitleText_;

    mutable std::shared_ptr<QDViewItem> imageViewItem_, titleViewItem_, subtitleViewItem_;
    mutable std::shared_ptr<QDLinerLayout> titleLayout_;
};
