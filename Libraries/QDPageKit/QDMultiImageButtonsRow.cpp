/*
 * Builds the layout tree of a grid of image buttons from the row's flat lists, the first time it
 * is asked for. layout() makes the outer vertical layout and fills it from rowLayouts().
 * rowLayouts() cuts the lists into slices of rowItemCount entries and turns each slice into a
 * horizontal line. Each line's buttons are built by imageButtonLayoutWithImageURLTitleSubtitleUrl,
 * which stacks a QDImageButtonItem over two labels made by multiImageLabel. Both caches are
 * mutable members filled inside const getters, so the properties must be set before the first call
 * to either getter.
 */
#include "Libraries/QDPageKit/QDMultiImageButtonsRow.h"

#include <cmath>

#include "Libraries/QDPageKit/QDImageButtonItem.h"
#include "Libraries/QDPageKit/QDLabelItem.h"
#include "Libraries/QDPageKit/QDLinerLayout.h"
#include "Libraries/QDPageKit/QDScreenSize.h"

// Exposes each setting under its own name so a page document can set it; itemMargin is derived
// from rowWidth, imageWidth and rowItemCount, so it can only be read.
QD_REGISTER_CLASS(QDMultiImageButtonsRow, b) {
    using T = QDMultiImageButtonsRow;
    b.property("rowWidth", &T::rowWidth, &T::setRowWidth);
    b.property("rowItemCount", &T::rowItemCount, &T::setRowItemCount);
    b.property("marginVoz", &T::marginVoz, &T::setMarginVoz);
    b.property("marginBottom", &T::marginBottom, &T::setMarginBottom);
    b.property("marginLeft", &T::marginLeft, &T::setMarginLeft);
    b.property("marginRight", &T::marginRight, &T::setMarginRight);
    b.property("rowSpacing", &T::rowSpacing, &T::setRowSpacing);
    b.property("imageURLs", &T::imageURLs, &T::setImageURLs);
    b.property("imageWidth", &T::imageWidth, &T::setImageWidth);
    b.property("imageHeight", &T::imageHeight, &T::setImageHeight);
    b.property("imageRadius", &T::imageRadius, &T::setImageRadius);
    b.property("itemSpacing1", &T::itemSpacing1, &T::setItemSpacing1);
    b.property("titles", &T::titles, &T::setTitles);
    b.property("titleHeight", &T::titleHeight, &T::setTitleHeight);
    b.property("titleBackgroundColor", &T::titleBackgroundColor, &T::setTitleBackgroundColor);
    b.property("titleFont", &T::titleFont, &T::setTitleFont);
    b.property("titleTextColor", &T::titleTextColor, &T::setTitleTextColor);
    b.property("titleTextAlignment", &T::titleTextAlignment, &T::setTitleTextAlignment);
    b.property("titleNumberOfLines", &T::titleNumberOfLines, &T::setTitleNumberOfLines);
    b.property("titleLineBreakMode", &T::titleLineBreakMode, &T::setTitleLineBreakMode);
    b.property("itemSpacing2", &T::itemSpacing2, &T::setItemSpacing2);
    b.property("subtitles", &T::subtitles, &T::setSubtitles);
    b.property("subtitleHeight", &T::subtitleHeight, &T::setSubtitleHeight);
    b.property("subtitleBackgroundColor", &T::subtitleBackgroundColor, &T::setSubtitleBackgroundColor);
    b.property("subtitleFont", &T::subtitleFont, &T::setSubtitleFont);
    b.property("subtitleTextColor", &T::subtitleTextColor, &T::setSubtitleTextColor);
    b.property("subtitleTextAlignment", &T::subtitleTextAlignment, &T::setSubtitleTextAlignment);
    b.property("subtitleNumberOfLines", &T::subtitleNumberOfLines, &T::setSubtitleNumberOfLines);
    b.property("subtitleLineBreakMode", &T::subtitleLineBreakMode, &T::setSubtitleLineBreakMode);
    b.property("urls", &T::urls, &T::setUrls);
    b.readonlyProperty("itemMargin", &T::itemMargin);
}

namespace {

// Entry i of a parallel list, none when the list is shorter.
std::optional<std::string> multiImageEntry(const std::vector<std::string>& list, size_t i) {
    return i < list.size() ? std::optional<std::string>(list[i]) : std::nullopt;
}

// The slice of a list for one grid line: count entries from start, fewer at the list's end,
// none when the list ends before start.
std::vector<std::string> multiImageSlice(const std::vector<std::string>& list, size_t start, size_t count) {
    if (start >= list.size()) return {};
    const size_t end = std::min(list.size(), start + count);
    return {list.begin() + std::ptrdiff_t(start), list.begin() + std::ptrdiff_t(end)};
}

// Bundles the look of one label so that the title and the subtitle share multiImageLabel; the
// colour and font fields are references into the row's own members, so a look may only live for
// the call it is built for.
struct MultiImageTextLook {
    float height, spacing;
    const std::optional<std::string>& backgroundColor;
    const std::optional<std::string>& font;
    const std::optional<std::string>& textColor;
    int alignment;
    unsigned numberOfLines;
    int lineBreakMode;
};

std::shared_ptr<QDLabelItem> multiImageLabel(const MultiImageTextLook& look, const std::optional<std::string>& text) {
    auto label = std::make_shared<QDLabelItem>();
    label->setTextWidth(Value("fill_parent"));
    // The declared height adds the spacing to the text height: titleHeight 20 with itemSpacing1 6
    // gives 26. A height of 0 or less leaves the label's height unset.
    if (look.height > 0) label->setTextHeight(Value(double(look.height + look.spacing)));
    if (look.backgroundColor) label->setTextBackgroundColor(look.backgroundColor);
    if (look.font) label->setTextFont(look.font);
    if (look.textColor) label->setTextColor(look.textColor);
    label->setTextAlignment(look.alignment);
    label->setTextNumberOfLines(float(look.numberOfLines));
    label->setTextLineBreakMode(look.lineBreakMode);
    label->setText(text);
    return label;
}

}  // namespace

// Stores the screen width at construction; rowWidth() reads the screen again only when the stored
// width is later set to 0.
QDMultiImageButtonsRow::QDMultiImageButtonsRow() : rowWidth_(QDScreenWidth()) {}

float QDMultiImageButtonsRow::rowWidth() const { return rowWidth_ == 0 ? QDScreenWidth() : rowWidth_; }

// Example: rowWidth 375, imageWidth 100 and 3 per line leave 75, split over 4 gaps as 18.75 and
// floored to 18. Pictures as wide as the row or wider give 0, and rowItemCount 0 makes the whole
// width one gap.
float QDMultiImageButtonsRow::itemMargin() const {
    const float left = rowWidth() - imageWidth_ * float(rowItemCount_);
    return left > 0 ? std::floor(left / float(rowItemCount_ + 1)) : 0;
}

const std::vector<std::shared_ptr<QDLinerLayout>>& QDMultiImageButtonsRow::rowLayouts() const {
    // The flag, not the vector, marks the cache, and it is set before building.
    if (rowLayoutsBuilt_) return rowLayouts_;
    rowLayoutsBuilt_ = true;
    // A line holds at least one button, so that the count of lines is finite.
    const size_t perLine = std::max(1u, rowItemCount_);
    // Ceiling division over the picture list, at least 1: 7 pictures at 3 per line give (7 + 2) /
    // 3 = 3 lines holding 3, 3 and 1. No pictures still give one line with no buttons.
    const size_t lines = std::max<size_t>(1, (imageURLs_.size() + perLine - 1) / perLine);
    for (size_t i = 0; i < lines; ++i) {
        // Every list is sliced from the same start, so title, subtitle and url i stay with picture
        // i; entries past the end of imageURLs are dropped.
        const size_t start = perLine * i;
        auto line = rowLayoutWithImageURLsTitlesSubtitlesUrls(
            multiImageSlice(imageURLs_, start, perLine), multiImageSlice(titles_, start, perLine),
            multiImageSlice(subtitles_, start, perLine), multiImageSlice(urls_, start, perLine));
        // The first line gets no vertical margin, so only the outer layout's marginVoz sits above
        // the grid.
        if (i > 0) line->setMarginVoz(rowSpacing_);
        rowLayouts_.push_back(std::move(line));
    }
    return rowLayouts_;
}

const std::shared_ptr<QDLayout>& QDMultiImageButtonsRow::layout() const {
    // A layout the row was given directly wins over the built one.
    if (auto& stored = QDTableRow::layout()) return stored;
    if (builtLayout_) return builtLayout_;
    auto layout = std::make_shared<QDLinerLayout>();
    layout->setOrientation(QDLinerLayout::Vertical);
    layout->setMarginVoz(marginVoz_);
    layout->setMarginLeft(marginLeft_);
    layout->setMarginBottom(marginBottom_);
    layout->setMarginRight(marginRight_);
    Dictionary attributes;
    attributes.set("_width", double(rowWidth()));
    layout->setViewAttributes(Value(std::move(attributes)));
    // setViewItems takes NSObject pointers, so the cached lines are copied into a vector of the
    // base type; the outer layout and rowLayouts() then share the same line objects.
    std::vector<std::shared_ptr<NSObject>> lines(rowLayouts().begin(), rowLayouts().end());
    layout->setViewItems(std::move(lines));
    builtLayout_ = std::move(layout);
    return builtLayout_;
}

std::shared_ptr<QDLinerLayout> QDMultiImageButtonsRow::rowLayoutWithImageURLsTitlesSubtitlesUrls(
    const std::vector<std::string>& imageURLs, const std::vector<std::string>& titles,
    const std::vector<std::string>& subtitles, const std::vector<std::string>& urls) const {
    std::vector<std::shared_ptr<NSObject>> buttons;
    // One button per picture in the slice; multiImageEntry gives none where the title, subtitle or
    // url slice is shorter.
    for (size_t i = 0; i < imageURLs.size(); ++i)
        buttons.push_back(imageButtonLayoutWithImageURLTitleSubtitleUrl(imageURLs[i], multiImageEntry(titles, i),
                                                                        multiImageEntry(subtitles, i),
                                                                        multiImageEntry(urls, i)));
    auto line = std::make_shared<QDLinerLayout>();
    line->setOrientation(QDLinerLayout::Horizontal);
    line->setViewItems(std::move(buttons));
    return line;
}

std::shared_ptr<QDLinerLayout> QDMultiImageButtonsRow::imageButtonLayoutWithImageURLTitleSubtitleUrl(
    const std::optional<std::string>& imageURL, const std::optional<std::string>& title,
    const std::optional<std::string>& subtitle, const std::optional<std::string>& url) const {
    auto picture = std::make_shared<QDImageButtonItem>();
    picture->setImageURL(imageURL);
    picture->setImageWidth(imageWidth_);
    picture->setImageHeight(imageHeight_);
    picture->setImageRadius(imageRadius_);
    picture->setUrl(url);

    auto titleItem = multiImageLabel({titleHeight_, itemSpacing1_, titleBackgroundColor_, titleFont_, titleTextColor_,
                                      titleTextAlignment_, titleNumberOfLines_, titleLineBreakMode_},
                                     title);
    // The spacing also becomes a top margin: for the title only when it is positive, for the
    // subtitle when it is non-zero.
    if (itemSpacing1_ > 0) titleItem->setMarginVoz(itemSpacing1_);
    auto subtitleItem =
        multiImageLabel({subtitleHeight_, itemSpacing2_, subtitleBackgroundColor_, subtitleFont_, subtitleTextColor_,
                         subtitleTextAlignment_, subtitleNumberOfLines_, subtitleLineBreakMode_},
                        subtitle);
    if (itemSpacing2_ != 0) subtitleItem->setMarginVoz(itemSpacing2_);

    auto button = std::make_shared<QDLinerLayout>();
    button->setOrientation(QDLinerLayout::Vertical);
    // With itemMargin 18 and imageWidth 100, the button starts 18 in and declares a width of 118.
    button->setMarginLeft(itemMargin());
    Dictionary attributes;
    attributes.set("_width", double(itemMargin() + imageWidth_));
    button->setViewAttributes(Value(std::move(attributes)));
    button->setViewItems({picture, titleItem, subtitleItem});
    return button;
}
