/*
 * Shows one shipping address as caption rows and wires three actions to it: the change button
 * pushes the address form, the default button asks the edit-address model to make it the default,
 * and the delete button slides up a confirm panel whose confirm asks the same model to delete it.
 * The row source, the panel, the buttons and the model are built lazily and cached in fields.
 * viewDidUnload drops them all, so the next load rebuilds them from whatever address is set then.
 * Results come back through the model-delegate callbacks, which act only for this screen's own
 * edit model.
 */
#include "Libraries/QDXScreens/Account/QDXAddressInfoViewController.h"

#include <cmath>

#include "Libraries/QDUI/Controllers/QDContainerViewController.h"
#include "Libraries/QDUI/Controllers/QDListDataSource.h"
#include "Libraries/QDUI/Controllers/QDXVerifyViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/NSString+Additions.h"
#include "Libraries/QDUI/Views/QDTableCaptionItem.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIButton+QDAdditions.h"
#include "Libraries/QDUI/Views/UIImageView+QDAdditions.h"
#include "Libraries/QDXScreens/Account/QDAddressScreenSupport.h"
#include "Libraries/QDXScreens/Account/QDEditAddressModel.h"
#include "Libraries/QDXScreens/Account/QDXAddNewAddressViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"

// Registering the three action methods by name is what lets the buttons and the confirm panel,
// which are given selector strings such as "confirmDeleteAddress", reach them.
QD_REGISTER_CLASS(QDXAddressInfoViewController, b) {
    b.property("address", &QDXAddressInfoViewController::address, &QDXAddressInfoViewController::setAddress);
    b.selector("setDefaultAddress", &QDXAddressInfoViewController::setDefaultAddress);
    b.selector("editAddress", &QDXAddressInfoViewController::editAddress);
    b.selector("confirmDeleteAddress", &QDXAddressInfoViewController::confirmDeleteAddress);
}

namespace {

// The change button's title colour (RGB 179, 160, 150).
constexpr double kAddressInfoChangeRed = 179, kAddressInfoChangeGreen = 160, kAddressInfoChangeBlue = 150;
// Between the title picture and the default-address mark after it.
constexpr double kAddressInfoMarkGap = 8;

// The window's root controller, which slides the confirm panel in and out.
std::shared_ptr<QDContainerViewController> addressInfoRootContainer(UIViewController& screen) {
    // An unloaded screen has no window to search through, so it gives null and callers quietly do
    // nothing.
    if (!screen.isViewLoaded()) return nullptr;
    auto window = screen.view()->window();
    // Null also comes back when the screen is off-window or the root is not a
    // QDContainerViewController.
    return window ? std::dynamic_pointer_cast<QDContainerViewController>(window->rootViewController()) : nullptr;
}

}  // namespace

QDXAddressInfoViewController::~QDXAddressInfoViewController() {
    // The model holds this screen under its ModelDelegate base pointer, so the same cast is needed
    // to find and remove that entry before the screen dies.
    if (editAddressModel_) editAddressModel_->removeDelegate(static_cast<const ModelDelegate*>(this));
}

const std::shared_ptr<QDEditAddressModel>& QDXAddressInfoViewController::editAddressModel() {
    return QDAddressScreenSupport::modelReportingTo(editAddressModel_, *this);
}

// Built once and cached, so a later setAddress does not change the rows until viewDidUnload drops
// this source.
const std::shared_ptr<QDListDataSource>& QDXAddressInfoViewController::listDataSource() {
    if (listDataSource_) return listDataSource_;
    std::vector<std::shared_ptr<NSObject>> rows;
    auto add = [&rows](std::string caption, std::string text) {
        auto item = std::make_shared<QDTableCaptionItem>();
        item->setCaption(std::move(caption));
        item->setText(std::move(text));
        rows.push_back(item);
    };
    // With no address the source gets an empty row list; missing optional fields show as empty
    // text.
    if (address_) {
        const auto& a = *address_;
        add("收件人姓名:", a.fullName.value_or(""));
        // The mobile row is skipped when mobile is unset or empty, leaving four rows; the
        // dereference is reached only when a non-empty value is present.
        if (!a.mobile.value_or("").empty()) add("手机号码:", *a.mobile);
        add("邮政编码:", a.post.value_or(""));
        add("所在地区:", a.division());
        add("详细地址:", a.addressDetail.value_or(""));
    }
    listDataSource_ = std::make_shared<QDListDataSource>(std::move(rows));
    return listDataSource_;
}

const std::shared_ptr<QDXVerifyViewController>& QDXAddressInfoViewController::verifyViewController() {
    if (verifyViewController_) return verifyViewController_;
    // The panel's close action holds the screen weakly so the panel does not keep it alive; once
    // the screen is gone, or has no container, closing does nothing.
    auto close = [weak = weakSelf<QDXAddressInfoViewController>()] {
        auto self = weak.lock();
        if (auto container = self ? addressInfoRootContainer(*self) : nullptr)
            container->dismissSlidedViewControllerAnimatedCompletion(true, [] {});
    };
    // The panel is as wide as the screen's view and 300 high, and it calls confirmDeleteAddress on
    // this screen by name.
    verifyViewController_ = QDXVerifyViewController::initWithFrameTitleConfirmTargetConfirmSelectorCompletion(
        CGRectMake(0, 0, view()->bounds().size.width, kVerifyPanelHeight), kDeleteConfirmTitle, this,
        "confirmDeleteAddress", close);
    return verifyViewController_;
}

void QDXAddressInfoViewController::loadView() {
    // The base builds the view, table and footer first; everything below hangs off those.
    QDStylizeMTViewController::loadView();
    auto root = view();
    auto footer = tableView()->tableFooterView();
    if (footer) {
        footer->setFrame(CGRectMake(0, 0, kInfoFooterSize.width, kInfoFooterSize.height));
        // A default address gets no default button; it gets the mark further down instead.
        if (!isDefaultAddress()) {
            defaultButton_ =
                UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
                    kDefaultButtonFrame, kDefaultImageName, kDefaultHighlightedImageName, kDefaultTitle,
                    QDXStyleSheet::globalFont("normalFont"), UIColor::blackColor(), "setDefaultAddress", this);
            footer->addSubview(defaultButton_);
        }
        // The table takes the footer's new height only when it is given again.
        tableView()->setTableFooterView(footer);
    }
    changeButton_ = UIButtonQDAdditions::initWithFrameImageNameHighlightedImageNameTitleTitleFontTitleColorSelectorDelegate(
        QDAddressScreenSupport::topButtonFrame(*root), kChangeImageName, kChangeHighlightedImageName, kChangeTitle,
        QDXStyleSheet::globalFont("smallFont"),
        UIColor::colorWithRedGreenBlueAlpha(kAddressInfoChangeRed / 255, kAddressInfoChangeGreen / 255,
                                            kAddressInfoChangeBlue / 255, 1),
        "editAddress", this);
    // A flexible left and bottom margin keep the button pinned to the top-right corner as the view
    // resizes.
    changeButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleBottomMargin);
    root->addSubview(changeButton_);
    if (isDefaultAddress()) {
        defaultMarkView_ = UIImageViewQDAdditions::initWithFrameImageName(kDefaultMarkFrame, kDefaultMarkImageName);
        // The title picture lies in the card's title band, where the mark's place would cover
        // it: the mark stands in that band right after the title, centred on it.
        auto title = titleImageView();
        if (auto card = title ? title->superview() : nullptr) {
            const CGRect words = title->frame();
            // For example, a title frame at x 20, y 10, 200 wide and 30 high puts the mark at x
            // 20+200+8 = 228 and y floor(25 - 10) = 15. The floor keeps it on whole points.
            defaultMarkView_->setFrame(CGRectMake(CGRectGetMaxX(words) + kAddressInfoMarkGap,
                                                  std::floor(CGRectGetMidY(words) - kDefaultMarkFrame.size.height / 2),
                                                  kDefaultMarkFrame.size.width, kDefaultMarkFrame.size.height));
            card->addSubview(defaultMarkView_);
        } else {
            // Without a title picture in a card, the mark falls back to its fixed frame on the
            // root view.
            root->addSubview(defaultMarkView_);
        }
    }
}

void QDXAddressInfoViewController::viewDidLoad() {
    QDStylizeMTViewController::viewDidLoad();
    // The table stays put, so its rows and footer have to fit inside its frame.
    tableView()->setScrollEnabled(false);
}

void QDXAddressInfoViewController::viewDidUnload() {
    QDStylizeMTViewController::viewDidUnload();
    // The delegate entry is removed before the model is released, so the model cannot call back
    // into a screen that no longer holds it.
    if (editAddressModel_) editAddressModel_->removeDelegate(static_cast<const ModelDelegate*>(this));
    editAddressModel_.reset();
    listDataSource_.reset();
    verifyViewController_.reset();
    changeButton_.reset();
    defaultButton_.reset();
    defaultMarkView_.reset();
}

void QDXAddressInfoViewController::viewWillAppear(bool animated) {
    QDStylizeMTViewController::viewWillAppear(animated);
    // The cached source is returned on every appear unless an unload has cleared it.
    setDataSource(listDataSource());
}

void QDXAddressInfoViewController::setDefaultAddress() {
    // Without an address the model is given no deliver id.
    editAddressModel()->editAddressStatusWithDeliverId(address_ ? address_->deliverId : std::nullopt);
}

void QDXAddressInfoViewController::editAddress() {
    // Outside a step navigation controller this does nothing; the form gets the same address
    // object.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->pushViewControllerAnimated(QDXAddNewAddressViewController::initWithShippingAddress(address_), true);
}

void QDXAddressInfoViewController::confirmAction() {
    // Deletion never starts here: the panel is only shown, sliding up from the bottom, and its
    // confirm button calls confirmDeleteAddress.
    if (auto container = addressInfoRootContainer(*this))
        container->slideModalViewControllerFromPositionAnimatedCompletion(
            verifyViewController(), QDContainerViewController::kSlidePositionBottom, true, [] {});
}

void QDXAddressInfoViewController::confirmDeleteAddress() {
    editAddressModel()->deleteAddressWithDeliverId(address_ ? address_->deliverId : std::nullopt);
}

void QDXAddressInfoViewController::modelDidFinishLoad(const std::shared_ptr<Model>& model) {
    // The base runs first; after that, loads from any model other than the edit model are ignored.
    QDStylizeMTViewController::modelDidFinishLoad(model);
    if (!model || model != editAddressModel_) return;
    // Both notifications are posted before the pop, so the address book and the default-address
    // views reload while this screen leaves; the banner is then cleared.
    QDAddressScreenSupport::post(QDAddressScreenSupport::kRefreshAllAddressNotification);
    QDAddressScreenSupport::post(QDAddressScreenSupport::kRefreshDefaultAddressNotification);
    QDAddressScreenSupport::popStep(*this, true);
    userPromptView()->setPromptViewString(std::nullopt);
}

void QDXAddressInfoViewController::modelDidFailLoadWithError(const std::shared_ptr<Model>& model,
                                                             const std::shared_ptr<NSError>& error) {
    QDStylizeMTViewController::modelDidFailLoadWithError(model, error);
    if (!model || model != editAddressModel_) return;
    // On failure the screen stays and the banner shows text derived from the error.
    userPromptView()->setPromptViewString(QDAddressScreenSupport::promptTextForError(error));
}
