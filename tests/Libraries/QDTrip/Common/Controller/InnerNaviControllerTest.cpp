// The page navigator: pages made by class name and kept by identity, data forward and
// back, the destroying operations, layout of every page, and the named transitions.
#include "Libraries/QDTrip/Common/Controller/Animes/BaseNaviAnime.h"
#include "Libraries/QDTrip/Common/Controller/QDTripInnerNaviController.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "TripControllerTestSupport.h"

namespace {

using Log = std::vector<std::string>;
using Info = std::shared_ptr<QDTripNavigationInfo>;

// Builds a request for a page class; a non-empty source id fixes the source class as
// TripTestPageA, and empty go or back names name no transition. ToControllerID is left unset for
// the navigator to fill in.
Info naviRequest(const std::string& toClass, const Bytes& from = {}, const std::string& go = "",
                 const std::string& back = "") {
    auto info = std::make_shared<QDTripNavigationInfo>();
    info->ToClassName = toClass;
    info->FromControllerID = from;
    info->FromClassName = from.empty() ? "" : "TripTestPageA";
    info->GoAnimeClass = go;
    info->BackAnimeClass = back;
    return info;
}

// Keeps only the CATransition animations on a view's layer, so tests can count the transitions a
// navigation added and ignore other kinds.
std::vector<std::shared_ptr<CATransition>> naviTransitions(const UIView& view) {
    std::vector<std::shared_ptr<CATransition>> found;
    for (const auto& [key, animation] : view.layer()->animations())
        if (auto transition = std::dynamic_pointer_cast<CATransition>(animation)) found.push_back(transition);
    return found;
}

class InnerNaviControllerTest : public TripControllerTest {
protected:
    std::shared_ptr<QDTripInnerNaviController> navigator;

    // Each test gets a 400 by 300 navigator placed in the window, with the log emptied so setup
    // calls stay out of every expectation.
    void SetUp() override {
        TripControllerTest::SetUp();
        navigator = std::make_shared<QDTripInnerNaviController>();
        navigator->initWithFrame(CGRectMake(0, 0, 400, 300));
        window->addSubview(navigator->view());  // the size it is given stays
        TripCallLog::take();
    }
    // Looks a page up by identity and casts it to the logging screen; null when the id is unknown
    // or the page is of another type.
    std::shared_ptr<TripLoggingScreen> page(const Bytes& identity) const {
        return std::dynamic_pointer_cast<TripLoggingScreen>(navigator->pageWithID(identity));
    }
    // Page A shown through a request naming only its class.
    std::shared_ptr<TripLoggingScreen> showFirstPage() {
        auto first = naviRequest("TripTestPageA");
        navigator->goToPage(first);
        // Clears the log so page A's appearance calls do not leak into a test's checks.
        TripCallLog::take();
        return page(first->ToControllerID);
    }
    // A page counts as shown only when its view sits directly in the navigator's view and it is
    // the navigator's sole child controller.
    bool isShown(const std::shared_ptr<QDTripViewController>& screen) const {
        return screen->view()->superview() == navigator->view() &&
               navigator->subViewControllers() == QDTripViewController::SubControllers{screen};
    }
};

TEST_F(InnerNaviControllerTest, ARequestNamingOnlyTheClassMakesAPageOfTheNavigatorsSize) {
    EXPECT_TRUE(navigator->view()->clipsToBounds());
    auto request = naviRequest("TripTestPageA");
    const Value data = Value::dictionary({{"title", "证件类型"}});
    // goToPageWith fills in the request's ToControllerID with the new page's uuid and hands data
    // to that page as its enter data.
    navigator->goToPageWith(request, data);

    auto shown = page(request->ToControllerID);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isMemberOfClass(TripTestPageA::staticClass()));
    EXPECT_EQ(request->ToControllerID, shown->uuid());
    // The request itself is stored on the page under the key navi, compared as the same object.
    EXPECT_EQ(shown->getMetadataWithKey("navi").object(), request);
    EXPECT_EQ(shown->enterSeen, data);
    EXPECT_EQ(shown->view()->frame(), CGRectMake(0, 0, 400, 300));
    EXPECT_EQ(shown->innerNaviController(), navigator);
    EXPECT_TRUE(isShown(shown));
    // Layout is logged with the navigator's current orientation as an integer, between will-appear
    // and did-appear.
    const std::string layout = "A layout " + std::to_string(int(navigator->getUIInterfaceOrientation()));
    EXPECT_EQ(TripCallLog::take(), (Log{"A will-appear", layout, "A did-appear"}));
    // A request naming no go transition adds none to the navigator's layer.
    EXPECT_TRUE(naviTransitions(*navigator->view()).empty());

    // Without data "enter" is left alone.
    shown->setMetadataWithkey("kept", "enter");
    navigator->goToPage(request);
    EXPECT_EQ(shown->getMetadataWithKey("enter"), Value("kept"));
}

TEST_F(InnerNaviControllerTest, PagesKeepTheirStateUntilDestroyedAndResultsComeBackUnderBack) {
    auto a = showFirstPage();
    // The request names A as source and both transitions, so B can later be left back toward A.
    auto toB = naviRequest("TripTestPageB", a->uuid(), "FlipR2LAnime", "FlipL2RAnime");
    navigator->goToPageWith(toB, Value::dictionary({{"index", 1}}));
    auto b = page(toB->ToControllerID);
    ASSERT_TRUE(b);
    EXPECT_TRUE(isShown(b));
    EXPECT_EQ(a->view()->superview(), nullptr);  // taken off without disappearance calls
    Log log = TripCallLog::take();
    EXPECT_EQ(std::count(log.begin(), log.end(), "A will-disappear"), 0);
    b->setMetadataWithkey("picked 3", "state");

    // Back without destroying, then forward with the same request: the same page, its state kept.
    navigator->backToPage(toB);
    EXPECT_TRUE(isShown(a));
    navigator->goToPage(toB);
    EXPECT_EQ(page(toB->ToControllerID), b);
    EXPECT_TRUE(isShown(b));
    EXPECT_EQ(b->getMetadataWithKey("state"), Value("picked 3"));
    // Two entries, A and B; going forward again with the same request added none.
    EXPECT_EQ(navigator->pageTable().size(), 2u);

    // Back with a result, destroying the page left.
    TripCallLog::take();
    const Value result = Value::dictionary({{"certificate_type", 1}});
    // Destroying drops B from the table and hands result to A as its back data, with A's
    // appearance calls opening and closing the log.
    navigator->backToPageAndDestroyWith(toB, result);
    EXPECT_EQ(a->backSeen, result);
    log = TripCallLog::take();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "A will-appear");
    EXPECT_EQ(log.back(), "A did-appear");
    EXPECT_TRUE(isShown(a));
    EXPECT_EQ(page(toB->ToControllerID), nullptr);
    EXPECT_EQ(navigator->pageTable().size(), 1u);

    // The next request by class name makes a fresh page.
    auto again = naviRequest("TripTestPageB", a->uuid());
    navigator->goToPage(again);
    auto fresh = page(again->ToControllerID);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, b);
    EXPECT_TRUE(fresh->getMetadataWithKey("state").isNil());
}

TEST_F(InnerNaviControllerTest, DestroyingForwardRemovesTheSourceOrEveryOtherPageAndTheWayBack) {
    auto a = showFirstPage();
    auto toB = naviRequest("TripTestPageB", a->uuid(), "", "FlipL2RAnime");
    // goToPageAndDestroy removes the source A from the table and clears the request's source id,
    // source class and back transition, since no page is left to return to; the target class
    // stays.
    navigator->goToPageAndDestroy(toB);
    EXPECT_EQ(page(a->uuid()), nullptr);
    EXPECT_NE(page(toB->ToControllerID), nullptr);
    EXPECT_TRUE(toB->FromControllerID.empty());
    EXPECT_TRUE(toB->FromClassName.empty());
    EXPECT_TRUE(toB->BackAnimeClass.empty());
    EXPECT_EQ(toB->ToClassName, "TripTestPageB");

    // Three pages, then destroying all but the new one.
    auto b = page(toB->ToControllerID);
    // Builds B, A2 and B2 in turn so the table holds three pages before the destroy-all.
    auto toA2 = naviRequest("TripTestPageA", b->uuid());
    navigator->goToPage(toA2);
    auto toB2 = naviRequest("TripTestPageB", toA2->ToControllerID, "", "PushL2RAnime");
    navigator->goToPage(toB2);
    ASSERT_EQ(navigator->pageTable().size(), 3u);
    auto a2 = page(toA2->ToControllerID);
    navigator->backToPage(toB2);  // a2 shown again, b2 off screen
    auto last = naviRequest("TripTestPageA", a2->uuid(), "", "PushL2RAnime");
    // goToPageAndDestroyAll leaves only the new page in the table, takes the shown A2 off the
    // view, and clears the way back as goToPageAndDestroy does.
    navigator->goToPageAndDestroyAll(last);
    ASSERT_EQ(navigator->pageTable().size(), 1u);
    // pageTable holds id and page pairs; the only entry's id is the new page's.
    EXPECT_EQ(navigator->pageTable()[0].first, last->ToControllerID);
    EXPECT_TRUE(isShown(page(last->ToControllerID)));
    EXPECT_EQ(a2->view()->superview(), nullptr);
    EXPECT_TRUE(last->FromControllerID.empty());
    EXPECT_TRUE(last->BackAnimeClass.empty());
}

TEST_F(InnerNaviControllerTest, LayoutReachesEveryPageOfTheTableShownOrNot) {
    auto a = showFirstPage();
    auto toB = naviRequest("TripTestPageB", a->uuid());
    navigator->goToPage(toB);
    auto b = page(toB->ToControllerID);
    TripCallLog::take();

    // The navigator is resized before updateLayout, so every page has to pick up the new 500 by
    // 200 frame.
    navigator->view()->setFrame(CGRectMake(0, 0, 500, 200));
    navigator->updateLayout(UIInterfaceOrientationLandscapeRight);
    const Log log = TripCallLog::take();
    // Off-screen A gets exactly one layout call while shown B gets at least one; the log shows the
    // orientation as 3.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A layout 3"), 1);  // not shown
    EXPECT_GE(std::count(log.begin(), log.end(), "B layout 3"), 1);
    EXPECT_EQ(a->view()->frame(), CGRectMake(0, 0, 500, 200));
    EXPECT_EQ(b->view()->frame(), CGRectMake(0, 0, 500, 200));
}

TEST_F(InnerNaviControllerTest, NamedTransitionsGoOnTheNavigatorsLayerAndUnknownNamesShowThePagePlainly) {
    auto a = showFirstPage();
    auto toB = naviRequest("TripTestPageB", a->uuid(), "FlipR2LAnime", "FlipL2RAnime");
    navigator->goToPage(toB);
    // Going to B adds one transition to the navigator's own layer, built from the go name: an
    // oglFlip from the right.
    auto transitions = naviTransitions(*navigator->view());
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0]->type(), "oglFlip");
    EXPECT_EQ(transitions[0]->subtype(), kCATransitionFromRight);
    // Going back adds a second transition from the back name, flipping from the left; the first
    // one stays on the layer.
    navigator->backToPage(toB);
    transitions = naviTransitions(*navigator->view());
    ASSERT_EQ(transitions.size(), 2u);
    EXPECT_EQ(transitions[1]->subtype(), kCATransitionFromLeft);

    // An unknown name, a page class that is no transition, and the base transition class all leave
    // the layer without transitions, while pages are still shown and left.
    for (const char* name : {"NoSuchAnime", "TripTestPageA", "BaseNaviAnime"}) {
        SCOPED_TRACE(name);
        // The layer is cleared each round so the emptiness check sees only this round's
        // transitions.
        navigator->view()->layer()->removeAllAnimations();
        auto request = naviRequest("TripTestPageB", a->uuid(), name, name);
        navigator->goToPage(request);
        EXPECT_TRUE(isShown(page(request->ToControllerID)));
        navigator->backToPageAndDestroy(request);
        EXPECT_TRUE(isShown(a));
        EXPECT_TRUE(naviTransitions(*navigator->view()).empty());
    }
}

TEST_F(InnerNaviControllerTest, RequestsNamingNoFlightScreenOrNoWayBackStopTheProgram) {
    // The threadsafe style re-runs the test in a fresh process for each death check.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto a = showFirstPage();
    // Unknown names, classes outside QDTripViewController and an empty name all abort with the
    // same message.
    EXPECT_DEATH(navigator->goToPage(naviRequest("NoSuchPage", a->uuid())), "no QDTripViewController class");
    EXPECT_DEATH(navigator->goToPage(naviRequest("UIViewController", a->uuid())), "no QDTripViewController class");
    EXPECT_DEATH(navigator->goToPage(naviRequest("")), "no QDTripViewController class");

    auto toB = naviRequest("TripTestPageB", a->uuid());
    navigator->goToPage(toB);
    // backToPage needs a source id and a target id that are both in the table: no source, a fresh
    // unknown source, and no target each abort.
    auto noSource = naviRequest("TripTestPageB");
    noSource->ToControllerID = toB->ToControllerID;
    EXPECT_DEATH(navigator->backToPage(noSource), "no source and target page");
    auto unknownSource = naviRequest("TripTestPageB", QDTripViewController::generateControllerUUID());
    unknownSource->ToControllerID = toB->ToControllerID;
    EXPECT_DEATH(navigator->backToPage(unknownSource), "no source and target page");
    auto noTarget = naviRequest("TripTestPageB", a->uuid());
    EXPECT_DEATH(navigator->backToPage(noTarget), "no source and target page");
}

// ---------------------------------------------------------------- the transitions

TEST(NaviAnimeTest, EveryTransitionHasItsTypeAndTheDirectionOfItsOrientation) {
    // Directions in orientations 1 to 4: T from the top, B bottom, L left, R right, - none.
    struct Row {
        // Each row names a transition class to create by name, the CATransition type it must
        // produce, and its direction letters read by orientation.
        const char* name;
        const char* type;
        const char* directions;
    } rows[] = {
        {"CubeB2TAnime", "cube", "TBLR"},         {"CubeL2RAnime", "cube", "LRBT"},
        {"CubeR2LAnime", "cube", "RLTB"},         {"CubeT2BAnime", "cube", "BTRL"},
        {"FadeAnime", "fade", "----"},            {"FlipL2RAnime", "oglFlip", "LRBT"},
        {"FlipR2LAnime", "oglFlip", "RLTB"},      {"MoveInB2TAnime", "moveIn", "TBLR"},
        {"MoveInL2RAnime", "moveIn", "LRBT"},     {"MoveInR2LAnime", "moveIn", "RLTB"},
        {"MoveInT2BAnime", "moveIn", "BTRL"},     {"PageCurlB2TAnime", "pageCurl", "TBLR"},
        {"PageUnCurlB2TAnime", "pageUnCurl", "BTLR"}, {"PushB2TAnime", "push", "TBLR"},
        {"PushL2RAnime", "push", "LRBT"},         {"PushR2LAnime", "push", "RLTB"},
        {"PushT2BAnime", "push", "BTRL"},         {"RevealL2RAnime", "reveal", "LRBT"},
        {"RevealR2LAnime", "reveal", "RLTB"},
    };
    // Maps a direction letter to its subtype constant; '-' and any other letter give an empty
    // subtype.
    auto subtypeOf = [](char direction) -> std::string {
        switch (direction) {
            case 'T': return kCATransitionFromTop;
            case 'B': return kCATransitionFromBottom;
            case 'L': return kCATransitionFromLeft;
            case 'R': return kCATransitionFromRight;
            default: return "";
        }
    };
    for (const auto& row : rows) {
        // Creating by name must yield a BaseNaviAnime subclass that starts in orientation 1 with
        // an empty anime name.
        auto anime = std::dynamic_pointer_cast<BaseNaviAnime>(NSObjectCreateByName(row.name, BaseNaviAnime::staticClass()));
        ASSERT_TRUE(anime) << row.name;
        EXPECT_EQ(anime->interfaceOrientation(), 1) << row.name;
        EXPECT_EQ(anime->getAnimeName(), "") << row.name;
        // Orientations 0 and 5 lie outside 1 to 4 and expect no direction; for example,
        // CubeR2LAnime in 3 reads 'T' from "RLTB", a from-top subtype, while in 0 or 5 its subtype
        // is empty.
        for (int orientation : {1, 2, 3, 4, 0, 5}) {
            SCOPED_TRACE(std::string(row.name) + " in " + std::to_string(orientation));
            anime->setUIInterfaceOrientation(orientation);
            auto transition = anime->getCATransitionAnime();
            ASSERT_TRUE(transition);
            EXPECT_EQ(transition->type(), row.type);
            const char direction = orientation >= 1 && orientation <= 4 ? row.directions[orientation - 1] : '-';
            EXPECT_EQ(transition->subtype(), subtypeOf(direction));
            // Every transition shares duration 0.4, ease-in-ease-out timing, the full progress
            // range and fill mode both, whatever its class or orientation.
            EXPECT_DOUBLE_EQ(transition->duration(), 0.4);
            ASSERT_TRUE(transition->timingFunction());
            EXPECT_EQ(transition->timingFunction()->name(), kCAMediaTimingFunctionEaseInEaseOut);
            EXPECT_EQ(transition->startProgress(), 0.0);
            EXPECT_EQ(transition->endProgress(), 1.0);
            EXPECT_EQ(transition->fillMode(), kCAFillModeBoth);
        }
    }
    // The base class itself yields no transition, matching the navigator showing a page plainly
    // for that name.
    EXPECT_EQ(std::make_shared<BaseNaviAnime>()->getCATransitionAnime(), nullptr);
}

}  // namespace
