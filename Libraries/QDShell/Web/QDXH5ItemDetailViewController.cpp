/*
 * Builds the two-column item screen. initWithKapiItemDetail creates the child web page with its
 * address and settings, adds it as a child, and deletes cookies. loadView lays out the picture
 * column and puts the child's view beside it. _layoutSubviews reapplies both frames to the current
 * height on each appearance and rotation. The screen keeps the child controller and detaches it in
 * the destructor.
 */
#include "Libraries/QDShell/Web/QDXH5ItemDetailViewController.h"

#include "Libraries/QDShell/QDAppConfiguration.h"
#include "Libraries/QDShell/QDPrefsHelper.h"
#include "Libraries/QDShell/Web/QDXDetailH5BroswerViewController.h"
#include "Libraries/QDUI/Controllers/QDXUtility.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"

QD_REGISTER_CLASS(QDXH5ItemDetailViewController, b) {
    b.initializer("initWithKapiItemDetail:", &QDXH5ItemDetailViewController::initWithKapiItemDetail);
}

std::shared_ptr<QDXH5ItemDetailViewController> QDXH5ItemDetailViewController::initWithKapiItemDetail(
    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel) {
    auto screen = std::make_shared<QDXH5ItemDetailViewController>();
    // A null model still yields a screen: the item id is empty, and the address is formatted with
    // it.
    const std::string itemId = itemDetailModel ? itemDetailModel->itemId() : std::string();
    auto page = std::make_shared<QDXDetailH5BroswerViewController>(NSURL::URLWithString(itemPageAddress(itemId)));
    page->setCustomFontEnabled(true);
    page->setNativeInterceptionEnabled(false);
    screen->itemDetailModel_ = std::move(itemDetailModel);
    screen->h5BroswerViewController_ = page;
    // Added as a child before any view exists; its view is only placed in loadView.
    UIViewControllerQDAdditions::addQdChildViewController(*screen, page);
    // Deleted when the screen is built, before the child's view loads the item page.
    QDXUtility::cleanCookies();
    return screen;
}

QDXH5ItemDetailViewController::~QDXH5ItemDetailViewController() {
    UIViewControllerQDAdditions::removeQdChildViewController(*this, h5BroswerViewController_);
}

std::string QDXH5ItemDetailViewController::itemPageAddress(const std::string& itemId) {
    auto substitute = QDPrefsHelper::detailH5SubstituteURL();
    const std::string format =
        substitute && !substitute->empty() ? *substitute : QDAppConfiguration::defaultDetailH5SubstituteURL();
    // The configured format receives the item id as its one argument.
    return NSString::stringWithFormat(format, itemId);
}

void QDXH5ItemDetailViewController::loadView() {
    UIViewController::loadView();
    auto root = view();
    const double height = root->bounds().size.height;
    // The column is as tall as the view, and the web page starts at its right edge, x = 172.
    itemImageBackgroundView_ = std::make_shared<UIView>(CGRectMake(0, 0, kImageColumnWidth, height));
    itemImageBackgroundView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(kImageColumnWhite, 1));
    root->addSubview(itemImageBackgroundView_);

    itemImageView_ = std::make_shared<RemoteImageView>(
        CGRectMake(kItemImageInset, kItemImageInset, kItemImageSide, kItemImageSide));
    itemImageView_->setBackgroundColor(UIColor::whiteColor());
    RemoteImageViewQDXDefaultImage::setQDXDefaultImageBacGroundColor(
        *itemImageView_, RemoteImageViewQDXDefaultImage::kQDXSysDefaultImageName, UIColor::whiteColor());
    itemImageBackgroundView_->addSubview(itemImageView_);
    // With no model, no item or no pictures, the image view keeps its default image. Otherwise the
    // first path plus "_160x160.jpg" is loaded; for example, ".../a.jpg" becomes
    // ".../a.jpg_160x160.jpg".
    const auto& item = itemDetailModel_ ? itemDetailModel_->item : nullptr;
    if (item && !item->picsPath.empty())
        itemImageView_->setUrlPath(NSString::stringWithFormat("%@%@", item->picsPath.front(), kItemImageSuffix));

    // Touching the child's view makes it load, which opens the item page.
    auto pageView = h5BroswerViewController_->view();
    pageView->setFrame(CGRectMake(kImageColumnWidth, 0, kWebPageWidth, height));
    root->addSubview(pageView);
    auto web = h5BroswerViewController_->webView();
    web->setBackgroundColor(UIColor::whiteColor());
    // The child's webView exists only now that its view has loaded.
    QDWebViewController::hideImageViewsInScrollViews(*web);
}

void QDXH5ItemDetailViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    // Forwarded by an explicit call so that the child runs its own appearance steps.
    h5BroswerViewController_->viewWillAppear(animated);
    _layoutSubviews();
}

void QDXH5ItemDetailViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                      double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    _layoutSubviews();
}

void QDXH5ItemDetailViewController::_layoutSubviews() {
    // Rotation can arrive before the view has loaded, and then there is nothing to lay out.
    if (!isViewLoaded()) return;
    const double height = view()->bounds().size.height;
    itemImageBackgroundView_->setFrame(CGRectMake(0, 0, kImageColumnWidth, height));
    // The widths are fixed (172 + 506 = 678 points); only the height follows the view.
    h5BroswerViewController_->view()->setFrame(CGRectMake(kImageColumnWidth, 0, kWebPageWidth, height));
    h5BroswerViewController_->layoutSubviews();
}
