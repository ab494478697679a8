// The tablet application's host hooks of the page kit (installed at start-up with
// QDPageKitHelper::setDefaultHelper):
//
// - login: the login gate "QDXUserAuthorizer", found by name, with its class selector
//   "authorizeWithCompletion:"; after a successful login the target opens the item
//   ("navigateWithPageItem:"). Without a gate, or on a cancelled login, nothing opens.
// - extra information: an item URL opened from a page table screen (a kind of
//   QDXPageTableViewController) goes with the screen's list model ("_data_model": the
//   pagination model of a paged table once its first page has arrived, else the page model)
//   and the position of the item in its item objects ("_current_index": the last object
//   whose "item_id" is the URL's item id, 0 without one), so the item detail pages through
//   the list.
// - tracking: a click on an item whose page has a tracking code and which has one of its own
//   is recorded (event 2101) with the item's tracking data.
#pragma once

#include "Libraries/QDPageKit/QDPageKitHelper.h"

class QDPageKitiPadHelper : public QDPageKitHelper {
    QD_CLASS(QDPageKitiPadHelper, QDPageKitHelper)
public:
    static constexpr const char* kLoginGateClass = "QDXUserAuthorizer";
    static constexpr const char* kLoginGateSelector = "authorizeWithCompletion:";

    QDPageKitiPadHelper() = default;

    void loginWithTargetPageItem(const std::shared_ptr<NSObject>& target, const std::shared_ptr<NSObject>& item) override;
    Value extraInfoForPageItemSourceView(const std::shared_ptr<NSObject>& item, const std::shared_ptr<UIView>& view) override;
    void trackPageItem(const std::shared_ptr<NSObject>& item) override;
};
