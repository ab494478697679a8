// The list of identity-document types the new-card form offers, shown in a
// popover from the form's type selector: titled "证件类型", one row per type with
// its name, the row of the current type checked. Choosing a row closes the popover
// and tells the delegate the type's name and value.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UITableViewController.h"
#include "Platform/UIKit/WeakDelegate.h"

class SPCertTypeInfo;
class UIPopoverController;

class SPCertificateTypeViewControllerDelegate {
public:
    virtual ~SPCertificateTypeViewControllerDelegate() = default;
    virtual void selectOneCertTypeAndValue(const std::string& name, const std::string& type) = 0;
};

class SPCertificateTypeViewController : public UITableViewController {
    QD_CLASS(SPCertificateTypeViewController, UITableViewController)
public:
    static constexpr const char* kTitle = "证件类型";
    static constexpr const char* kCellIdentifier = "Cell";

    // initWithStyle:WithCertTypeArray:AndCurrentSelected:.
    SPCertificateTypeViewController(UITableViewStyle style, std::vector<std::shared_ptr<SPCertTypeInfo>> certTypes,
                                    std::string currentName);

    const std::vector<std::shared_ptr<SPCertTypeInfo>>& certTypeArray() const { return certTypeArray_; }
    const std::string& currentName() const { return currentName_; }
    // The popover that shows the list (not retained: the popover holds the list).
    std::shared_ptr<UIPopoverController> currentPopoverView() const { return currentPopoverView_.lock(); }
    void setCurrentPopoverView(const std::shared_ptr<UIPopoverController>& popover) { currentPopoverView_ = popover; }
    SPCertificateTypeViewControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<SPCertificateTypeViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    int64_t tableViewNumberOfRowsInSection(UITableView* tableView, int64_t section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView,
                                                                  const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    std::vector<std::shared_ptr<SPCertTypeInfo>> certTypeArray_;
    std::string currentName_;
    std::weak_ptr<UIPopoverController> currentPopoverView_;
    WeakDelegate<SPCertificateTypeViewControllerDelegate> delegate_;
};
