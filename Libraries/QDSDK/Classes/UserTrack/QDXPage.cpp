/*
 * Filters page events before they reach QDSPage. checkPage drops pages that have no object and
 * pages whose class name exactly matches pagesNotRecord. manuallyCheck splits enter and leave into
 * an automatic path and a manual path, so each page reports through exactly one of them. Control
 * events need only checkPage, and content changes go straight to QDUserTrack rather than through
 * QDSPage.
 */
#include "QDXPage.h"

#include <algorithm>

#include "QDUserTrack.h"
#include "UIViewController+QDUserTrack.h"
#include "Platform/Runtime/NSObject.h"

const std::vector<std::string>& QDXPage::pagesNotRecord() {
    // Built once on first call and shared after that. A match must be the exact class name, so a
    // subclass of a listed screen is still recorded.
    static const std::vector<std::string> pages = {
        "QDExtraViewContainerController", "QDStepNavigationController", "QDNavigationController",
        "QDToolbarController", "QDContainerViewController", "QDXItemSearchIconViewController",
        "QDXItemSearchViewController", "QDShopIconViewController", "QDXShopViewController",
        "QDXAuctionInfoViewController", "QDXCreateOrderViewController", "QDXShopListViewController",
        "QDXShopListIconViewController", "QDItemDetailIconTableViewController", "QDXItemDetailTabBarController",
        "QDXItemDetailViewController", "QDXSwarmNavViewController", "QDXItemDetailHomeController",
    };
    return pages;
}

bool QDXPage::manuallyCheck(const Value& page) { return QDUserTrackPageData::userTrackManually(page); }

bool QDXPage::checkPage(const Value& page) {
    // A page given by name has no class to check, so it is always accepted.
    if (page.isString()) return true;
    if (!page.isObject() || !page.object()) return false;
    const auto& excluded = pagesNotRecord();
    return std::find(excluded.begin(), excluded.end(), page.object()->className()) == excluded.end();
}

void QDXPage::enter(const Value& page) {
    // The automatic enter is skipped for manual pages, so their own enterManually call does not
    // record a second enter.
    if (checkPage(page) && !manuallyCheck(page)) QDSPage::enter(page);
}

void QDXPage::leave(const Value& page) {
    if (checkPage(page) && !manuallyCheck(page)) QDSPage::leave(page);
}

void QDXPage::enterManually(const Value& page) {
    if (checkPage(page) && manuallyCheck(page)) QDSPage::enter(page);
}

void QDXPage::leaveManually(const Value& page) {
    if (checkPage(page) && manuallyCheck(page)) QDSPage::leave(page);
}

void QDXPage::ctrlClickedOnPage(const std::string& control, const Value& page) {
    if (checkPage(page)) QDSPage::ctrlClickedOnPage(control, page);
}

void QDXPage::itemSelectedOnPage(const std::string& item, const Value& page) {
    if (checkPage(page)) QDSPage::itemSelectedOnPage(item, page);
}

void QDXPage::ctrlLongClickedOnPage(const std::string& control, const Value& page) {
    if (checkPage(page)) QDSPage::ctrlLongClickedOnPage(control, page);
}

void QDXPage::controlSlideOnPage(const std::string& control, const Value& page) {
    if (checkPage(page)) QDSPage::controlSlideOnPage(control, page);
}

// currentPage yields a page name string, which checkPage always accepts, so the click is passed on
// to QDSPage.
void QDXPage::ctrlClicked(const std::string& control) { ctrlClickedOnPage(control, QDUserTrack::currentPage()); }

void QDXPage::pageContentChangeReason(const Value& page, const std::string& reason) {
    if (checkPage(page)) QDUserTrack::trackPageContentChange(page, reason);
}
