/*
 * Shows the logistics trace of one trade in a table over a stretchable waybill picture, picking
 * one of two fixed layouts by signalBill. The model and data source are made lazily from tid,
 * sellerNick, signalBill and trade, so these must be set before the first viewWillAppear; later
 * changes never reach a model that already exists. loadView builds the decoration views, and
 * layoutTraceViews places them against the view's height. The model callbacks fill in the company
 * name or send failures to the prompt banner or the retry control. viewDidUnload drops every view
 * and the model, so the next load rebuilds them from the kept properties.
 */
#include "QDXTraceInfoViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "QDTradeExpressCompanyView.h"
#include "QDTraceDataSource.h"
#include "QDTraceModel.h"
#include "QDTraceShipmentItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"

QD_REGISTER_CLASS(QDXTraceInfoViewController, b) {
    b.property("tid", &QDXTraceInfoViewController::tid, &QDXTraceInfoViewController::setTid);
    b.property("sellerNick", &QDXTraceInfoViewController::sellerNick, &QDXTraceInfoViewController::setSellerNick);
    b.property("signalBill", &QDXTraceInfoViewController::signalBill, &QDXTraceInfoViewController::setSignalBill);
    b.property("trade", &QDXTraceInfoViewController::trade, &QDXTraceInfoViewController::setTrade);
}

namespace {

// A frame of a layout: fixed, or as high as the view less `less` points.
struct TraceFrame {
    double x, y, width, height;
    bool followsViewHeight = false;

    // Resolves the frame against the view height; for a following frame, the stored height is
    // subtracted from the view height. Example: the panel layout's table in a 768-high view gives
    // (40, 113, 306, 538).
    CGRect in(double viewHeight) const {
        return CGRectMake(x, y, width, followsViewHeight ? viewHeight - height : height);
    }
};
// The stored height here is the amount to subtract, not a height.
constexpr TraceFrame traceFrameLess(double x, double y, double width, double less) { return {x, y, width, less, true}; }

struct TraceLayout {
    TraceFrame background, company, banner, table;
};
// The quick view's column.
constexpr TraceLayout kTraceColumnLayout{
    traceFrameLess(0, 0, 346, 0), {10, 18, 346, 0}, {20, 40, 290, 20}, traceFrameLess(20, 74, 306, 140)};
// A panel of its own.
constexpr TraceLayout kTracePanelLayout{
    traceFrameLess(20, 40, 346, 80), {30, 57, 346, 0}, {40, 80, 290, 20}, traceFrameLess(40, 113, 306, 230)};
constexpr double kTraceBackdropWidth = 386;
// The cap insets keep the top and bottom 100 points of the waybill picture unstretched when it is
// resized.
constexpr UIEdgeInsets kTraceBackgroundCaps{100, 0, 100, 0};
// The retry control, from the table's origin.
constexpr double kTraceRetryButtonDX = 60, kTraceRetryButtonDY = 160, kTraceRetryButtonWidth = 46,
                 kTraceRetryButtonHeight = 40;
constexpr double kTraceRetryLabelDX = 120, kTraceRetryLabelDY = 175, kTraceRetryLabelWidth = 180,
                 kTraceRetryLabelHeight = 20;

}  // namespace

// ----- parts

const std::shared_ptr<QDTraceModel>& QDXTraceInfoViewController::traceModel() {
    // The model takes tid and sellerNick as they are on the first call.
    if (!traceModel_) {
        traceModel_ = std::make_shared<QDTraceModel>();
        traceModel_->setTradeId(tid_);
        traceModel_->setSellerNick(sellerNick_);
    }
    return traceModel_;
}

const std::shared_ptr<QDTraceDataSource>& QDXTraceInfoViewController::traceDataSource() {
    if (!traceDataSource_) {
        // Built on traceModel(), so asking for the data source first also creates the model.
        traceDataSource_ = QDTraceDataSource::initWithModel(traceModel());
        traceDataSource_->setSignalBill(signalBill_);
        traceDataSource_->setTrade(trade_);
    }
    return traceDataSource_;
}

const std::shared_ptr<UIButton>& QDXTraceInfoViewController::reloadButton() {
    if (!reloadButton_) {
        // Placed from the table's frame at the time of the first call. In the panel layout the
        // table starts at (40, 113), which puts the button at (100, 273).
        const CGRect table = tableView()->frame();
        reloadButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
        reloadButton_->setFrame(CGRectMake(table.origin.x + kTraceRetryButtonDX, table.origin.y + kTraceRetryButtonDY,
                                           kTraceRetryButtonWidth, kTraceRetryButtonHeight));
        reloadButton_->setImageForState(UIImage::imageNamed(kReloadImageName), UIControlStateNormal);
        reloadButton_->setImageForState(UIImage::imageNamed(kReloadPressedImageName), UIControlStateHighlighted);
        // A tap calls reload by selector name.
        reloadButton_->addTargetActionForControlEvents(this, "reload", UIControlEventTouchUpInside);
    }
    return reloadButton_;
}

const std::shared_ptr<UILabel>& QDXTraceInfoViewController::reloadlabel() {
    if (!reloadlabel_) {
        const CGRect table = tableView()->frame();
        // Places the label at the table's origin plus (120, 175), to the right of the button.
        reloadlabel_ = std::make_shared<UILabel>(CGRectMake(table.origin.x + kTraceRetryLabelDX,
                                                            table.origin.y + kTraceRetryLabelDY, kTraceRetryLabelWidth,
                                                            kTraceRetryLabelHeight));
        reloadlabel_->setText(kReloadText);
        reloadlabel_->setFont(QDXStyleSheet::globalFont("smallFont"));
        reloadlabel_->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
        reloadlabel_->setBackgroundColor(UIColor::clearColor());
    }
    return reloadlabel_;
}

// ----- view

void QDXTraceInfoViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    auto table = tableView();

    std::shared_ptr<UIImage> waybill;
    // A missing image leaves the picture view without an image; nothing fails.
    if (auto image = UIImage::imageNamed(kBackgroundImageName))
        waybill = UIImageResizable::qdResizableImageWithCapInsets(*image, kTraceBackgroundCaps);
    backgroundImageView_ = std::make_shared<UIImageView>(waybill);
    backgroundImageView_->setBackgroundColor(UIColor::clearColor());
    backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    // Inserted below the table so the rows draw over the waybill.
    root->insertSubviewBelowSubview(backgroundImageView_, table);

    companyView_ = std::make_shared<QDTradeExpressCompanyView>(CGRectZero);
    root->addSubview(companyView_);
    promptView_ = std::make_shared<QDUserPromptView>(CGRectZero);
    root->addSubview(promptView_);

    // Only the panel layout gets the grey backdrop, inserted at index 0 behind every other view.
    if (!signalBill_) {
        backdropView_ = std::make_shared<UIImageView>(CGRectZero);
        backdropView_->setBackgroundColor(QDXStyleSheet::globalColor("light44GrayColor"));
        backdropView_->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
        root->insertSubviewAtIndex(backdropView_, 0);
    }

    auto footer = std::make_shared<UIView>(CGRectZero);
    footer->setBackgroundColor(UIColor::clearColor());
    table->setTableFooterView(footer);
    // Frames are set once here from the view's height; after that the height masks carry them.
    layoutTraceViews();
}

void QDXTraceInfoViewController::layoutTraceViews() {
    const double height = view()->bounds().size.height;
    // signalBill picks the column layout; otherwise the panel layout is used.
    const TraceLayout& layout = signalBill_ ? kTraceColumnLayout : kTracePanelLayout;
    backgroundImageView_->setFrame(layout.background.in(height));
    companyView_->setFrame(layout.company.in(height));
    promptView_->setFrame(layout.banner.in(height));
    tableView()->setFrame(layout.table.in(height));
    // The backdrop is 386 wide, at the origin, at full height.
    if (backdropView_) backdropView_->setFrame(CGRectMake(0, 0, kTraceBackdropWidth, height));
}

void QDXTraceInfoViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    auto table = tableView();
    table->setAutoresizingMask(UIViewAutoresizingFlexibleHeight);
    table->setBackgroundColor(UIColor::clearColor());
    setVariableHeightRows(true);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    table->setSeparatorColor(QDXStyleSheet::globalColor("waybillSeperatorColor"));
    table->setShowsVerticalScrollIndicator(false);
}

void QDXTraceInfoViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // The trade's identity stays, so the screen shows the same trade when it loads again.
    traceModel_.reset();
    traceDataSource_.reset();
    reloadButton_.reset();
    reloadlabel_.reset();
    backgroundImageView_.reset();
    backdropView_.reset();
    companyView_.reset();
    promptView_.reset();
}

void QDXTraceInfoViewController::viewWillAppear(bool animated) {
    // Setting the data source before the base class's viewWillAppear lets the base load the model
    // on the first appearance. Later appearances set the same lazily made source again.
    setDataSource(traceDataSource());
    QDTableViewController::viewWillAppear(animated);
}

// ----- model

void QDXTraceInfoViewController::removeRetryControl() {
    // Removes the retry parts from the view but keeps them for reuse.
    if (reloadButton_) reloadButton_->removeFromSuperview();
    if (reloadlabel_) reloadlabel_->removeFromSuperview();
}

void QDXTraceInfoViewController::showError(bool show) {
    // Both views are cleared on every call, whether the error is shown or hidden.
    if (companyView_) companyView_->setCompanyName(std::nullopt);
    if (promptView_) promptView_->setPromptViewString(std::nullopt);
    if (!show) {
        removeRetryControl();
        return;
    }
    // Only a QDErrorResponse carries sub_msg; any other error goes to the retry control.
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(modelError());
    std::optional<std::string> message = response ? response->sub_msg() : std::nullopt;
    if (message && !message->empty()) {
        // In the column layout the error goes into the table as rows through
        // addTradeItemsWithError. The data source, and the delegate if there is none, are attached
        // directly, then the table reloads.
        if (signalBill_) {
            auto source = traceDataSource();
            source->addTradeItemsWithError();
            auto table = tableView();
            table->setDataSource(source);
            if (!table->delegate()) table->setDelegate(tableDelegate());
            table->reloadData();
        }
        if (promptView_) promptView_->setPromptViewString(message);
        return;
    }
    auto root = view();
    // Adds each retry part only when it is not already in the root view, so repeated failures
    // never stack them.
    if (reloadButton()->superview() != root) root->addSubview(reloadButton_);
    if (reloadlabel()->superview() != root) root->addSubview(reloadlabel_);
}

void QDXTraceInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    QDTableViewController::modelDidFinishLoad(model);
    // Ignores other models, and calls that arrive before the views are built.
    if (!traceModel_ || model != traceModel_ || !companyView_) return;
    auto result = traceModel_->traceResult();
    companyView_->setCompanyName(result ? result->company_name : std::nullopt);
}

void QDXTraceInfoViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                            const NSIndexPath& indexPath) {
    auto table = tableView();
    table->deselectRowAtIndexPathAnimated(indexPath, true);
    // Only row 0 in the column layout toggles, and that row's object must be a shipment item.
    if (!signalBill_ || indexPath.row() != 0) return;
    auto shipment = std::dynamic_pointer_cast<QDTraceShipmentItem>(object);
    if (!shipment) return;
    // Flips the detail flag and reloads the whole table so the row's height can change.
    shipment->setNeedDetail(!shipment->needDetail());
    table->reloadData();
}
