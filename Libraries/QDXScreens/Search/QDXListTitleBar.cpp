/*
 * Builds the result lists' title bar and its sort buttons through static helpers, keeping no state
 * beyond the struct it returns. barWithWidthTitle creates the bar view with its title and count
 * labels. Once the labels have text and the sort bar's x is known, layOutLabels fits them and
 * narrows the title so it stops short of the sort bar. Sort buttons are made from dictionaries
 * that sortButtonEntry builds and sortButtonWithInfo reads back under the same keys.
 */
#include "QDXListTitleBar.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"

// Only the title gets its text here; the count label is left empty.
QDXListTitleBar QDXListTitleBar::barWithWidthTitle(double width, const std::string& title) {
    QDXListTitleBar bar;
    bar.view = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeight));
    bar.view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    bar.view->setBackgroundColor(QDXStyleSheet::globalColor("backgroundColor"));

    bar.titleLabel = std::make_shared<UILabel>(kTitleLabelFrame);
    bar.titleLabel->setFont(QDFont::fzltFontOfSize(kTitleFontSize));
    bar.titleLabel->setBackgroundColor(UIColor::clearColor());
    bar.titleLabel->setText(title);
    bar.view->addSubview(bar.titleLabel);

    bar.countLabel = std::make_shared<UILabel>(kCountLabelFrame);
    bar.countLabel->setBackgroundColor(UIColor::clearColor());
    bar.countLabel->setFont(QDXStyleSheet::globalFont("smallFont"));
    bar.view->addSubview(bar.countLabel);
    return bar;
}

// Example: title at x 20 and fitted 200 wide, count 60 wide, sortBarX 250. The limit is 220 and 20
// + 200 + 60 exceeds it, so the title shrinks to 220 - 20 - 60 = 140. The count then moves to x 20
// + 140 + 10 = 170 and keeps its own y and size.
void QDXListTitleBar::layOutLabels(UILabel& titleLabel, UILabel& countLabel, double sortBarX) {
    titleLabel.sizeToFit();
    countLabel.sizeToFit();
    CGRect title = titleLabel.frame();
    const CGRect count = countLabel.frame();
    const double limit = sortBarX - kTitleToSortBarGap;
    if (title.origin.x + title.size.width + count.size.width > limit) {
        title.size.width = limit - title.origin.x - count.size.width;
        titleLabel.setFrame(title);
    }
    countLabel.setFrame(CGRectMake(title.origin.x + title.size.width + kCountGap, count.origin.y, count.size.width,
                                   count.size.height));
}

std::shared_ptr<UIButton> QDXListTitleBar::sortButtonWithInfo(const Value& info, int index) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kSortSegmentSize.width, kSortSegmentSize.height));
    button->titleLabel()->setFont(QDXStyleSheet::globalFont("smallFont"));
    button->setTitleColorForState(UIColor::colorWithWhiteAlpha(kSortTitleWhite, 1), UIControlStateNormal);
    button->setImageForState(URLImageResponse::cachedImageForURL(info["buttonImage"].stringValue()), UIControlStateNormal);
    button->setTitleForState(info["title"].stringValue(), UIControlStateNormal);
    button->setBackgroundImageForState(URLImageResponse::cachedImageForURL(info["backgroundImage"].stringValue()),
                                       UIControlStateNormal);
    // One picture serves both the highlighted and the selected state, and highlight dimming is
    // off, so a pressed button looks like the chosen one.
    auto selected = URLImageResponse::cachedImageForURL(info["selectedBackgroundImage"].stringValue());
    button->setBackgroundImageForState(selected, UIControlStateHighlighted);
    button->setBackgroundImageForState(selected, UIControlStateSelected);
    button->setAdjustsImageWhenHighlighted(false);
    // The arrow after the title, never over its last character.
    UIButtonQDAdditions::placeImageAfterTitle(*button, kSortArrowSpace);
    // Only button 0 starts selected; every other index starts in the normal state.
    if (index == 0) button->setSelected(true);
    return button;
}

Value QDXListTitleBar::sortButtonEntry(const char* title, const char* part, const char* buttonImage) {
    return Value::dictionary({{"title", Value(title)},
                              {"backgroundImage", Value(std::string("bundle://sort_segment_") + part + "_background.png")},
                              {"selectedBackgroundImage", Value(std::string("bundle://sort_segment_") + part + "_selected.png")},
                              {"buttonImage", Value(buttonImage)}});
}
