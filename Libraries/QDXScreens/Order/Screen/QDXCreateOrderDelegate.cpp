/*
 * Supplies the confirm form's section headers and handles taps on them. It asks the
 * QDXCreateOrderDataSource for each section's title and row count and builds a header whose button
 * tag is the section index. A tap calls sectionClicked and reloads the table, which rebuilds every
 * header, so the arrow follows the new fold state. Dragging the table makes the screen's current
 * text field give up the keyboard.
 */
#include "QDXCreateOrderDelegate.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Platform/TableFramework/Controllers/TableViewController.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITextField.h"
#include "QDXCreateOrderDataSource.h"
#include "QDXCreateOrderLines.h"
#include "QDXCreateOrderViewController.h"

QD_REGISTER_CLASS(QDXCreateOrderDelegate, b) { b.selector("buttonClicked:", &QDXCreateOrderDelegate::buttonClicked); }

// Null when the table's data source is not a QDXCreateOrderDataSource; the header methods then
// show no header and buttonClicked does nothing.
QDXCreateOrderDataSource* QDXCreateOrderDelegate::formDataSource() const {
    return dynamic_cast<QDXCreateOrderDataSource*>(dataSource());
}

double QDXCreateOrderDelegate::tableViewHeightForHeaderInSection(UITableView* tableView, int64_t section) {
    auto* source = formDataSource();
    // A section without a title gets height 0, and tableViewViewForHeaderInSection returns no view
    // for it either.
    return source && source->tableViewTitleForHeaderInSection(tableView, section) ? kHeaderHeight : 0;
}

std::shared_ptr<UIView> QDXCreateOrderDelegate::tableViewViewForHeaderInSection(UITableView* tableView,
                                                                               int64_t section) {
    auto* source = formDataSource();
    const auto title = source ? source->tableViewTitleForHeaderInSection(tableView, section) : std::nullopt;
    if (!title) return nullptr;
    const double width = tableView->bounds().size.width;
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    // Colour components are fractions, so 244 / 255, about 0.957, is used for each of red, green
    // and blue.
    header->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(kHeaderGrey / 255, kHeaderGrey / 255, kHeaderGrey / 255, 1));

    auto label = std::make_shared<UILabel>(CGRectMake(kTitleX, 0, width, kHeaderHeight));
    label->setText(*title);
    label->setFont(QDXStyleSheet::globalFont("smallFont"));
    label->setTextColor(QDXStyleSheet::globalColor("light136GrayColor"));
    label->setBackgroundColor(UIColor::clearColor());
    header->addSubview(label);

    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(header->bounds());
    button->setBackgroundColor(UIColor::clearColor());
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // The tag carries the section index to buttonClicked, which receives only the sender.
    button->setTag(section);
    button->addTargetActionForControlEvents(this, "buttonClicked:", UIControlEventTouchUpInside);
    header->addSubview(button);

    // A section is open while the data source returns rows for it; a folded section reports 0 rows
    // and shows the right arrow.
    const bool open = source->tableViewNumberOfRowsInSection(tableView, section) > 0;
    auto arrow = std::make_shared<UIImageView>(CGRectMake(0, 0, kArrowWidth, kHeaderHeight));
    arrow->setContentMode(UIViewContentModeCenter);
    arrow->setImage(URLImageResponse::cachedImageForURL(open ? kArrowDownImageURL : kArrowRightImageURL));
    header->addSubview(arrow);

    // The line fills the header's last point: y is 30 - 1 = 29 and the height is 1.
    header->addSubview(QDXCreateOrderLines::lineViewWithFrame(CGRectMake(0, kHeaderHeight - 1, width, 1)));
    return header;
}

void QDXCreateOrderDelegate::buttonClicked(const std::shared_ptr<NSObject>& sender) {
    auto button = std::dynamic_pointer_cast<UIView>(sender);
    auto* source = formDataSource();
    if (!button || !source) return;
    source->sectionClicked(button->tag());
    // The reload is what shows the change, since sectionClicked only edits the data source's
    // items; it also rebuilds the header, so the arrow turns.
    if (auto* screen = controller()) screen->tableView()->reloadData();
}

void QDXCreateOrderDelegate::scrollViewWillBeginDragging(UIScrollView*) {
    auto* screen = dynamic_cast<QDXCreateOrderViewController*>(controller());
    if (!screen) return;
    // Acts only on the confirm-order screen: the field being edited, if there is one, gives up the
    // keyboard.
    if (const auto& field = screen->currentTextField()) field->resignFirstResponder();
}
