/*
 * Adds click recording and the way back to the icon column. Clicks are recorded on the split
 * screen found around this controller.
 */
#include "QDXItemSearchIconViewController.h"

#include "Libraries/QDSDK/Classes/UserTrack/QDXPage.h"
#include "Libraries/QDUI/Controllers/QDSplitViewController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDSplitViewController.h"
#include "QDXSearchIconColumnSupport.h"

QD_REGISTER_CLASS(QDXItemSearchIconViewController, b) {
    b.property("preContentViewController", &QDXItemSearchIconViewController::preContentViewController,
               &QDXItemSearchIconViewController::setPreContentViewController);
    b.selector("backButtonClicked:", &QDXItemSearchIconViewController::backButtonClicked);
}

void QDXItemSearchIconViewController::recordClick(const char* name) {
    // Outside a split screen, the click is recorded with an empty value.
    auto split = UIViewControllerQDSplitViewController::qdSplitViewController(*this);
    QDXPage::ctrlClickedOnPage(name, split ? Value(std::static_pointer_cast<NSObject>(split)) : Value());
}

void QDXItemSearchIconViewController::backButtonClicked(const std::shared_ptr<NSObject>&) {
    recordClick(kBackClickName);
    // The controller is held weakly, so this may pass null once it has been released.
    QDXSearchIconColumnSupport::goBack(*this, preContentViewController());
}

void QDXItemSearchIconViewController::didSelectObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                 const NSIndexPath& indexPath) {
    // The base class handles the tap before the click is recorded.
    QDIconTableViewController::didSelectObjectAtIndexPath(object, indexPath);
    static constexpr const char* kRowClickNames[] = {kCategoryClickName, kLocationClickName, kFilterClickName};
    const int64_t row = indexPath.row();
    // Only rows 0 to 2 are recorded; a tap on row 3 or later records nothing.
    if (row >= 0 && row < 3) recordClick(kRowClickNames[row]);
}
