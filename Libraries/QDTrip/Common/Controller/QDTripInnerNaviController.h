// The page navigator: a flight screen that shows one page (its one sub-controller) at
// a time inside its bounds, keeps its pages by identity ("uuid") in a page table, makes
// them by class name, swaps them with a named transition (BaseNaviAnime) added to its
// view's layer, and hands data forward under "enter" and back under "back".
//
// A page stays in the table, with its state, until a destroying operation removes it;
// a page taken off the screen otherwise is shown again by a request naming its
// identity. The usual pattern (page A opens B, B comes back with a result):
//
//   // in A
//   auto info = std::make_shared<QDTripNavigationInfo>();
//   info->FromControllerID = uuid();
//   info->ToClassName = "QDFlightBirthdayController";
//   info->GoAnimeClass = "FlipR2LAnime";
//   info->BackAnimeClass = "FlipL2RAnime";
//   innerNaviController()->goToPageWith(info, Value::dictionary({{"birthday", birthday}}));
//   // in B, when done: A finds the result under "back" in its will-appear step
//   auto navi = getMetadataWithKey("navi").objectAs<QDTripNavigationInfo>();
//   innerNaviController()->backToPageAndDestroyWith(navi, result);
//
// A class name that names no flight screen class, or a way back without a valid source
// and target page, stops the program; a transition name that names no transition
// class shows the page without animation. Main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Libraries/QDTrip/Common/Controller/QDTripNavigationInfo.h"
#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

class QDTripInnerNaviController : public QDTripViewController {
    QD_CLASS(QDTripInnerNaviController, QDTripViewController)
public:
    using Info = std::shared_ptr<QDTripNavigationInfo>;
    using PageTable = std::vector<std::pair<Bytes, std::shared_ptr<QDTripViewController>>>;

    QDTripInnerNaviController() = default;
    // The base's, with clipping on.
    void initWithFrame(const CGRect& frame) override;

    // The page named by ToControllerID, or a new page of ToClassName with the
    // navigator's size (its "uuid" fills an empty ToControllerID), entered in the table.
    std::shared_ptr<QDTripViewController> getToController(const Info& info);

    void goToPage(const Info& info) { goToPageWith(info, Value()); }
    void goToPageWith(const Info& info, const Value& data);
    // Then removes the source page from the table and clears the way back.
    void goToPageAndDestroy(const Info& info) { goToPageAndDestroyWith(info, Value()); }
    void goToPageAndDestroyWith(const Info& info, const Value& data);
    // Then removes every other page and clears the way back.
    void goToPageAndDestroyAll(const Info& info) { goToPageAndDestroyAllWith(info, Value()); }
    void goToPageAndDestroyAllWith(const Info& info, const Value& data);
    void backToPage(const Info& info) { backToPageWith(info, Value()); }
    void backToPageWith(const Info& info, const Value& data);
    // Then removes the page left (ToControllerID) from the table.
    void backToPageAndDestroy(const Info& info) { backToPageAndDestroyWith(info, Value()); }
    void backToPageAndDestroyWith(const Info& info, const Value& data);

    // The base's, then every page of the table gets the navigator's size and the call.
    void updateLayout(UIInterfaceOrientation orientation) override;

    const PageTable& pageTable() const { return pages_; }
    // The page of that identity; nil when the table has none.
    std::shared_ptr<QDTripViewController> pageWithID(const Bytes& identity) const;

private:
    void removePageWithID(const Bytes& identity);
    // The frame every page gets: the navigator's bounds at the origin.
    CGRect pageFrame();
    // Adds the transition of that class name, if it names one, to the view's layer.
    void addTransitionNamed(const std::string& className);
    static void clearWayBack(QDTripNavigationInfo& info);

    PageTable pages_;
};
