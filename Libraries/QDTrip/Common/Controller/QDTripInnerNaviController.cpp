/*
 * Holds identity/page pairs and shows one page at a time as a sub-controller. A forward request
 * finds or makes its page through getToController, hands it the request, swaps it in and adds
 * GoAnimeClass. A backward request shows the From page again in place of the To page, with
 * BackAnimeClass. The destroying variants do the same swap first and prune the table afterwards.
 */
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"

#include <algorithm>

#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"
#include "Libraries/QDTrip/EasyCore/EasyCoreAssert.h"
#include "Platform/QuartzCore/CALayer.h"

QD_IMPLEMENT_CLASS(QDTripInnerNaviController)

// Requests are fixed in code: a wrong one is a programming error (EASY_CORE_ASSERT).

void QDTripInnerNaviController::initWithFrame(const CGRect& frame) {
    QDTripViewController::initWithFrame(frame);
    view()->setClipsToBounds(true);
}

CGRect QDTripInnerNaviController::pageFrame() {
    const CGSize size = view()->bounds().size;
    return CGRectMake(0, 0, size.width, size.height);
}

std::shared_ptr<QDTripViewController> QDTripInnerNaviController::pageWithID(const Bytes& identity) const {
    // An empty identity never matches, so a request without ToControllerID always gets a new page
    // from getToController.
    if (identity.empty()) return nullptr;
    for (const auto& [key, page] : pages_)
        if (key == identity) return page;
    return nullptr;
}

void QDTripInnerNaviController::removePageWithID(const Bytes& identity) {
    // Only the table changes here; the callers take the page off screen themselves. An unknown
    // identity changes nothing.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.first == identity; }),
                 pages_.end());
}

std::shared_ptr<QDTripViewController> QDTripInnerNaviController::getToController(const Info& info) {
    if (auto page = pageWithID(info->ToControllerID)) return page;
    auto page = controllerWithClassNameFrame(info->ToClassName, pageFrame());
    EASY_CORE_ASSERT(page != nullptr, "ToClassName names no QDTripViewController class");
    // Writing the uuid back into the request lets later steps, such as the destroy-all pass, find
    // this page by ToControllerID.
    if (info->ToControllerID.empty()) info->ToControllerID = page->uuid();
    pages_.emplace_back(info->ToControllerID, page);
    return page;
}

void QDTripInnerNaviController::addTransitionNamed(const std::string& className) {
    if (className.empty()) return;
    // A name that is no BaseNaviAnime subclass yields nil, and the swap then happens without
    // animation.
    auto anime = std::dynamic_pointer_cast<BaseNaviAnime>(NSObjectCreateByName(className, BaseNaviAnime::staticClass()));
    if (!anime) return;
    if (auto transition = anime->getCATransitionAnime()) view()->layer()->addAnimation(transition, anime->getAnimeName());
}

// Once the source is gone the request no longer leads back, so the way-back fields are emptied.
void QDTripInnerNaviController::clearWayBack(QDTripNavigationInfo& info) {
    info.FromControllerID.clear();
    info.FromClassName.clear();
    info.BackAnimeClass.clear();
}

void QDTripInnerNaviController::goToPageWith(const Info& info, const Value& data) {
    EASY_CORE_ASSERT(info != nullptr, "navigation request is nil");
    Class toClass = NSClassFromString(info->ToClassName);
    EASY_CORE_ASSERT(toClass && toClass->isSubclassOfClass(QDTripViewController::staticClass()),
                   "ToClassName names no QDTripViewController class");
    auto self = std::static_pointer_cast<QDTripInnerNaviController>(shared_from_this());
    auto to = getToController(info);
    auto from = pageWithID(info->FromControllerID);

    // The page receives the request itself and later passes it to backToPage, where From and To
    // name the way back.
    to->setMetadataWithkey(Value(info), "navi");
    if (!data.isNil()) to->setMetadataWithkey(data, "enter");
    to->viewWillAppear(true);
    to->view()->setFrame(pageFrame());
    to->updateLayout(getUIInterfaceOrientation());
    // A nil source, from an empty or unknown FromControllerID, leaves nothing to remove.
    if (from) removeSubViewController(from);
    addSubViewController(to);
    addTransitionNamed(info->GoAnimeClass);
    to->viewDidAppear(true);
    to->setInnerNaviController(self);
}

void QDTripInnerNaviController::goToPageAndDestroyWith(const Info& info, const Value& data) {
    goToPageWith(info, data);
    removePageWithID(info->FromControllerID);
    clearWayBack(*info);
}

void QDTripInnerNaviController::goToPageAndDestroyAllWith(const Info& info, const Value& data) {
    goToPageWith(info, data);
    auto shown = pageWithID(info->ToControllerID);
    // Iterates a copy of the table; only pages whose view is loaded and on screen are detached.
    for (const auto& [key, page] : PageTable(pages_)) {
        if (page == shown) continue;
        if (auto pageView = page->viewIfLoaded(); pageView && pageView->superview()) removeSubViewController(page);
    }
    // Keeps just the shown page, found again through the ToControllerID that getToController
    // filled.
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), [&](const auto& entry) { return entry.second != shown; }),
                 pages_.end());
    clearWayBack(*info);
}

void QDTripInnerNaviController::backToPageWith(const Info& info, const Value& data) {
    EASY_CORE_ASSERT(info != nullptr, "navigation request is nil");
    // For the request page B got from page A, From names A, which is shown again, and To names B,
    // which is taken off.
    auto source = pageWithID(info->FromControllerID);
    auto target = pageWithID(info->ToControllerID);
    EASY_CORE_ASSERT(source && target, "the request names no source and target page of the table");
    auto keep = std::static_pointer_cast<QDTripInnerNaviController>(shared_from_this());

    if (!data.isNil()) source->setMetadataWithkey(data, "back");
    source->viewWillAppear(true);
    source->updateLayout(getUIInterfaceOrientation());
    removeSubViewController(target);
    addSubViewController(source);
    addTransitionNamed(info->BackAnimeClass);
    source->viewDidAppear(true);
}

void QDTripInnerNaviController::backToPageAndDestroyWith(const Info& info, const Value& data) {
    backToPageWith(info, data);
    removePageWithID(info->ToControllerID);
}

void QDTripInnerNaviController::updateLayout(UIInterfaceOrientation orientation) {
    QDTripViewController::updateLayout(orientation);
    const CGRect frame = pageFrame();
    // Hidden pages are resized too, so a page shown again later matches the current bounds.
    for (const auto& [key, page] : PageTable(pages_)) {
        page->view()->setFrame(frame);
        page->updateLayout(orientation);
    }
}
