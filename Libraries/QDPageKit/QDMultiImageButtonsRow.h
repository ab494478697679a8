// A table row that lays out a grid of image buttons, each with a title and a subtitle
// under its picture, that a page document names by class instead of writing out the
// layouts. imageURLs sets the number of buttons; titles, subtitles and urls are parallel
// lists (entry i belongs to picture i), and a shorter list leaves the later buttons
// without that part.
//
// The row's layout is a vertical linear layout of grid lines of rowItemCount buttons
// (at least one line, an empty one without pictures); every line but the first has
// rowSpacing above it. Each button is a vertical linear layout of the picture
// (QDImageButtonItem, linked to its url), the title and the subtitle label, itemMargin
// before it. The layouts are built on first use; later changes of the properties do not
// rebuild them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDPageKit/QDTableRow.h"

class QDLinerLayout;

class QDMultiImageButtonsRow : public QDTableRow {
    QD_CLASS(QDMultiImageButtonsRow, QDTableRow)
public:
    // rowWidth is the screen width of the current device and orientation.
    QDMultiImageButtonsRow();

    // A stored width of 0 reads the screen width again.
    float rowWidth() const;
    void setRowWidth(float width) { rowWidth_ = width; }
    unsigned rowItemCount() const { return rowItemCount_; }
    void setRowItemCount(unsigned count) { rowItemCount_ = count; }
    float marginVoz() const { return marginVoz_; }
    void setMarginVoz(float value) { marginVoz_ = value; }
    float marginBottom() const { return marginBottom_; }
    void setMarginBottom(float value) { marginBottom_ = value; }
    float marginLeft() const { return marginLeft_; }
    void setMarginLeft(float value) { marginLeft_ = value; }
    float marginRight() const { return marginRight_; }
    void setMarginRight(float value) { marginRight_ = value; }
    float rowSpacing() const { return rowSpacing_; }
    void setRowSpacing(float value) { rowSpacing_ = value; }
    const std::vector<std::string>& imageURLs() const { return imageURLs_; }
    void setImageURLs(std::vector<std::string> value) { imageURLs_ = std::move(value); }
    float imageWidth() const { return imageWidth_; }
    void setImageWidth(float value) { imageWidth_ = value; }
    float imageHeight() const { return imageHeight_; }
    void setImageHeight(float value) { imageHeight_ = value; }
    float imageRadius() const { return imageRadius_; }
    void setImageRadius(float value) { imageRadius_ = value; }
    float itemSpacing1() const { return itemSpacing1_; }
    void setItemSpacing1(float value) { itemSpacing1_ = value; }
    const std::vector<std::string>& titles() const { return titles_; }
    void setTitles(std::vector<std::string> value) { titles_ = std::move(value); }
    float titleHeight() const { return titleHeight_; }
    void setTitleHeight(float value) { titleHeight_ = value; }
    const std::optional<std::string>& titleBackgroundColor() const { return titleBackgroundColor_; }
    void setTitleBackgroundColor(std::optional<std::string> value) { titleBackgroundColor_ = std::move(value); }
    const std::optional<std::string>& titleFont() const { return titleFont_; }
    void setTitleFont(std::optional<std::string> value) { titleFont_ = std::move(value); }
    const std::optional<std::string>& titleTextColor() const { return titleTextColor_; }
    void setTitleTextColor(std::optional<std::string> value) { titleTextColor_ = std::move(value); }
    int titleTextAlignment() const { return titleTextAlignment_; }
    void setTitleTextAlignment(int value) { titleTextAlignment_ = value; }
    unsigned titleNumberOfLines() const { return titleNumberOfLines_; }
    void setTitleNumberOfLines(unsigned value) { titleNumberOfLines_ = value; }
    int titleLineBreakMode() const { return titleLineBreakMode_; }
    void setTitleLineBreakMode(int value) { titleLineBreakMode_ = value; }
    float itemSpacing2() const { return itemSpacing2_; }
    void setItemSpacing2(float value) { itemSpacing2_ = value; }
    const std::vector<std::string>& subtitles() const { return subtitles_; }
    void setSubtitles(std::vector<std::string> value) { subtitles_ = std::move(value); }
    float subtitleHeight() const { return subtitleHeight_; }
    void setSubtitleHeight(float value) { subtitleHeight_ = value; }
    const std::optional<std::string>& subtitleBackgroundColor() const { return subtitleBackgroundColor_; }
    void setSubtitleBackgroundColor(std::optional<std::string> value) { subtitleBackgroundColor_ = std::move(value); }
    const std::optional<std::string>& subtitleFont() const { return subtitleFont_; }
    void setSubtitleFont(std::optional<std::string> value) { subtitleFont_ = std::move(value); }
    const std::optional<std::string>& subtitleTextColor() const { return subtitleTextColor_; }
    void setSubtitleTextColor(std::optional<std::string> value) { subtitleTextColor_ = std::move(value); }
    int subtitleTextAlignment() const { return subtitleTextAlignment_; }
    void setSubtitleTextAlignment(int value) { subtitleTextAlignment_ = value; }
    unsigned subtitleNumberOfLines() const { return subtitleNumberOfLines_; }
    void setSubtitleNumberOfLines(unsigned value) { subtitleNumberOfLines_ = value; }
    int subtitleLineBreakMode() const { return subtitleLineBreakMode_; }
    void setSubtitleLineBreakMode(int value) { subtitleLineBreakMode_ = value; }
    const std::vector<std::string>& urls() const { return urls_; }
    void setUrls(std::vector<std::string> value) { urls_ = std::move(value); }

    // Space before each button: what the pictures leave of rowWidth, shared by the
    // rowItemCount + 1 gaps (floored), 0 when nothing is left.
    float itemMargin() const;
    // One layout per grid line, built once.
    const std::vector<std::shared_ptr<QDLinerLayout>>& rowLayouts() const;
    const std::shared_ptr<QDLayout>& layout() const override;

    // The horizontal layout of one grid line (the lists are that line's slices).
    std::shared_ptr<QDLinerLayout> rowLayoutWithImageURLsTitlesSubtitlesUrls(const std::vector<std::string>& imageURLs,
                                                                            const std::vector<std::string>& titles,
                                                                            const std::vector<std::string>& subtitles,
                                                                            const std::vector<std::string>& urls) const;
    // The vertical layout of one button: picture, title, subtitle.
    std::shared_ptr<QDLinerLayout> imageButtonLayoutWithImageURLTitleSubtitleUrl(
        const std::optional<std::string>& imageURL, const std::optional<std::string>& title,
        const std::optional<std::string>& subtitle, const std::optional<std::string>& url) const;

private:
    float rowWidth_ = 0;
    unsigned rowItemCount_ = 3;
    float marginVoz_ = 10;
    float marginBottom_ = 10;
    float marginLeft_ = 0;
    float marginRight_ = 0;
    float rowSpacing_ = 10;
    std::vector<std::string> imageURLs_;
    float imageWidth_ = 0;
    float imageHeight_ = 0;
    float imageRadius_ = 0;
    float itemSpacing1_ = 6;
    std::vector<std::string> titles_;
    float titleHeight_ = 0;
    std::optional<std::string> titleBackgroundColor_;
    std::optional<std::string> titleFont_;
    std::optional<std::string> titleTextColor_;
    int titleTextAlignment_ = 1;
    unsigned titleNumberOfLines_ = 2;
    int titleLineBreakMode_ = 4;
    float itemSpacing2_ = 0;
    std::vector<std::string> subtitles_;
    float subtitleHeight_ = 0;
    std::optional<std::string> subtitleBackgroundColor_;
    std::optional<std::string> subtitleFont_;
    std::optional<std::string> subtitleTextColor_;
    int subtitleTextAlignment_ = 1;
    unsigned subtitleNumberOfLines_ = 1;
    int subtitleLineBreakMode_ = 4;
    std::vector<std::string> urls_;
    mutable std::vector<std::shared_ptr<QDLinerLayout>> rowLayouts_;
    mutable bool rowLayoutsBuilt_ = false;
    mutable std::shared_ptr<QDLayout> builtLayout_;
};
