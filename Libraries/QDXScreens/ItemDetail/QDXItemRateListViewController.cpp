/*
 * Runs the rates tab: the controller owns one rate data source, made from the item id at
 * construction, plus a delegate made on first request, and puts the data source on the table when
 * the view appears. Header taps reach selectRateType:, which hands the chosen kind to the data
 * source and reloads; the first finished load of the rate model writes the three counts into the
 * header. Failures whose response carries the no-rates code get a reused empty view whose label
 * follows the header's filter; other failures use the base's error view. Views made in loadView
 * are dropped in viewDidUnload and built again on the next load.
 */
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDXScreens/ItemDetail/QDItemRateListModel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItem.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDataSource.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListDelegate.h"
#include "Libraries/QDXScreens/ItemDetail/QDXItemRateListHeaderView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"

// loadView adds the action by the string "selectRateType:", so it has to match the selector
// registered here.
QD_REGISTER_CLASS(QDXItemRateListViewController, b) {
    b.selector("selectRateType:", &QDXItemRateListViewController::selectRateType);
    b.initializer("initWithItemId:", &QDXItemRateListViewController::initWithItemId);
    b.initializer("initWithKapiItem:", &QDXItemRateListViewController::initWithKapiItem);
}

// The data source exists from construction on; shouldShowHeader_ stays false unless
// initWithKapiItem sets it.
QDXItemRateListViewController::QDXItemRateListViewController(QDText itemId)
    : rateListDataSource_(std::make_shared<QDXItemRateListDataSource>(std::move(itemId))) {}

std::shared_ptr<QDXItemRateListViewController> QDXItemRateListViewController::initWithItemId(const QDText& itemId) {
    return std::make_shared<QDXItemRateListViewController>(itemId);
}

std::shared_ptr<QDXItemRateListViewController> QDXItemRateListViewController::initWithKapiItem(
    const std::shared_ptr<QDKapiItem>& item) {
    // A null item gives an empty id and, through the next line, no header.
    auto screen = initWithItemId(item ? item->itemNumId : std::nullopt);
    // The header is shown only for a non-null item whose mall tag bit is clear.
    screen->shouldShowHeader_ = item && (item->tagValue() & QDKapiItem::kTagMall) == 0;
    return screen;
}

std::string QDXItemRateListViewController::emptyTextForRateType(int rateType) {
    static const char* const kNoRateTexts[] = {"暂无评价", "暂无好评", "暂无中评", "暂无差评"};
    // Indexes 0 to 3 follow the header's kinds; any other value gives an empty string, which
    // upadteRateEmptyLabel ignores and so keeps the label's current text.
    return rateType >= 0 && rateType <= 3 ? kNoRateTexts[rateType] : std::string();
}

// ----- views

void QDXItemRateListViewController::loadView() {
    // The base builds the view first so view() is there to hold the header or the separator.
    QDTableViewController::loadView();
    auto root = view();
    if (shouldShowHeader_) {
        // Made with a zero frame; layoutSubviews gives it its 54-point height and the view's
        // width.
        headerView_ = std::make_shared<QDXItemRateListHeaderView>();
        // Follows the view's width between two layouts (the view takes its size after appearing).
        headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
        headerView_->addTargetAction(this, "selectRateType:");
        root->addSubview(headerView_);
    } else {
        seaparatorView_ = std::make_shared<UIView>(CGRectMake(0, 0, root->bounds().size.width, kSeparatorHeight));
        seaparatorView_->setBackgroundColor(QDXStyleSheet::globalColor("gray230Color"));
        // Kept at the top while the view takes its size after appearing.
        seaparatorView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
        root->addSubview(seaparatorView_);
    }
}

void QDXItemRateListViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    tableView()->setBackgroundColor(QDXStyleSheet::globalColor("gray252Color"));
    tableView()->setSeparatorColor(QDXStyleSheet::globalColor("gray235Color"));
}

void QDXItemRateListViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    headerView_.reset();
    seaparatorView_.reset();
    rateEmptyView_.reset();
    rateEmptyLabel_.reset();
}

void QDXItemRateListViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    // A second appearance finds the data source already set and only refreshes; the first one sets
    // it.
    if (dataSource() == rateListDataSource_) refresh();
    else setDataSource(rateListDataSource_);
    // Runs after the data source step so the header, separator and table are placed for the
    // current bounds.
    layoutSubviews();
}

void QDXItemRateListViewController::layoutSubviews() {
    const CGRect bounds = view()->bounds();
    // For example, a 480-high view with a header puts the table at y 54 with height 426; without
    // one, at y 2 with height 478.
    const double top = headerView_ ? kHeaderHeight : kSeparatorHeight;
    if (headerView_) headerView_->setFrame(CGRectMake(0, 0, bounds.size.width, kHeaderHeight));
    else if (seaparatorView_) seaparatorView_->setFrame(CGRectMake(0, 0, bounds.size.width, kSeparatorHeight));
    tableView()->setFrame(CGRectMake(0, top, bounds.size.width, bounds.size.height - top));
}

void QDXItemRateListViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                     double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    // Reloading measures row heights again at the new table width before the frames are reset.
    tableView()->reloadData();
    layoutSubviews();
}

std::shared_ptr<UITableViewDelegate> QDXItemRateListViewController::createDelegate() {
    // Made once and cached, so every call returns the same delegate, which keeps the controller
    // passed here.
    if (!rateListDelegate_) rateListDelegate_ = std::make_shared<QDXItemRateListDelegate>(this);
    return rateListDelegate_;
}

// ----- filter

void QDXItemRateListViewController::selectRateType(const std::shared_ptr<NSObject>& sender) {
    // Taps are ignored while the table uses another delegate or when there is no header to compare
    // senders with.
    if (!std::dynamic_pointer_cast<QDXItemRateListDelegate>(tableDelegate()) || !headerView_) return;
    int rateType = -1;
    // A sender matching none of the four buttons leaves rateType at −1 for the data source.
    if (sender == headerView_->allRateButton()) rateType = QDXItemRateListHeaderView::kAllRates;
    else if (sender == headerView_->goodRateButton()) rateType = QDXItemRateListHeaderView::kGoodRates;
    else if (sender == headerView_->mediumRateButton()) rateType = QDXItemRateListHeaderView::kMediumRates;
    else if (sender == headerView_->badRateButton()) rateType = QDXItemRateListHeaderView::kBadRates;
    // The data source takes the new kind first, so the reload that follows fetches that filter.
    rateListDataSource_->reloadWithRateType(rateType);
    reload();
}

// ----- errors

void QDXItemRateListViewController::upadteRateEmptyLabel() {
    // The label exists only after the first no-rates error view was made.
    if (!rateEmptyLabel_) return;
    // Without a header the filter is taken as all, so the text is the no-rates one for all rates.
    const int rateType = headerView_ ? headerView_->selectedType() : QDXItemRateListHeaderView::kAllRates;
    const std::string text = emptyTextForRateType(rateType);
    if (!text.empty()) rateEmptyLabel_->setText(text);
}

std::shared_ptr<UIView> QDXItemRateListViewController::createErrorViewForStyle(int style) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(modelError());
    // Only an error response carrying the no-rates code gets the custom view; a missing response
    // or any other code goes to the base.
    if (!response || response->code() != kNoRatesCode) return QDTableViewController::createErrorViewForStyle(style);
    // Built once, sized to the table's bounds at that time, then kept and stretched by its
    // autoresizing mask.
    if (!rateEmptyView_) {
        const CGRect table = tableView()->bounds();
        rateEmptyView_ = std::make_shared<UIView>(CGRectMake(0, 0, table.size.width, table.size.height));
        rateEmptyView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        rateEmptyView_->setBackgroundColor(tableView()->backgroundColor());
        rateEmptyLabel_ = std::make_shared<UILabel>(CGRectMake(0, 0, table.size.width, kEmptyLabelHeight));
        rateEmptyLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
        rateEmptyLabel_->setTextAlignment(UITextAlignmentCenter);
        rateEmptyLabel_->setFont(QDXStyleSheet::globalFont("size14Font"));
        rateEmptyLabel_->setTextColor(QDXStyleSheet::globalColor("text136Color"));
        rateEmptyLabel_->setBackgroundColor(UIColor::clearColor());
        rateEmptyLabel_->setText(emptyTextForRateType(QDXItemRateListHeaderView::kAllRates));
        rateEmptyView_->addSubview(rateEmptyLabel_);
    }
    // The text is refreshed on every request, so a reused view shows the current filter's wording.
    upadteRateEmptyLabel();
    return rateEmptyView_;
}

std::string QDXItemRateListViewController::actionButtonTitleForError(const std::shared_ptr<NSError>&) {
    // The same title is returned for every error.
    return kReloadButtonTitle;
}

void QDXItemRateListViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                             const std::shared_ptr<NSError>& error) {
    // The label is updated before the base handles the failure, so an existing no-rates view
    // already has the current filter's text.
    upadteRateEmptyLabel();
    QDTableViewController::modelDidFailLoadWithError(model, error);
}

void QDXItemRateListViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // The base runs first; the counts come only from the data source's rate model and only once,
    // so later loads such as filtered ones leave them as they are.
    QDTableViewController::modelDidFinishLoad(model);
    const auto& rates = rateListDataSource_->itemRateListModel();
    if (model != rates || isHeaderCountNumberSetted_) return;
    if (headerView_) {
        headerView_->setGoodRateNumber(rates->goodCount());
        headerView_->setMediumRateNumber(rates->normalCount());
        headerView_->setBadRateNumber(rates->badCount());
    }
    // Set even when there is no header, so the counts are never written later.
    isHeaderCountNumberSetted_ = true;
}
