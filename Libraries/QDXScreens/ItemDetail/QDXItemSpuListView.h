// The item's descriptive properties ("name:value" texts) drawn as a grid of columns:
// a text spans as many columns as its one-line width needs (at most the whole width,
// where it wraps); a text that does not fit the rest of a row waits, in order, and
// opens one of the following rows, so shorter later texts may fill the row first. A
// row is as high as the text placed last in it plus lineGap.
//
//   auto grid = std::make_shared<QDXItemSpuListView>(CGRectMake(0, 0, 640, 40));
//   grid->setSpuList({"品牌:某", "颜色:红"});
//   grid->setFrame(CGRectMake(0, 18, 640, grid->contentHeight()));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIColor;
class UIFont;

class QDXItemSpuListView : public UIView {
    QD_CLASS(QDXItemSpuListView, UIView)
public:
    static constexpr unsigned kDefaultColumnsCount = 3;
    static constexpr double kDefaultColumnGap = 10;
    static constexpr double kDefaultFontSize = 14;
    // The height each text may wrap into.
    static constexpr double kTextBoxHeight = 10000;

    QDXItemSpuListView() : QDXItemSpuListView(CGRectZero) {}
    explicit QDXItemSpuListView(const CGRect& frame);

    const std::vector<std::string>& spuList() const { return spuList_; }
    // Another list is kept and redrawn.
    void setSpuList(std::vector<std::string> spuList);
    unsigned columnsCount() const { return columnsCount_; }
    void setColumnsCount(unsigned count) { columnsCount_ = count; }
    double columnGap() const { return columnGap_; }
    void setColumnGap(double gap) { columnGap_ = gap; }
    double lineGap() const { return lineGap_; }
    void setLineGap(double gap) { lineGap_ = gap; }
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font) { font_ = std::move(font); }
    const std::shared_ptr<UIColor>& textColor() const { return textColor_; }
    void setTextColor(std::shared_ptr<UIColor> color) { textColor_ = std::move(color); }

    // What the last pass placed, in placing order: each text with its box (the columns
    // it spans, from its row's top).
    struct PlacedText {
        std::string text;
        CGRect box;
    };
    const std::vector<PlacedText>& placedTexts() const { return placedTexts_; }

    // Lays the texts out again (without drawing) and answers their height.
    double contentHeight();
    // Lays the texts out, drawing them when asked; answers (width, content height).
    CGSize drawContent(bool draw);

    void layoutSubviews() override;
    void drawRect(const CGRect& rect) override;

private:
    std::vector<std::string> spuList_;
    unsigned columnsCount_ = kDefaultColumnsCount;
    double columnGap_ = kDefaultColumnGap;
    double lineGap_ = 0;
    std::shared_ptr<UIFont> font_;
    std::shared_ptr<UIColor> textColor_;
    double contentHeight_ = 0;
    std::vector<PlacedText> placedTexts_;
};
