/*
 * Lists certificate types by name in a table, checking each row whose name equals the current
 * name, and on selection closes the popover it sits in and reports the chosen type's name and type
 * to a weakly held delegate.
 */
#include "SPCertificateTypeViewController.h"

#include "Libraries/SPForQuenda/Models/SPCertTypeInfo.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPopoverController.h"
#include "Platform/UIKit/UITableViewCell.h"

QD_IMPLEMENT_CLASS(SPCertificateTypeViewController)

SPCertificateTypeViewController::SPCertificateTypeViewController(UITableViewStyle style,
                                                                 std::vector<std::shared_ptr<SPCertTypeInfo>> certTypes,
                                                                 std::string currentName)
    : UITableViewController(style), certTypeArray_(std::move(certTypes)), currentName_(std::move(currentName)) {
    setTitle(kTitle);
}

int64_t SPCertificateTypeViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t) {
    return int64_t(certTypeArray_.size());
}

std::shared_ptr<UITableViewCell> SPCertificateTypeViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, kCellIdentifier);
    std::shared_ptr<SPCertTypeInfo> type;
    // An out-of-range row leaves type null, giving an empty, unchecked cell.
    if (indexPath.row() >= 0 && size_t(indexPath.row()) < certTypeArray_.size()) type = certTypeArray_[size_t(indexPath.row())];
    cell->textLabel()->setText(type ? type->name() : std::string());
    // Matched by name, so several types with the current name are all checked.
    bool current = type && type->name() == currentName_;
    cell->setAccessoryType(current ? UITableViewCellAccessoryCheckmark : UITableViewCellAccessoryNone);
    return cell;
}

void SPCertificateTypeViewController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.row() < 0 || size_t(indexPath.row()) >= certTypeArray_.size()) return;
    auto type = certTypeArray_[size_t(indexPath.row())];
    // Holds a strong reference so this controller stays alive for the delegate call even if
    // closing the popover releases it.
    auto keep = weak_from_this().lock();
    if (auto popover = currentPopoverView()) popover->dismissPopoverAnimated(true);
    // A gone delegate means the selection only closes the popover.
    if (auto d = delegate_.lock(); d && type) d->selectOneCertTypeAndValue(type->name(), type->type());
}
