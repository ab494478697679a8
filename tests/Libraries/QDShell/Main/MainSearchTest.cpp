// The main screen's search field: the overlays while editing (the loopback server playing
// the suggestion service), the type switch, the mask, the payment guard on the field, and
// the search itself with its result stacks.
#include <gtest/gtest.h>

#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDXScreens/Search/QDItemSearchSplitViewController.h"
#include "Libraries/QDXScreens/Search/QDKeyWordSuggestModel.h"
#include "Libraries/QDXScreens/Search/QDSearchHistory.h"
#include "Libraries/QDXScreens/Search/QDSearchTypeSwitchView.h"
#include "Libraries/QDXScreens/Search/QDXHotSearchAndHistoryViewController.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Libraries/QDXScreens/Search/QDXSearchSuggestViewController.h"
#include "Libraries/QDShell/QDXUserGuideViewController.h"
#include "MainScreenTestSupport.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"

namespace {

class MainSearch : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        Configuration::setOverride(QDKeyWordSuggestModel::kBaseURLKeyPath, Value(server.url("")));
        QDSearchHistory::clearHistory();
        showMain();
    }
    std::shared_ptr<UITextField> field() { return main->searchBar()->searchField(); }
    // What lies over the module: the mask, and which overlay is in it.
    bool maskShown() { return main->hasMaskButton() && main->maskButton()->superview() == main->view(); }
    bool inMask(const std::shared_ptr<UIView>& view) { return maskShown() && view->superview() == main->maskButton(); }
    bool historyShown() { return inMask(main->hotSearchAndHistoryController()->view()); }
    bool suggestionsShown() { return inMask(main->searchSuggestController()->view()); }
    // Lets the suggestion request end and the fades run.
    void settle() {
        NSRunLoop::mainRunLoop()->runUntilIdle();
        runUntil([this] {
            return HTTPEngine::shared().activeTransferCount() == 0 && URLRequestQueue::mainQueue()->loadingCount() == 0 &&
                   !main->searchSuggestController()->searchSuggestModel()->isLoading();
        });
        advance(1);
    }
    // The suggestion requests the server saw (the hot words load on their own).
    size_t suggestionRequests() {
        size_t n = 0;
        for (const auto& request : server.requests()) n += request.target.rfind("/sug?", 0) == 0;
        return n;
    }
    void type(const std::string& text) {
        UIKeyboard::sharedKeyboard()->typeText(text);
        settle();
    }
};

TEST_F(MainSearch, OverlaysFollowTheEditing) {
    serveText("/sug", R"({"result":[["手机壳","120"],["手机套","80"]]})");
    // Editing an empty field shows the history.
    ASSERT_TRUE(field()->becomeFirstResponder());
    settle();
    EXPECT_TRUE(historyShown());
    EXPECT_FALSE(suggestionsShown());

    // The first letter hides it; the suggestions show once loaded.
    type("手");
    EXPECT_EQ(suggestionRequests(), 1u);
    EXPECT_FALSE(historyShown());
    EXPECT_TRUE(suggestionsShown());

    // Suggestions for what the result list already shows: the bare mask.
    auto items = std::dynamic_pointer_cast<QDItemSearchSplitViewController>(main->itemSearchSplitController());
    items->setKeyword(std::string("手机"));
    type("机");
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(suggestionsShown());

    // Switching to shops while typing leaves the bare mask; the current type changes nothing.
    main->searchTypeButtonClicked(main->searchBar().get());
    EXPECT_TRUE(inMask(main->searchTypeSwitchView()));
    main->searchTypeSwitchView()->setCurrentSearchType(QDSearchTypeSwitchView::kShopSearchType);
    settle();
    EXPECT_EQ(main->searchBar()->searchType(), QDXSearchBar::kShopSearchType);
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(historyShown());
    EXPECT_FALSE(suggestionsShown());
    main->searchTypeSwitchView()->setCurrentSearchType(QDSearchTypeSwitchView::kShopSearchType);
    settle();
    EXPECT_TRUE(maskShown());
    type("壳");
    EXPECT_TRUE(maskShown());
    EXPECT_FALSE(suggestionsShown());

    // A tap on the mask closes every overlay and the keyboard; the text stays as the searched look.
    ASSERT_TRUE(UITouchInjector::tap(main->maskButton()));
    settle();
    EXPECT_FALSE(maskShown());
    EXPECT_FALSE(field()->isFirstResponder());
    EXPECT_EQ(main->searchBar()->searchBarStatus(), QDXSearchBar::kSearchedStatus);
}

// Spinners that turn where a person can see them: animating, not hidden, not faded out,
// and neither is any view they lie in.
size_t visibleSpinnersIn(UIView& view, bool shown = true) {
    shown = shown && !view.isHidden() && view.alpha() > 0;
    size_t n = 0;
    if (auto* spinner = dynamic_cast<UIActivityIndicatorView*>(&view); spinner && shown && spinner->isAnimating()) ++n;
    for (const auto& sub : view.subviews()) n += visibleSpinnersIn(*sub, shown);
    return n;
}

// Emptying the field brings the history back and no suggestion of the old keyword shows,
// also when their answer comes after the field was emptied.
TEST_F(MainSearch, AnEmptiedFieldShowsNoSuggestionsOfTheOldKeyword) {
    // Suggestion rows a person can see: the list in the mask, not faded out.
    auto suggestionRowsSeen = [this] {
        auto table = main->searchSuggestController()->tableView();
        return suggestionsShown() && table && !table->isHidden() && table->alpha() > 0;
    };
    // Shown, then the field emptied.
    serveText("/sug", R"({"result":[["手机壳","120"],["手机套","80"]]})");
    ASSERT_TRUE(field()->becomeFirstResponder());
    settle();
    type("手");
    ASSERT_TRUE(suggestionRowsSeen());
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDeleteKey());
    settle();
    EXPECT_EQ(field()->text(), "");
    EXPECT_FALSE(suggestionRowsSeen());
    EXPECT_TRUE(historyShown());

    // The answer for "机" still on its way while the field is emptied.
    auto gate = std::make_shared<TestGate>();
    server.route("/sug", [gate](const TestHTTPRequest&) {
        return TestHTTPResponse::text(R"({"result":[["机票","30"]]})").waitFor(gate);
    });
    const size_t before = suggestionRequests();
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("机"));
    ASSERT_TRUE(runUntil([&] { return suggestionRequests() == before + 1; }));
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressDeleteKey());
    NSRunLoop::mainRunLoop()->runUntilIdle();
    gate->open();
    settle();
    EXPECT_EQ(field()->text(), "");
    EXPECT_FALSE(suggestionRowsSeen()) << "the late answer shows nothing";
    EXPECT_TRUE(historyShown());
}

TEST_F(MainSearch, AFailedSuggestionLoadLeavesNoSpinner) {
    server.route("/sug", [](const TestHTTPRequest&) { return TestHTTPResponse::text("busy", 503); });
    ASSERT_TRUE(field()->becomeFirstResponder());
    settle();
    type("手");
    EXPECT_EQ(suggestionRequests(), 1u);
    EXPECT_FALSE(main->searchSuggestController()->searchSuggestModel()->isLoading());
    EXPECT_FALSE(suggestionsShown());
    EXPECT_TRUE(maskShown());
    EXPECT_EQ(visibleSpinnersIn(*window), 0u);
    // Another letter, failing again: still nothing turning.
    type("机");
    EXPECT_EQ(suggestionRequests(), 2u);
    EXPECT_EQ(visibleSpinnersIn(*window), 0u);
}

TEST_F(MainSearch, EndingTheEditShowsTheSearchedLookOnlyWithTextOutsideTheResults) {
    const struct {
        const char* text;
        bool onResults;
        int status;
    } cases[] = {
        {"", false, QDXSearchBar::kNormalStatus},
        {"手机", false, QDXSearchBar::kSearchedStatus},
        {"手机", true, QDXSearchBar::kNormalStatus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << c.onResults);
        main->searchBar()->setSearchBarStatus(QDXSearchBar::kNormalStatus);
        field()->setText(c.text);
        main->toolbarController()->selectItemWithIndexAnimated(
            c.onResults ? QDXMainViewController::kSearchResultIndex : QDXMainViewController::kHomeIndex, false);
        main->searchBarTextDidEndEditing(main->searchBar().get());
        EXPECT_EQ(main->searchBar()->searchBarStatus(), c.status);
    }
}

TEST_F(MainSearch, TheGuardKeepsTheKeyboardAwayDuringAPayment) {
    MainTestGuard::paying() = true;
    EXPECT_FALSE(field()->becomeFirstResponder());
    main->searchTypeButtonClicked(main->searchBar().get());
    ASSERT_EQ(MainTestGuard::questions().size(), 2u);
    EXPECT_FALSE(maskShown());
    MainTestGuard::paying() = false;
    MainTestGuard::questions()[0]->invoke();
    settle();
    EXPECT_TRUE(field()->isFirstResponder());
    MainTestGuard::questions()[1]->invoke();
    EXPECT_TRUE(inMask(main->searchTypeSwitchView()));
}

TEST_F(MainSearch, SearchingShowsTheResultStack) {
    const struct {
        int type;
        const char* history;
    } cases[] = {{QDXSearchBar::kItemSearchType, "宝贝:手机"}, {QDXSearchBar::kShopSearchType, "店铺:手机"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModulePortal, false);
        advance(1);
        main->gotoSearchForType("手机", c.type);
        advance(1);
        auto stack = c.type ? main->shopSearchNavigationController() : main->itemSearchNavigationController();
        EXPECT_EQ(content(), stack);
        EXPECT_EQ(main->toolbarController()->selectedItem(),
                  main->qdToolbarItems()[QDXMainViewController::kSearchResultIndex]);
        EXPECT_EQ(selectedIndex(), QDXMainViewController::kSearchResultIndex);
        EXPECT_EQ(main->searchBar()->searchType(), c.type);
        EXPECT_EQ(field()->text(), "手机");
        EXPECT_EQ(QDSearchHistory::searchHistory().value_or(std::vector<std::string>{}).front(), c.history);
        EXPECT_EQ(main->shopSearchSplitController()->valueForKey("preContentViewController").objectAs<UIViewController>() ==
                      main->portalNavigationController(),
                  c.type == QDXSearchBar::kShopSearchType);

        // The same keyword keeps the stack where it is; a new one pops it to its root.
        stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
        advance(1);
        main->gotoSearchForType("手机", c.type);
        advance(1);
        EXPECT_EQ(stack->viewControllers().size(), 2u);
        main->gotoSearchForType("手机壳", c.type);
        advance(1);
        EXPECT_EQ(stack->viewControllers().size(), 1u);
    }
    auto items = std::dynamic_pointer_cast<QDItemSearchSplitViewController>(main->itemSearchSplitController());
    EXPECT_EQ(items->keyword(), std::optional<std::string>("手机壳"));
    EXPECT_TRUE(items->positiveSearch());
    EXPECT_EQ(main->shopSearchSplitController()->valueForKey("keyword").description(), "手机壳");
}

TEST_F(MainSearch, SearchButtonPopsTheResultsFirstAndTheSearchedLookSearchesAgain) {
    main->gotoSearchForType("手机", QDXSearchBar::kItemSearchType);
    advance(1);
    auto stack = main->itemSearchNavigationController();
    stack->pushViewControllerWithTransitionStyle(std::make_shared<UIViewController>(), QDTransitionStyleNone);
    advance(1);
    main->searchBarSearchButtonClicked(main->searchBar().get());
    advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
    EXPECT_EQ(content(), stack);

    main->gotoModulePageWithTypeAnimated(QDXMainViewController::kModuleHistory, false);
    advance(1);
    EXPECT_EQ(main->searchBar()->searchBarStatus(), QDXSearchBar::kSearchedStatus);
    main->searchBarDidSelect(main->searchBar().get());
    advance(1);
    EXPECT_EQ(content(), stack);
    EXPECT_EQ(main->searchBar()->searchBarStatus(), QDXSearchBar::kNormalStatus);
}

TEST_F(MainSearch, TheSearchGuideShowsOnce) {
    main->gotoSearchForType("手机", QDXSearchBar::kItemSearchType);
    auto guide = main->userGuideController();
    EXPECT_EQ(guide->type(), QDXUserGuideViewController::kUserGuideTypeSearch);
    EXPECT_EQ(guide->view()->superview(), main->view());
    EXPECT_EQ(guide->view()->frame(), main->view()->bounds());
    EXPECT_EQ(guide->parentViewController(), main);
    guide->view()->removeFromSuperview();
    main->gotoSearchForType("手机壳", QDXSearchBar::kItemSearchType);
    EXPECT_FALSE(guide->view()->superview());
}

}  // namespace
