/*
 * Draws the section headers of the hot words and history list and handles the history clear
 * button. Each header is rebuilt on request from the cached picture, a one-point line and the
 * section title read from the data source. Only the history header also gets a transparent cancel
 * button and the single clear button kept in clearButton_. A confirmed clear empties the stored
 * history, rebuilds the sections, resizes the screen and reloads the table, in that order.
 */
#include "QDXHotSearchAndHistoryDelegate.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "QDClearButton.h"
#include "QDSearchHistory.h"
#include "QDXHotSearchAndHistoryDataSource.h"
#include "QDXHotSearchAndHistoryViewController.h"

QD_REGISTER_CLASS(QDXHotSearchAndHistoryDelegate, b) {
    b.selector("clearHistoryButtonClicked:", &QDXHotSearchAndHistoryDelegate::clearHistoryButtonClicked);
    b.selector("cancelButtonClicked:", &QDXHotSearchAndHistoryDelegate::cancelButtonClicked);
}

namespace {

// The same margin is left on both sides of the line and the title.
constexpr double kHistoryHeaderMargin = 10;
// Grey level 26 out of 255, given in the 0–1 range.
constexpr double kHistoryHeaderLineWhite = 26.0 / 255;

}  // namespace

QDXHotSearchAndHistoryDelegate::QDXHotSearchAndHistoryDelegate(QDXHotSearchAndHistoryViewController* controller)
    : TableViewVarHeightDelegate(controller) {}

QDXHotSearchAndHistoryViewController* QDXHotSearchAndHistoryDelegate::listController() const {
    // Null when the owning controller is not this screen; clearHistoryButtonClicked then stops
    // after clearing the history.
    return dynamic_cast<QDXHotSearchAndHistoryViewController*>(controller());
}

double QDXHotSearchAndHistoryDelegate::tableViewHeightForHeaderInSection(UITableView*, int64_t) { return kHeaderHeight; }

std::shared_ptr<UIView> QDXHotSearchAndHistoryDelegate::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                                       int64_t section) {
    // A null table gives a zero-width header.
    const double width = tableView ? tableView->bounds().size.width : 0;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(UIColor::clearColor());
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);

    // The picture comes from the image cache and stretches with the header.
    auto picture = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kHeaderImageURL));
    picture->setFrame(header->bounds());
    picture->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    header->addSubview(picture);

    // Example: a 320-wide table gives an inner width of 300.
    const double innerWidth = width - 2 * kHistoryHeaderMargin;
    // The line takes the header's last point: y 29 in a 30-high header.
    auto line = std::make_shared<UIView>(CGRectMake(kHistoryHeaderMargin, kHeaderHeight - 1, innerWidth, 1));
    line->setBackgroundColor(UIColor::colorWithWhiteAlpha(kHistoryHeaderLineWhite, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    header->addSubview(line);

    auto label = std::make_shared<UILabel>(CGRectMake(kHistoryHeaderMargin, 0, innerWidth, kHeaderHeight));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(UIColor::whiteColor());
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // With no data source or no title, the label is left empty.
    const auto title = dataSource() ? dataSource()->tableViewTitleForHeaderInSection(tableView, section) : std::nullopt;
    label->setText(title.value_or(""));
    header->addSubview(label);

    // Only the section whose title equals the history title gets the buttons.
    if (title == QDXHotSearchAndHistoryDataSource::kHistorySectionTitle) {
        // Built once from the first history header's width; the flexible left margin keeps it at
        // the right edge. Width 320 puts it at x 320 - 60 - 10 = 250.
        if (!clearButton_) {
            clearButton_ = std::make_shared<QDClearButton>(
                CGRectMake(width - kClearButtonSize.width - kClearButtonRightMargin, 0, kClearButtonSize.width,
                           kClearButtonSize.height),
                this, "clearHistoryButtonClicked:");
            clearButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
            clearButton_->setBackgroundColor(UIColor::clearColor());
        }
        // The cancel button is width minus 60 wide (260 of 320), so it overlaps the clear button
        // at 250–310.
        auto cancel = std::make_shared<UIButton>(CGRectMake(0, 0, width - kClearButtonSize.width, kHeaderHeight));
        cancel->setBackgroundColor(UIColor::clearColor());
        cancel->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        cancel->addTargetActionForControlEvents(this, "cancelButtonClicked:", UIControlEventTouchUpInside);
        header->addSubview(cancel);
        // Above the transparent button, so that all of the clear button takes its taps.
        header->addSubview(clearButton_);
    }
    return header;
}

void QDXHotSearchAndHistoryDelegate::clearHistoryButtonClicked(const std::shared_ptr<NSObject>&) {
    // The history is cleared first, so reArrangeData finds it empty and drops the history section.
    QDSearchHistory::clearHistory();
    auto* list = listController();
    if (!list) return;
    list->hotSearchAndHistoryDataSource()->reArrangeData();
    // The height is adjusted before the reload, from the rebuilt sections.
    list->adjustViewHeight();
    list->tableView()->reloadData();
}

void QDXHotSearchAndHistoryDelegate::cancelButtonClicked(const std::shared_ptr<NSObject>&) {
    // Does nothing until a history header has built the button.
    if (clearButton_) clearButton_->setStatus(QDClearButton::kClearStatus);
}
