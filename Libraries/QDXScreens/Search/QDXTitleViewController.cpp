/*
 * Builds the title screen by hand. loadView lays a 70-point dark bar across the top of the root
 * view, with a dark and a grey one-point line along its foot and a white title label, and
 * viewDidLoad then moves the table to start below the bar. The label follows setTitle once it
 * exists, and viewDidUnload drops the bar and label so the next loadView makes new ones. Empty and
 * error text use the style sheet's grey colour and small font, and the delegate lets cells without
 * a background view show the dark ground.
 */
#include "QDXTitleViewController.h"

#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"

QD_IMPLEMENT_CLASS(QDXTitleTableDelegate)

void QDXTitleTableDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                     const NSIndexPath& indexPath) {
    // The base class does its work on the cell first, and only then is the background cleared.
    TableViewVarHeightDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
    // A cell with its own background view keeps its colour.
    if (cell && !cell->backgroundView()) cell->setBackgroundColor(UIColor::clearColor());
}

// The empty and error button reaches refreshButtonClicked through the selector name registered
// here.
QD_REGISTER_CLASS(QDXTitleViewController, b) {
    b.selector("refreshButtonClicked:", &QDXTitleViewController::refreshButtonClicked);
}

void QDXTitleViewController::setTitle(const std::string& title) {
    QDTableViewController::setTitle(title);
    // The label is nil before loadView and after viewDidUnload; in that case the title reaches it
    // when the view is built.
    if (titleLabel_) titleLabel_->setText(title);
}

std::shared_ptr<UITableViewDelegate> QDXTitleViewController::createDelegate() {
    return std::make_shared<QDXTitleTableDelegate>(this);
}

void QDXTitleViewController::refreshButtonClicked(const std::shared_ptr<NSObject>&) { reload(); }

std::shared_ptr<UIColor> QDXTitleViewController::titleColorForEmpty() {
    return QDXStyleSheet::globalColor("light136GrayColor");
}
std::shared_ptr<UIColor> QDXTitleViewController::titleColorForError(const std::shared_ptr<NSError>&) {
    return QDXStyleSheet::globalColor("light136GrayColor");
}
std::shared_ptr<UIFont> QDXTitleViewController::titleFontForEmpty() { return QDXStyleSheet::globalFont("smallFont"); }
std::shared_ptr<UIFont> QDXTitleViewController::titleFontForError(const std::shared_ptr<NSError>&) {
    return QDXStyleSheet::globalFont("smallFont");
}

void QDXTitleViewController::loadView() {
    QDTableViewController::loadView();
    auto root = view();
    auto dark = QDXStyleSheet::globalColor("darkBackgroundColor");
    root->setBackgroundColor(dark);
    tableView()->setBackgroundColor(dark);
    const double width = root->bounds().size.width;
    titleView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, kTitleBarHeight));
    titleView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    titleView_->setBackgroundColor(dark);
    // With the 70-point bar, this line sits at y 68 and the grey one at y 69, which are the bar's
    // last two points.
    auto darkLine = std::make_shared<UIView>(CGRectMake(0, kTitleBarHeight - 2, width, 1));
    darkLine->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    darkLine->setBackgroundColor(QDXStyleSheet::globalColor("darkSegmentLineColor"));
    titleView_->addSubview(darkLine);
    auto grayLine = std::make_shared<UIView>(CGRectMake(0, kTitleBarHeight - 1, width, 1));
    grayLine->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    grayLine->setBackgroundColor(QDXStyleSheet::globalColor("graySegmentLineColor"));
    titleView_->addSubview(grayLine);
    // Starts 20 points in and is 20 points narrower than the bar, so it ends at the bar's right
    // edge.
    titleLabel_ = std::make_shared<UILabel>(CGRectMake(kTitleLabelX, 0, width - kTitleLabelX, kTitleBarHeight));
    titleLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    titleLabel_->setTextColor(UIColor::whiteColor());
    titleLabel_->setFont(QDFont::fzltFontOfSize(kTitleFontSize));
    titleLabel_->setBackgroundColor(UIColor::clearColor());
    titleLabel_->setText(title());
    titleView_->addSubview(titleLabel_);
    root->addSubview(titleView_);
}

void QDXTitleViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    titleLabel_->setText(title());
    const CGRect bounds = view()->bounds();
    auto table = tableView();
    // y is 71: the bar's 70 points plus one.
    table->setFrame(CGRectMake(0, kTitleBarHeight + 1, bounds.size.width, bounds.size.height - kTitleBarHeight));
    table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    table->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
}

void QDXTitleViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // Dropped so the next loadView builds them again; setTitle skips the label while it is nil.
    titleView_.reset();
    titleLabel_.reset();
}
