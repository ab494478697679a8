/*
 * Lists the user's shipping addresses through a QDAddressDataSource over a QDAddressModel, both
 * made on first use unless a data source was handed in. Tapping a row deselects it and pushes the
 * address's detail screen. The add button pushes an empty address form. A refresh-all
 * notification, observed between viewDidLoad and viewDidUnload, resets the model and reloads. A
 * load error shows in the banner, and an address-empty error code pops the screen.
 */
#include "Libraries/QDXScreens/Account/QDXAddressViewController.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDAddressItem.h"
#include "Libraries/QDXScreens/Account/QDAddressScreenSupport.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Libraries/QDXScreens/Account/QDXAddressInfoViewController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"

// The registered names let other code build the book and hand it a different data source by
// selector.
QD_REGISTER_CLASS(QDXAddressViewController, b) {
    b.initializer("init", &QDXAddressViewController::init);
    b.initializer("initWithStyle:", &QDXAddressViewController::initWithStyle);
    b.selector("setAddressDataSource:", &QDXAddressViewController::setAddressDataSource);
    b.selector("toAddressViewController", &QDXAddressViewController::toAddressViewController);
    b.selector("toAddressInfoViewController:", &QDXAddressViewController::toAddressInfoViewController);
}

// Removes every registration this object holds, so a notification arriving late cannot reach a
// destroyed book.
QDXAddressViewController::~QDXAddressViewController() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

std::shared_ptr<QDXAddressViewController> QDXAddressViewController::init() {
    return std::make_shared<QDXAddressViewController>();
}

// The style argument is ignored.
std::shared_ptr<QDXAddressViewController> QDXAddressViewController::initWithStyle(UITableViewStyle) { return init(); }

const std::shared_ptr<QDAddressModel>& QDXAddressViewController::addressModel() {
    if (!addressModel_) addressModel_ = std::make_shared<QDAddressModel>();
    return addressModel_;
}

const std::shared_ptr<QDAddressDataSource>& QDXAddressViewController::addressDataSource() {
    // A source handed in through setAddressDataSource is kept; otherwise a default source is made
    // over addressModel().
    if (!addressDataSource_) addressDataSource_ = QDAddressDataSource::initWithAddressModel(addressModel());
    return addressDataSource_;
}

CGRect QDXAddressViewController::tableBackgroundImageViewFrame() {
    // Height is read only from a loaded view. For example, a view 1004 high gives a card 1004 -
    // 240 = 764 high at y 120.
    const double height = isViewLoaded() ? view()->bounds().size.height : 0;
    return CGRectMake(marginLeft(), kBookCardY, kBookCardWidth, height - kBookCardBottomSpace);
}

CGRect QDXAddressViewController::tableViewFrame() {
    const double height = isViewLoaded() ? view()->bounds().size.height : 0;
    // With the same 1004 height, the table is 700 high at y 174, shifted right of the card by
    // kTableInset.
    return CGRectMake(marginLeft() + kTableInset, kBookTableY, kBookTableWidth, height - kBookTableBottomSpace);
}

void QDXAddressViewController::loadView() {
    QDStylizeMTViewController::loadView();
    // Only a plain image is passed; the highlighted image and the title are left empty.
    addButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleSelectorDelegate(
        QDAddressScreenSupport::topButtonFrame(*view()), kAddButtonImageName, {}, {}, "toAddressViewController", this);
    addButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    view()->addSubview(addButton_);
}

void QDXAddressViewController::viewDidLoad() {
    QDStylizeMTViewController::viewDidLoad();
    // The block holds the book weakly, so the notification center does not keep it alive; each
    // load adds one registration, which viewDidUnload removes.
    NSNotificationCenter::defaultCenter()->addObserver(
        self(), QDAddressScreenSupport::kRefreshAllAddressNotification, Value(),
        [weak = weakSelf<QDXAddressViewController>()](const std::shared_ptr<NSNotification>&) {
            if (auto book = weak.lock()) book->reload();
        });
}

void QDXAddressViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    // Both the model and the data source are dropped, including one handed in earlier, so the next
    // appear builds a default QDAddressDataSource.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    addressModel_.reset();
    addressDataSource_.reset();
    addButton_.reset();
}

void QDXAddressViewController::viewWillAppear(bool animated) {
    QDStylizeMTViewController::viewWillAppear(animated);
    setDataSource(addressDataSource());
}

void QDXAddressViewController::reload() {
    // The model is reset before the base reload, so the reload fetches fresh data instead of
    // reusing loaded rows.
    addressModel()->reset();
    QDStylizeMTViewController::reload();
}

void QDXAddressViewController::showError(bool show) {
    QDStylizeMTViewController::showError(show);
    // The banner shows only when a data source is set; hiding the error state also clears the
    // banner.
    if (show && dataSource()) showUserPromptError(modelError());
    else userPromptView()->setPromptViewString(std::nullopt);
    auto error = std::dynamic_pointer_cast<QDErrorResponse>(modelError());
    // This runs whether show is true or false: any current error with the address-empty code pops
    // the book without animation.
    if (error && error->code() && *error->code() == QDAddressModel::kAddressEmptyCode)
        QDAddressScreenSupport::popStep(*this, false);
}

void QDXAddressViewController::toAddressViewController() {
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXAddNewAddressViewController::init(), true);
}

void QDXAddressViewController::toAddressInfoViewController(const std::shared_ptr<QDAddressItem>& item) {
    auto address = addressDataSource()->addressForItem(item);
    const auto& rows = addressDataSource()->items();
    // Rows are matched by pointer identity, and the position is used as a row in section 0. An
    // item not in the list skips the deselect but still opens the detail.
    auto found = std::find(rows.begin(), rows.end(), std::shared_ptr<NSObject>(item));
    if (found != rows.end() && isViewLoaded())
        tableView()->deselectRowAtIndexPathAnimated(NSIndexPath(0, found - rows.begin()), true);
    // Outside a step navigation controller the tap only deselects.
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (!steps) return;
    auto detail = std::make_shared<QDXAddressInfoViewController>();
    detail->setAddress(address);
    steps->pushViewControllerAnimated(detail, true);
}
