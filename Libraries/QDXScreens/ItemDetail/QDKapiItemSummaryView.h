// A column of labelled rows (QDKapiItemSummaryItem): each row is the title ("title: ")
// on the left and, 5 points after it, the value wrapped within the column or the
// row's own view; rows follow each other 5 points apart. A row whose own view is 0
// high shows only its title. sizeThatFits keeps the width and answers the bottom of
// the last value as the height.
//
//   auto summary = std::make_shared<QDKapiItemSummaryView>(CGRectMake(0, 0, 280, 200), items);
//   summary->sizeToFit();
#pragma once

#include <memory>
#include <vector>

#include "Libraries/QDXScreens/ItemDetail/QDKapiItemSummaryItem.h"
#include "Platform/UIKit/UIView.h"

class QDKapiItemSummaryView : public UIView {
    QD_CLASS(QDKapiItemSummaryView, UIView)
public:
    static constexpr double kTitleWidth = 64;
    static constexpr double kRowHeight = 16;
    static constexpr double kValueGap = 5;
    static constexpr double kRowGap = 5;
    // The right edge of the value labels.
    static constexpr double kValueRight = 262;

    // initWithFrame:summaryItems:
    QDKapiItemSummaryView(const CGRect& frame, std::vector<std::shared_ptr<QDKapiItemSummaryItem>> summaryItems);

    const std::vector<std::shared_ptr<QDKapiItemSummaryItem>>& summaryItems() const { return summaryItems_; }
    const std::vector<std::shared_ptr<UIView>>& titleViews() const { return titleViews_; }
    const std::vector<std::shared_ptr<UIView>>& valueViews() const { return valueViews_; }

    void setUpSummary();
    CGSize sizeThatFits(CGSize size) const override;

private:
    std::vector<std::shared_ptr<QDKapiItemSummaryItem>> summaryItems_;
    std::vector<std::shared_ptr<UIView>> titleViews_, valueViews_;
};
