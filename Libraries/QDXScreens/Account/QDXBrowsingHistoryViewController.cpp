/*
 * Runs the browsing history screen: a table fed by one QDXBrowsingHistoryDataSource, below a
 * header label, with a clear button at the bottom right. Tapping the button slides a confirm panel
 * in from the bottom through the window's root container. Confirming clears both stored lists, and
 * once the panel slides away the table reloads. The header, button, empty label and panel are made
 * lazily or in viewDidLoad and released in viewDidUnload. The table reloads on every appearance
 * and rotation, since the data source reads storage and orientation each time.
 */
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryViewController.h"

#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryDataSource.h"
#include "Libraries/QDXScreens/Account/QDXBrowsingHistoryHelper.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(QDXBrowsingHistoryViewController, b) {
    // Registered by name so that the button's target-action and the confirm panel's
    // target-selector can reach them.
    b.selector("clearAllHistory:", &QDXBrowsingHistoryViewController::clearAllHistory);
    b.selector("confirmClearAllHistory", &QDXBrowsingHistoryViewController::confirmClearAllHistory);
}

namespace {

// The window's root controller: the main screen, which slides the confirm panel in and out.
std::shared_ptr<QDContainerViewController> browsingHistoryRootContainer(UIViewController& screen) {
    // Without a loaded view there is no window to search, and calling view() here would load it.
    if (!screen.isViewLoaded()) return nullptr;
    auto window = screen.view()->window();
    return window ? std::dynamic_pointer_cast<QDContainerViewController>(window->rootViewController()) : nullptr;
}

CGPoint browsingHistoryBoundsCentre(const UIView& view) {
    const CGRect bounds = view.bounds();
    // Uses the view's own bounds coordinates, which is what setCenter expects for a direct
    // subview.
    return CGPointMake(bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2);
}

}  // namespace

QDXBrowsingHistoryViewController::QDXBrowsingHistoryViewController()
    : historyDataSource_(std::make_shared<QDXBrowsingHistoryDataSource>()) {
    // Rows differ in height: 63 for type rows and 183 for tile rows, with each cell giving its
    // own.
    setVariableHeightRows(true);
}

std::shared_ptr<UILabel> QDXBrowsingHistoryViewController::headerView() {
    // Made once and kept until viewDidUnload. Its width is read from the view at creation, and the
    // flexible-width mask follows later changes.
    if (headerView_) return headerView_;
    const double width = view()->bounds().size.width;
    headerView_ = std::make_shared<UILabel>(CGRectMake(0, 0, width, kHeaderHeight));
    headerView_->setFont(UIFont::boldSystemFontOfSize(kHeaderFontSize));
    headerView_->setTextAlignment(UITextAlignmentLeft);
    headerView_->setTextColor(UIColor::colorWithWhiteAlpha(kHeaderTextWhite, 1));
    headerView_->setText(kHeaderTitle);
    headerView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    headerView_->setContentMode(UIViewContentModeLeft);
    headerView_->setUserInteractionEnabled(true);
    if (auto image = UIImage::imageNamed(kHeaderSeparatorImageName)) {
        auto separator = std::make_shared<UIImageView>(
            UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 1, 0, 0)));
        const double height = image->size().height;
        separator->setFrame(CGRectMake(0, kHeaderHeight - height, width, height));
        separator->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleBottomMargin);
        headerView_->addSubview(separator);
    }
    return headerView_;
}

void QDXBrowsingHistoryViewController::viewDidLoad() {
    QDTableViewController::viewDidLoad();
    auto root = view();
    const CGSize size = root->bounds().size;
    auto background = UIColor::colorWithWhiteAlpha(kBackgroundWhite, 1);
    root->setBackgroundColor(background);
    tableView()->setBackgroundColor(background);
    tableView()->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    root->addSubview(headerView());

    clearButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    auto image = UIImage::imageNamed(kClearButtonImageName);
    // A missing image gives a zero-size button, placed kClearButtonMargin in from the bottom right
    // corner.
    const CGSize imageSize = image ? image->size() : CGSizeZero;
    clearButton_->setBackgroundImageForState(image, UIControlStateNormal);
    clearButton_->setFrame(CGRectMake(size.width - imageSize.width - kClearButtonMargin,
                                      size.height - imageSize.height - kClearButtonMargin, imageSize.width,
                                      imageSize.height));
    // Flexible left and top margins keep the button pinned to the bottom right corner as the view
    // resizes.
    clearButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleTopMargin);
    clearButton_->addTargetActionForControlEvents(this, "clearAllHistory:", UIControlEventTouchUpInside);
    root->addSubview(clearButton_);
    root->bringSubviewToFront(clearButton_);
}

void QDXBrowsingHistoryViewController::viewDidUnload() {
    QDTableViewController::viewDidUnload();
    // Releasing these lets headerView(), verifyViewController() and showEmpty make fresh ones for
    // the next loaded view.
    verifyViewController_.reset();
    headerView_.reset();
    clearButton_.reset();
    emptyLabel_.reset();
}

void QDXBrowsingHistoryViewController::viewWillAppear(bool animated) {
    QDTableViewController::viewWillAppear(animated);
    setDataSource(historyDataSource_);
    const CGRect bounds = view()->bounds();
    const double headerHeight = headerView()->frame().size.height;
    CGRect frame = tableView()->frame();
    // The table runs from the header's bottom edge to the bottom of the view.
    frame.origin.y = headerHeight;
    frame.size.height = bounds.size.height - headerHeight;
    tableView()->setFrame(frame);
    reloadHistory();
}

void QDXBrowsingHistoryViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                        double duration) {
    QDTableViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (emptyLabel_) emptyLabel_->setCenter(browsingHistoryBoundsCentre(*view()));
    // The rows are made again for the orientation's number of tiles.
    tableView()->reloadData();
}

void QDXBrowsingHistoryViewController::reloadHistory() {
    tableView()->reloadData();
    invalidateView();
}

void QDXBrowsingHistoryViewController::showEmpty(bool show) {
    // Hiding only takes the label out of the view; the label is kept for the next call.
    if (!show) {
        if (emptyLabel_) emptyLabel_->removeFromSuperview();
        if (clearButton_) clearButton_->setHidden(false);
        return;
    }
    // Built once; later calls only recentre the label and add it again.
    if (!emptyLabel_) {
        emptyLabel_ = std::make_shared<UILabel>(CGRectZero);
        emptyLabel_->setTextAlignment(UITextAlignmentCenter);
        emptyLabel_->setTextColor(QDXStyleSheet::globalColor("light102GrayColor"));
        emptyLabel_->setAlpha(kEmptyLabelAlpha);
        emptyLabel_->setFont(QDXStyleSheet::globalFont("size30Font"));
        emptyLabel_->setText(kEmptyTitle);
        emptyLabel_->setBackgroundColor(UIColor::clearColor());
        emptyLabel_->sizeToFit();
        // Stays centred while the view takes its size.
        emptyLabel_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                         UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    }
    emptyLabel_->setCenter(browsingHistoryBoundsCentre(*view()));
    view()->addSubview(emptyLabel_);
    if (clearButton_) clearButton_->setHidden(true);
}

std::shared_ptr<QDXVerifyViewController> QDXBrowsingHistoryViewController::verifyViewController() {
    if (verifyViewController_) return verifyViewController_;
    // The panel's completion holds only a weak reference, so the panel kept in
    // verifyViewController_ does not keep this controller alive.
    auto weak = weakSelf<QDXBrowsingHistoryViewController>();
    auto closePanel = [weak] {
        auto self = weak.lock();
        auto container = self ? browsingHistoryRootContainer(*self) : nullptr;
        if (!container) return;
        // The reload runs after the slide-out finishes, so the table shows the stored lists as
        // they are once the panel is gone.
        container->dismissSlidedViewControllerAnimatedCompletion(true, [weak] {
            if (auto screen = weak.lock()) screen->reloadHistory();
        });
    };
    // The panel is as wide as the view when it is made. Its confirm target is this controller with
    // the selector confirmClearAllHistory.
    verifyViewController_ = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
        CGRectMake(0, 0, view()->bounds().size.width, kVerifyPanelHeight), kVerifyTitle, this, "confirmClearAllHistory",
        closePanel);
    return verifyViewController_;
}

void QDXBrowsingHistoryViewController::clearAllHistory(const std::shared_ptr<NSObject>&) {
    auto container = browsingHistoryRootContainer(*this);
    // Does nothing when the view is not in a window or the root controller is not a container.
    if (!container) return;
    container->slideModalViewControllerFromPositionAnimatedCompletion(
        verifyViewController(), QDContainerViewController::kSlidePositionBottom, true, [] {});
}

// Only clears storage. The table is reloaded by the dismissal completion built in
// verifyViewController.
void QDXBrowsingHistoryViewController::confirmClearAllHistory() { QDXBrowsingHistoryHelper::clearBrowsingHistory(); }
