/*
 * A panel made by initWithSearchRequest owns a filter data source built from the request.
 * viewDidLoad adds the finish button to the title bar. viewWillAppear sets the data source again
 * and refreshes its rows from the request. finishButtonClicked reads the rows and reports them. A
 * panel made with the default constructor has no data source: it neither shows these rows nor
 * reports.
 */
#include "QDXItemSearchFilterViewController.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UITableView.h"
#include "QDRightSwitchItem.h"
#include "QDTwoInputItem.h"

QD_REGISTER_CLASS(QDXItemSearchFilterViewController, b) {
    b.selector("finishButtonClicked:", &QDXItemSearchFilterViewController::finishButtonClicked);
}

std::shared_ptr<QDXItemSearchFilterViewController> QDXItemSearchFilterViewController::initWithSearchRequest(
    const std::shared_ptr<KAPISearchRequest>& request) {
    auto panel = std::make_shared<QDXItemSearchFilterViewController>();
    // The data source builds and fills its five rows here.
    panel->filterDataSource_ = QDXItemSearchFilterDataSource::initWithSerachRequest(request);
    return panel;
}

void QDXItemSearchFilterViewController::viewDidLoad() {
    QDXFilterViewController::viewDidLoad();
    setTitle(kPanelTitle);
    auto bar = titleView();
    finishButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    // The x position is measured from the bar's right edge. On a 320-point bar, 320 − 90 = 230, so
    // the 70-wide button ends at 300. The flexible left margin keeps that distance when the bar
    // resizes.
    finishButton_->setFrame(
        CGRectMake(bar->bounds().size.width - kFinishRightOffset, kFinishY, kFinishSize.width, kFinishSize.height));
    finishButton_->setBackgroundImageForState(URLImageResponse::cachedImageForURL(kFinishImageURL), UIControlStateNormal);
    finishButton_->setTitleForState(kFinishTitle, UIControlStateNormal);
    finishButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    finishButton_->setBackgroundColor(UIColor::clearColor());
    finishButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    finishButton_->addTargetActionForControlEvents(this, "finishButtonClicked:", UIControlEventTouchUpInside);
    bar->addSubview(finishButton_);
}

void QDXItemSearchFilterViewController::viewDidUnload() {
    QDXFilterViewController::viewDidUnload();
    // Released on unload; the next viewDidLoad creates a new button.
    finishButton_.reset();
}

void QDXItemSearchFilterViewController::viewWillAppear(bool animated) {
    QDXFilterViewController::viewWillAppear(animated);
    if (!filterDataSource_) return;
    setDataSource(filterDataSource_);
    // Refreshing from the request discards edits that were never finished.
    filterDataSource_->reArrangeData();
    tableView()->reloadData();
}

void QDXItemSearchFilterViewController::finishButtonClicked(const std::shared_ptr<NSObject>&) {
    // Ends any editing in progress before the rows are read.
    if (isViewLoaded()) view()->endEditing(true);
    if (!filterDataSource_) return;
    const auto& s = *filterDataSource_;
    // The prices go out as the fields' texts, the switches as booleans.
    reportFilter(Value::dictionary({{"isMall", Value(s.mallItem()->value())},
                                    {"isFreeShipping", Value(s.feeItem()->value())},
                                    {"startPrice", Value(s.priceItem()->firstValue())},
                                    {"endPrice", Value(s.priceItem()->secondValue())},
                                    {"isPrepay", Value(s.prepayItem()->value())},
                                    {"isGlobal", Value(s.globalItem()->value())}}));
}
