/*
 * Builds the cart table's section headers and keeps cart rows that scroll in in the screen's edit
 * mode. A header appears only when the data source gives a title. Valid groups get background
 * images and a full-width select-seller button whose tag carries the section; invalid ones get a
 * grey strip with a bottom line. Both get the four column captions on top. Pressing the seller
 * button flips its state, writes it to the shared cart helper and asks the screen to refresh
 * without reloading.
 */
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDelegate.h"

#include "Libraries/QDUI/Views/UIView+QDXBgImage.h"
#include "Libraries/QDXScreens/Cart/QDCartHelper.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListCell.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartListDataSource.h"
#include "Libraries/QDXScreens/Cart/Screen/QDXCartViewController.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

// Registers the action name used by the seller button's target-action, so the string given in
// validHeaderViewInSection resolves to selectedButtonPressed.
QD_REGISTER_CLASS(QDXCartListDelegate, b) {
    b.selector("selectedButtonPressed:", &QDXCartListDelegate::selectedButtonPressed);
}

namespace {

constexpr double kCartHeaderFontSize = 14, kCartHeaderMinimumFontSize = 10;
constexpr double kCartHeaderTextWhite = 0.4;
constexpr CGRect kCartSellerCaptionFrame{{55, 0}, {240, 50}};
constexpr CGRect kCartUnitPriceCaptionFrame{{370, 0}, {90, 50}};
constexpr double kCartTotalCaptionWidth = 80, kCartTotalCaptionRightMargin = 20;
constexpr double kCartInvalidHeaderWhite = 0.906, kCartInvalidHeaderLineWhite = 0.878;

// Gives every header caption the same look: system font 14 and grey text at white 0.4 on a clear
// background.
std::shared_ptr<UILabel> cartHeaderCaption(const CGRect& frame, const std::string& text, UITextAlignment alignment) {
    auto label = std::make_shared<UILabel>(frame);
    label->setText(text);
    label->setFont(UIFont::systemFontOfSize(kCartHeaderFontSize));
    label->setTextColor(UIColor::colorWithWhiteAlpha(kCartHeaderTextWhite, 1));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

std::shared_ptr<QDXCartListDelegate> QDXCartListDelegate::initWithController(TableViewController* controller,
                                                                             std::shared_ptr<QDCartHelper> cartHelper) {
    auto delegate = std::make_shared<QDXCartListDelegate>(controller);
    delegate->cartHelper_ = std::move(cartHelper);
    return delegate;
}

void QDXCartListDelegate::configHeaderViewWithTitleSuperView(const std::optional<std::string>& title, UIView& superView) {
    const double width = superView.bounds().size.width;
    superView.addSubview(cartHeaderCaption(kCartSellerCaptionFrame, std::string("卖家") + ":" + title.value_or(""),
                                           UITextAlignmentLeft));
    superView.addSubview(cartHeaderCaption(kCartUnitPriceCaptionFrame, "单价(元)", UITextAlignmentCenter));
    // The total caption stays 20 points from the right edge and keeps a flexible left margin, so
    // it tracks width changes. For example, a 768-wide header puts it at x = 668.
    const double totalX = width - kCartTotalCaptionRightMargin - kCartTotalCaptionWidth;
    auto total = cartHeaderCaption(CGRectMake(totalX, 0, kCartTotalCaptionWidth, kHeaderHeight), "商品总价(元)",
                                   UITextAlignmentRight);
    total->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    total->setAdjustsFontSizeToFitWidth(true);
    total->setMinimumFontSize(kCartHeaderMinimumFontSize);
    superView.addSubview(total);
    // The quantity caption fills the gap between the unit-price caption's right edge (460) and the
    // total caption, which is 208 wide in the 768 example. On narrow headers the gap clamps to 0,
    // and the flexible width lets the caption stretch with the header.
    const double quantityX = CGRectGetMaxX(kCartUnitPriceCaptionFrame);
    auto quantity = cartHeaderCaption(CGRectMake(quantityX, 0, std::max(0.0, totalX - quantityX), kHeaderHeight), "数量",
                                      UITextAlignmentCenter);
    quantity->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    superView.addSubview(quantity);
}

std::shared_ptr<UIView> QDXCartListDelegate::validHeaderViewInSection(UITableView* tableView, int64_t section) {
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, tableView ? tableView->bounds().size.width : 0, kHeaderHeight));
    header->setClipsToBounds(true);
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    UIViewQDXBgImage::addBgImageWithImageName(*header, kHeaderImageName);
    UIViewQDXBgImage::addBgImageWithImageName(*header, kBackgroundImageName);

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(CGRectMake(0, 0, kHeaderButtonWidth, kHeaderHeight));
    // The tag is section + 1, and selectedButtonPressed subtracts 1 to get the group index back.
    // That index equals the section because valid groups start at section 0.
    button->setTag(section + 1);
    auto normal = UIImage::imageNamed(kSellerUnselectedImageName);
    button->setImageForState(normal, UIControlStateNormal);
    button->setImageForState(UIImage::imageNamed(kSellerSelectedImageName), UIControlStateSelected);
    // Centres the image vertically and places it 19 points from the left, with the right inset
    // taking the rest. For example, a 20 x 20 image gives top and bottom insets of 15 and a right
    // inset of 768 − 19 − 20 = 729. Without an image the size is zero and the vertical inset is
    // 25.
    const CGSize size = normal ? normal->size() : CGSizeZero;
    const double vertical = (kHeaderHeight - size.height) / 2;
    button->setImageEdgeInsets(
        UIEdgeInsets{vertical, kHeaderImageLeft, vertical, kHeaderButtonWidth - kHeaderImageLeft - size.width});
    // The initial state comes from the helper; with no helper the button starts unselected.
    button->setSelected(cartHelper_ && cartHelper_->isSellerSelectedAtIndex(int(section)));
    button->addTargetActionForControlEvents(this, "selectedButtonPressed:", UIControlEventTouchUpInside);
    header->addSubview(button);
    return header;
}

std::shared_ptr<UIView> QDXCartListDelegate::invalidHeaderView(UITableView* tableView) {
    const double width = tableView ? tableView->bounds().size.width : 0;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(UIColor::colorWithWhiteAlpha(kCartInvalidHeaderWhite, 1));
    header->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // Draws a 1-point line along the header's bottom edge, at y = 49.
    auto line = std::make_shared<UIView>(CGRectMake(0, kHeaderHeight - 1, width, 1));
    line->setBackgroundColor(UIColor::colorWithWhiteAlpha(kCartInvalidHeaderLineWhite, 1));
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    header->addSubview(line);
    return header;
}

void QDXCartListDelegate::selectedButtonPressed(const std::shared_ptr<UIButton>& button) {
    if (!button) return;
    // The button flips first, and its new state is what the helper receives, so the button and the
    // helper agree even though the table is not reloaded.
    button->setSelected(!button->isSelected());
    if (cartHelper_) cartHelper_->setSellerdAtIndexSelect(int(button->tag() - 1), button->isSelected());
    // Refreshes without reloading the table. Only a controller that is a QDXCartViewController
    // gets this call.
    if (auto* screen = dynamic_cast<QDXCartViewController*>(controller())) screen->refreshDisplayNeedReload(false);
}

double QDXCartListDelegate::tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) {
    auto* source = tableView ? tableView->dataSource() : nullptr;
    // Sections without a title (the count row, groups without a seller, sections past the groups)
    // get zero height, matching the nil view below.
    return source && source->tableViewTitleForHeaderInSection(tableView, section) ? kHeaderHeight : 0;
}

std::shared_ptr<UIView> QDXCartListDelegate::tableViewViewForHeaderInSection(UITableView* tableView, int64_t section) {
    auto* source = tableView ? tableView->dataSource() : nullptr;
    auto title = source ? source->tableViewTitleForHeaderInSection(tableView, section) : std::nullopt;
    if (!title) return nullptr;
    auto* cart = dynamic_cast<QDXCartListDataSource*>(source);
    // Only a cart data source can mark a section invalid; any other source gets the valid header.
    auto header = cart && !cart->isValidSection(section) ? invalidHeaderView(tableView)
                                                         : validHeaderViewInSection(tableView, section);
    // The captions are added after the background views, so they lie above them.
    configHeaderViewWithTitleSuperView(title, *header);
    return header;
}

void QDXCartListDelegate::tableViewWillDisplayCellForRowAtIndexPath(UITableView* tableView, UITableViewCell* cell,
                                                                    const NSIndexPath& indexPath) {
    // The base behaviour runs first. Then each cart row takes the delegate's edit flag, so rows
    // that scroll in match the others.
    TableViewVarHeightDelegate::tableViewWillDisplayCellForRowAtIndexPath(tableView, cell, indexPath);
    if (auto* row = dynamic_cast<QDXCartListCell*>(cell)) row->setEditing(isCellEditing_);
}
