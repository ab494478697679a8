/*
 * Shows the copy pane. initWithItemDetialModel stores the model and builds the single cell and its
 * button before any view exists. loadView then makes a table, with a header label, that serves
 * that one cell; the controller is the table's own data source and delegate. A tap reaches
 * copyAction: through the registered selector: it records the click, writes the title and web link
 * to the pasteboard, and shows a short HUD if the view is loaded.
 */
#include "QDXItemShareListViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/Device/UIPasteboard.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"

QD_REGISTER_CLASS(QDXItemShareListViewController, b) {
    // Registered so that the button's target-action, given by name, resolves to copyAction.
    b.selector("copyAction:", &QDXItemShareListViewController::copyAction);
}

namespace {

// Caps of 6 on the left and right keep the button image's ends from stretching.
constexpr UIEdgeInsets kShareListButtonCaps{0, 6, 0, 6};

std::shared_ptr<UIFont> shareListFont() {
    auto font = QDXStyleSheet::globalFont("size20Font");
    // Falls back to the 20-point system font when the style sheet gives no size20Font.
    return font ? font : UIFont::systemFontOfSize(20);
}

}  // namespace

std::shared_ptr<QDXItemShareListViewController> QDXItemShareListViewController::initWithItemDetialModel(
    std::shared_ptr<QDKapiItemDetailModel> model) {
    auto controller = std::make_shared<QDXItemShareListViewController>();
    controller->itemDetailModel_ = std::move(model);
    controller->setupViews();
    return controller;
}

void QDXItemShareListViewController::setupViews() {
    copyCell_ = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCopyCellIdentifier);
    copyCell_->setSelectionStyle(UITableViewCellSelectionStyleNone);
    copyButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    copyButton_->setFrame(kCopyButtonFrame);
    copyButton_->setTitleForState(kCopyButtonTitle, UIControlStateNormal);
    copyButton_->titleLabel()->setFont(shareListFont());
    copyButton_->setTitleColorForState(QDXStyleSheet::globalColor("light102GrayColor"), UIControlStateNormal);
    // A state gets its background only if the image is already cached for its URL; otherwise that
    // state has no background image.
    for (auto [url, state] : {std::pair{kButtonImageURL, UIControlStateNormal},
                              std::pair{kButtonHighlightedImageURL, UIControlStateHighlighted}})
        if (auto image = URLImageResponse::cachedImageForURL(url))
            copyButton_->setBackgroundImageForState(UIImageResizable::qdResizableImageWithCapInsets(*image, kShareListButtonCaps),
                                                    state);
    // The target is a raw this; the button sits inside copyCell_, which the controller owns.
    copyButton_->addTargetActionForControlEvents(this, "copyAction:", UIControlEventTouchUpInside);
    copyCell_->contentView()->addSubview(copyButton_);
}

void QDXItemShareListViewController::loadView() {
    // The view is the header's width by 748 high; the table fills it and flexes with it.
    auto view = std::make_shared<UIView>(CGRectMake(0, 0, kHeaderSize.width, 748));
    tableView_ = std::make_shared<UITableView>(view->bounds(), UITableViewStylePlain);
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    // The controller serves as both delegate and data source: one row, 70 high.
    tableView_->setDelegate(this);
    tableView_->setDataSource(this);

    auto header = std::make_shared<UIView>(CGRect{{0, 0}, kHeaderSize});
    auto label = std::make_shared<UILabel>();
    label->setFont(shareListFont());
    label->setTextColor(UIColor::blackColor());
    label->setText(kHeaderText);
    label->sizeToFit();
    label->setFrame(CGRect{kHeaderLabelOrigin, label->frame().size});
    header->addSubview(label);
    tableView_->setTableHeaderView(header);

    view->addSubview(tableView_);
    setView(view);
}

void QDXItemShareListViewController::viewDidUnload() {
    UIViewController::viewDidUnload();
    // Only the table is released; copyCell_ and its button persist, so the same cell returns when
    // the view loads again.
    tableView_.reset();
}

std::shared_ptr<UITableViewCell> QDXItemShareListViewController::tableViewCellForRowAtIndexPath(UITableView*,
                                                                                              const NSIndexPath&) {
    // The same cell is returned for the single row.
    return copyCell_;
}

void QDXItemShareListViewController::copyAction(const std::shared_ptr<NSObject>&) {
    QDXPage::ctrlClickedOnPage(kCopyControlName, Value(kTrackedPageName));
    std::string title;
    std::string link;
    // A missing item or title leaves the title empty; with no model, both parts are empty and the
    // pasteboard gets a lone newline.
    if (itemDetailModel_) {
        if (itemDetailModel_->item) title = itemDetailModel_->item->title.value_or("");
        link = itemDetailModel_->itemLinkForWeb();
    }
    UIPasteboard::generalPasteboard()->setString(title + "\n" + link);
    // Tracking and copying happen even when the view is not loaded; only the confirmation needs
    // the view.
    if (!isViewLoaded()) return;
    std::shared_ptr<UIView> over = view()->window();
    // The HUD goes over the window, or over the view itself when it is not in a window.
    if (!over) over = view();
    QDProgressHUDHelper::sharedHUDHelper()->showTextInViewHideAfterDelay(kCopiedText, over, kCopiedHUDSeconds);
}
