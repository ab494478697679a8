// The toolbar's search field and type switch, headless in a key window: placeholders by
// type, the searched look, the clear button against a delegate that allows or refuses
// editing, typing and the return key through the keyboard, a delegate that implements
// nothing, and the type switch's size, choices and touch feedback (touch injector).
#include "SearchScreenTestSupport.h"

#include "Libraries/QDXScreens/Search/QDSearchTypeSwitchView.h"
#include "Libraries/QDXScreens/Search/QDXSearchBar.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"

using namespace search_test;

namespace {

// The bar's 298 x 30 size drives every frame checked below: 298 = 260 (text button) + 38 (clear
// button), and the field's 249 = 298 - 47 - 2.
constexpr CGRect kSearchBarTestFrame{{100, 10}, {298, 30}};

// A delegate recording what the bar tells it, with the field's text and the bar's status
// at the moment editing is asked for.
class SearchBarTestDelegate : public NSObject, public QDXSearchBarDelegate {
    // Its log entries are plain strings, so each test compares the whole sequence of calls and
    // their order at once.
    QD_CLASS(SearchBarTestDelegate, NSObject)
public:
    // Returned from searchBarShouldBeginEditing, so a test can refuse editing and check that the
    // field stays idle and the keyboard stays down.
    bool allowEditing = true;
    std::vector<std::string> log;

    bool searchBarShouldBeginEditing(QDXSearchBar* bar) override {
        // Records the text and status as they are when the question is asked; the clear-button
        // test relies on this to prove the field was emptied and the status reset before editing
        // was asked for.
        log.push_back("should-begin '" + bar->searchedString() + "' status " + std::to_string(bar->searchBarStatus()));
        return allowEditing;
    }
    void searchBarTextDidBeginEditing(QDXSearchBar*) override { log.push_back("did-begin"); }
    bool searchBarShouldEndEditing(QDXSearchBar*) override {
        log.push_back("should-end");
        return true;
    }
    void searchBarTextDidEndEditing(QDXSearchBar*) override { log.push_back("did-end"); }
    void searchBarTextDidChange(QDXSearchBar*, const std::string& text) override { log.push_back("change '" + text + "'"); }
    void searchBarSearchButtonClicked(QDXSearchBar* bar) override { log.push_back("search '" + bar->searchedString() + "'"); }
    void searchTypeButtonClicked(QDXSearchBar*) override { log.push_back("type-button"); }
    void searchBarDidSelect(QDXSearchBar*) override { log.push_back("select"); }
};

// A delegate that implements none of the optional messages.
class SearchBarSilentDelegate : public NSObject, public QDXSearchBarDelegate {
    // Has no overrides, so each message the bar sends falls back to QDXSearchBarDelegate's own
    // defaults; the test with this delegate expects editing to begin and end as usual.
    QD_CLASS(SearchBarSilentDelegate, NSObject)
};

class SearchTypeSwitchTestDelegate : public NSObject, public QDSearchTypeSwitchDelegate {
    QD_CLASS(SearchTypeSwitchTestDelegate, NSObject)
public:
    std::vector<int> told;
    // Reads currentSearchType inside the callback, so each entry is the type the switch holds at
    // the moment it reports.
    void searchTypeChanged(QDSearchTypeSwitchView* view) override { told.push_back(view->currentSearchType()); }
};

class SearchBarTest : public SearchScreenTest {
protected:
    std::shared_ptr<UIViewController> host;
    std::shared_ptr<QDXSearchBar> bar;
    // Made again for each test because gtest builds a new fixture every time, so no log carries
    // over from one test to the next.
    std::shared_ptr<SearchBarTestDelegate> delegate = std::make_shared<SearchBarTestDelegate>();

    // The bar is added to a laid-out root view and the main loop is drained, so the bar is in the
    // key window before any tap is injected.
    void SetUp() override {
        SearchScreenTest::SetUp();
        host = std::make_shared<UIViewController>();
        window->setRootViewController(host);
        window->layoutIfNeeded();
        bar = std::make_shared<QDXSearchBar>(kSearchBarTestFrame);
        bar->setDelegate(delegate);
        host->view()->addSubview(bar);
        main->runUntilIdle();
    }
    void TearDown() override {
        // The keyboard is a shared object, so a field left editing or a keyboard left up would
        // carry into the next test without this reset.
        UIKeyboard::sharedKeyboard()->resetForTesting();
        SearchScreenTest::TearDown();
    }

    bool keyboardUp() { return UIKeyboard::sharedKeyboard()->isVisible(); }
    // Lets a tap's animations and posted work run.
    void settleTouches() {
        // Half a second of virtual time covers the tap's animations; draining the main loop
        // afterwards runs the work they posted.
        advance(0.5);
        main->runUntilIdle();
    }
    static bool contains(const std::vector<std::string>& log, const std::string& entry) {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

}  // namespace

QD_IMPLEMENT_CLASS(SearchBarTestDelegate)
QD_IMPLEMENT_CLASS(SearchBarSilentDelegate)
QD_IMPLEMENT_CLASS(SearchTypeSwitchTestDelegate)

TEST_F(SearchBarTest, TheTypeChoosesThePlaceholder) {
    // Only type 0 selects the first placeholder; 1, 7 and -1 all show the second one, so any other
    // value counts as the second type.
    EXPECT_EQ(bar->searchType(), 0);
    EXPECT_EQ(bar->searchField()->placeholder(), "请输入宝贝关键字");
    const struct {
        int type;
        const char* placeholder;
    } cases[] = {{1, "请输入店铺关键字"}, {0, "请输入宝贝关键字"}, {7, "请输入店铺关键字"}, {-1, "请输入店铺关键字"}};
    for (const auto& c : cases) {
        bar->setSearchType(c.type);
        EXPECT_EQ(bar->searchType(), c.type);
        EXPECT_EQ(bar->searchField()->placeholder(), c.placeholder) << c.type;
    }
    // The field sits right of the type button and follows the bar.
    EXPECT_EQ(bar->searchField()->frame(), CGRectMake(47, 2, 249, 26));
    EXPECT_EQ(bar->searchTypeButton()->frame(), CGRectMake(0, 0, 46, 30));
    EXPECT_TRUE(bar->clipsToBounds());
}

TEST_F(SearchBarTest, TypingReportsEveryChangeAndKeepsSpaces) {
    // The tap goes through touch handling and not a direct call, so the delegate's should-begin
    // and did-begin run as they would for a real touch.
    ASSERT_TRUE(UITouchInjector::tap(bar->searchField()));
    settleTouches();
    EXPECT_TRUE(bar->searchField()->isEditing());
    EXPECT_TRUE(keyboardUp());
    // The first question comes with an empty field and status 0, the state of a freshly built bar.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"should-begin '' status 0", "did-begin"}));
    delegate->log.clear();
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(" "));
    // Two characters typed in one call still produce two change reports, one per character, as the
    // expected log shows.
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("耳机"));
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(" "));
    EXPECT_EQ(delegate->log,
              (std::vector<std::string>{"change ' '", "change ' 耳'", "change ' 耳机'", "change ' 耳机 '"}));
    // The leading and trailing spaces remain in searchedString, so it does not trim the text.
    EXPECT_EQ(bar->searchedString(), " 耳机 ");
    // Text set from code tells nobody.
    delegate->log.clear();
    // Only keyboard input is reported; setText from code leaves the log empty.
    bar->searchField()->setText("x");
    EXPECT_TRUE(delegate->log.empty());
    // Another field's changes are not the bar's.
    auto other = std::make_shared<UITextField>(CGRectMake(0, 100, 100, 30));
    host->view()->addSubview(other);
    ASSERT_TRUE(UITouchInjector::tap(other));
    settleTouches();
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("a"));
    // The other field becoming first responder ends the bar's editing, so should-end and did-end
    // may appear in the log; the check therefore looks only for the absence of the other field's
    // change.
    EXPECT_FALSE(contains(delegate->log, "change 'a'"));
}

TEST_F(SearchBarTest, TheReturnKeyReportsTheSearchAndGivesUpTheKeyboard) {
    ASSERT_TRUE(UITouchInjector::tap(bar->searchField()));
    settleTouches();
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("  连衣裙  "));
    delegate->log.clear();
    ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
    settleTouches();
    // The search is reported first, with the untrimmed text, and only then are should-end and
    // did-end sent; the field is no longer editing and the keyboard is down.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"search '  连衣裙  '", "should-end", "did-end"}));
    EXPECT_FALSE(bar->searchField()->isEditing());
    EXPECT_FALSE(keyboardUp());
}

TEST_F(SearchBarTest, TheSearchedLookShowsOnceAndTheTextButtonSelects) {
    bar->searchField()->setText("手机壳");
    // Setting the status it already has builds nothing, so fieldButton is still null; the searched
    // look is created only when the status first becomes 1.
    bar->setSearchBarStatus(0);  // already 0: nothing is built or shown
    EXPECT_EQ(bar->fieldButton(), nullptr);
    bar->setSearchBarStatus(1);
    // A second set to 1 must not add the container again; the count below proves it is in the
    // bar's subviews once.
    bar->setSearchBarStatus(1);
    auto container = bar->buttonContainer();
    EXPECT_EQ(std::count(bar->subviews().begin(), bar->subviews().end(), container), 1);
    EXPECT_EQ(container->superview().get(), bar.get());
    // As the last subview it is drawn over the field and the type button and takes their touches.
    EXPECT_EQ(bar->subviews().back(), container) << "over the bar";
    EXPECT_EQ(container->frame(), CGRectMake(0, 0, 298, 30));
    EXPECT_EQ(bar->fieldButton()->frame(), CGRectMake(0, 0, 260, 30));
    EXPECT_EQ(bar->clearButton()->frame(), CGRectMake(260, 0, 38, 30));
    // The label starts at the field's x of 47 and ends at the clear button's x of 260, hence its
    // width of 213.
    EXPECT_EQ(bar->searchedTextLabel()->frame(), CGRectMake(47, 2, 213, 26));
    EXPECT_EQ(bar->searchedTextLabel()->text(), "手机壳");

    ASSERT_TRUE(UITouchInjector::tap(bar->fieldButton()));
    settleTouches();
    EXPECT_EQ(delegate->log, std::vector<std::string>{"select"});
    // The text button reports the select message and nothing more; it never makes the field first
    // responder.
    EXPECT_FALSE(keyboardUp()) << "the text button does not edit";

    bar->setSearchBarStatus(0);
    // Back to status 0 the container leaves the bar but is kept for later use.
    EXPECT_EQ(container->superview(), nullptr);
    // Built once: shown again it is the same view with the new text.
    bar->searchField()->setText("耳机");
    bar->setSearchBarStatus(1);
    // The same container object comes back, and its label is filled from the field's current text
    // at each showing.
    EXPECT_EQ(bar->buttonContainer(), container);
    EXPECT_EQ(bar->searchedTextLabel()->text(), "耳机");
}

TEST_F(SearchBarTest, TheClearButtonEmptiesTheFieldBeforeEditingIsAsked) {
    // Refused comes first, so the allowed pass starts with a field that is not editing; the
    // allowed pass ends editing itself at the end of the loop.
    for (bool allow : {false, true}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        delegate->allowEditing = allow;
        delegate->log.clear();
        bar->searchField()->setText("旧的");
        bar->setSearchBarStatus(1);
        ASSERT_TRUE(UITouchInjector::tap(bar->clearButton()));
        settleTouches();
        ASSERT_FALSE(delegate->log.empty());
        // The first thing the delegate sees is an empty field with status 0, so the clear button
        // empties the text and drops the searched look before it asks whether editing may begin.
        EXPECT_EQ(delegate->log.front(), "should-begin '' status 0");
        EXPECT_EQ(bar->searchBarStatus(), 0);
        EXPECT_EQ(bar->buttonContainer()->superview(), nullptr);
        EXPECT_EQ(bar->searchedString(), "");
        // Whether the field edits, the keyboard shows and did-begin is sent all follow the
        // delegate's answer, while the emptying happens either way.
        EXPECT_EQ(bar->searchField()->isEditing(), allow);
        EXPECT_EQ(keyboardUp(), allow);
        EXPECT_EQ(contains(delegate->log, "did-begin"), allow);
        if (allow) {
            // Ends editing so the next pass, or the fixture's teardown, starts with the field
            // idle.
            bar->searchField()->resignFirstResponder();
            settleTouches();
        }
    }
}

TEST_F(SearchBarTest, TheTypeButtonTellsTheDelegate) {
    ASSERT_TRUE(UITouchInjector::tap(bar->searchTypeButton()));
    settleTouches();
    EXPECT_EQ(delegate->log, std::vector<std::string>{"type-button"});
}

TEST_F(SearchBarTest, ADelegateThatImplementsNothingAndNoDelegateAtAll) {
    for (bool silent : {true, false}) {
        SCOPED_TRACE(silent ? "silent delegate" : "no delegate");
        // Made for every pass but set only in the silent pass; in the other pass the bar has no
        // delegate at all.
        auto quiet = std::make_shared<SearchBarSilentDelegate>();
        if (silent) bar->setDelegate(quiet);
        else bar->setDelegate(nullptr);
        // The type button's tap must go through even though nothing handles it; the field is
        // tapped next in the same settle step.
        ASSERT_TRUE(UITouchInjector::tap(bar->searchTypeButton()));
        ASSERT_TRUE(UITouchInjector::tap(bar->searchField()));
        settleTouches();
        EXPECT_TRUE(bar->searchField()->isEditing()) << "editing may begin";
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText("包"));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->pressReturnKey());
        settleTouches();
        EXPECT_FALSE(bar->searchField()->isEditing()) << "the return key ends editing";
        bar->setSearchBarStatus(1);
        ASSERT_TRUE(UITouchInjector::tap(bar->fieldButton()));
        ASSERT_TRUE(UITouchInjector::tap(bar->clearButton()));
        settleTouches();
        EXPECT_EQ(bar->searchedString(), "");
        // With no should-begin answer available, the clear button still lets editing begin.
        EXPECT_TRUE(bar->searchField()->isEditing());
        bar->searchField()->resignFirstResponder();
        settleTouches();
    }
    // A delegate that is gone is not called.
    {
        // The only shared owner is the local shared_ptr, so the delegate is destroyed when this
        // scope ends.
        auto gone = std::make_shared<SearchBarTestDelegate>();
        bar->setDelegate(gone);
    }
    // The bar reports no delegate once its owner is gone, so it does not keep the delegate alive.
    EXPECT_EQ(bar->delegate(), nullptr);
    ASSERT_TRUE(UITouchInjector::tap(bar->searchField()));
    settleTouches();
    // Editing still begins with the delegate gone, and nothing in the destroyed delegate is
    // called.
    EXPECT_TRUE(bar->searchField()->isEditing());
}

TEST_F(SearchBarTest, TheBarDrawn) {
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    host->view()->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.2, 1));
    RenderedView normal(*bar);
    normal.save("SearchBar_normal");
    // The field's white ground right of the type button, the grey frame at the edge.
    EXPECT_TRUE(pixelNear(normal.at(200, 6), {250, 250, 250, 255}, 6));
    EXPECT_TRUE(pixelNear(normal.at(150, 0), {150, 154, 160, 255}, 30));
    // More than 20 pixels in the field's inner area differ from the white ground, which is where
    // the placeholder is drawn.
    EXPECT_GT(normal.countDiffering(CGRectMake(50, 5, 150, 20), {250, 250, 250, 255}), 20) << "the placeholder";

    bar->searchField()->setText("手机壳");
    bar->setSearchBarStatus(1);
    RenderedView searched(*bar);
    searched.save("SearchBar_searched");
    // The clear button's grey disc at its middle, the searched text in dark grey.
    EXPECT_TRUE(pixelNear(searched.at(260 + 19 - 6, 15), {170, 174, 180, 255}, 30));
    // The searched label starts at x 47, the same place as the field's text.
    EXPECT_GT(searched.countDiffering(CGRectMake(47, 4, 60, 22), {250, 250, 250, 255}, 60), 20);
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}

// ----- type switch

TEST_F(SearchBarTest, TheSwitchTakesItsPictureSizeAndTellsEveryChoice) {
    // A zero-size frame is replaced by the switch's own 110 x 100 size, and the origin passed in
    // is kept.
    auto panel = std::make_shared<QDSearchTypeSwitchView>(CGRectMake(100, 40, 0, 0));
    EXPECT_EQ(panel->frame(), CGRectMake(100, 40, 110, 100));
    // Both buttons are 106 wide, a 2-point inset on each side of 110; the shop button starts at 54
    // = 11 + 40 + 3.
    EXPECT_EQ(panel->itemButton()->frame(), CGRectMake(2, 11, 106, 40));
    EXPECT_EQ(panel->shopButton()->frame(), CGRectMake(2, 54, 106, 40));
    // The tags equal the search types 0 and 1, which lets one handler turn a tapped button into a
    // type.
    EXPECT_EQ(panel->itemButton()->tag(), 0);
    EXPECT_EQ(panel->shopButton()->tag(), 1);
    EXPECT_EQ(panel->itemButton()->titleForState(UIControlStateNormal), "宝\u3000贝");
    EXPECT_EQ(panel->shopButton()->titleForState(UIControlStateNormal), "店\u3000铺");

    auto listener = std::make_shared<SearchTypeSwitchTestDelegate>();
    // With no delegate set, this change reaches nobody; the listener's record starts only from the
    // next call.
    panel->setCurrentSearchType(1);  // no delegate yet: nothing told
    panel->setDelegate(listener);
    panel->setCurrentSearchType(0);
    panel->setCurrentSearchType(0);
    // Setting the type it already holds still calls the delegate, so the switch does not compare
    // with the old value.
    EXPECT_EQ(listener->told, (std::vector<int>{0, 0})) << "the selected type again is told too";
    EXPECT_TRUE(panel->itemButton()->isSelected());
    EXPECT_FALSE(panel->shopButton()->isSelected());
    // A type of 3 selects the shop button just as 1 would, so any non-zero value marks the shop
    // button.
    panel->setCurrentSearchType(3);
    EXPECT_TRUE(panel->shopButton()->isSelected());
    EXPECT_FALSE(panel->itemButton()->isSelected());
}

TEST_F(SearchBarTest, TouchesDarkenTheTouchedButtonAndTapsChoose) {
    auto panel = std::make_shared<QDSearchTypeSwitchView>(CGRectMake(100, 40, 0, 0));
    auto listener = std::make_shared<SearchTypeSwitchTestDelegate>();
    panel->setDelegate(listener);
    host->view()->addSubview(panel);
    panel->setCurrentSearchType(0);
    listener->told.clear();
    // The touch injector takes window coordinates, so each button's bounds are converted to the
    // window before the middle is taken.
    auto centre = [&](const std::shared_ptr<UIButton>& button) {
        const CGRect f = button->convertRectToView(button->bounds(), nullptr);
        return CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f));
    };
    auto isDark = [](const std::shared_ptr<UIButton>& button) {
        // Starting at white keeps a colour whose components can't be read from counting as black
        // with 0.2 alpha.
        double r = 1, g = 1, b = 1, a = 0;
        auto colour = button->backgroundColor();
        return colour && colour->getRedGreenBlueAlpha(&r, &g, &b, &a) && r == 0 && g == 0 && b == 0 &&
               std::abs(a - 0.2) < 1e-9;
    };
    auto isClear = [](const std::shared_ptr<UIButton>& button) {
        auto colour = button->backgroundColor();
        // No background colour, or one that is fully transparent, both count as clear.
        return !colour || colour->alpha() == 0;
    };

    // Down on the item button, released far away: dark, then clear, nothing chosen.
    auto touch = UITouchInjector::touchDown(window, centre(panel->itemButton()));
    EXPECT_TRUE(isDark(panel->itemButton()));
    EXPECT_TRUE(isClear(panel->shopButton()));
    // Lifting the finger at (700, 600), outside the panel, removes the dark and reports no choice.
    UITouchInjector::touchUp(touch, CGPointMake(700, 600));
    EXPECT_TRUE(isClear(panel->itemButton()));
    EXPECT_TRUE(listener->told.empty());

    // The item button dark from an earlier touch is cleared by a touch on the shop button.
    panel->itemButton()->setBackgroundColor(UIColor::colorWithWhiteAlpha(0, 0.2));
    touch = UITouchInjector::touchDown(window, centre(panel->shopButton()));
    EXPECT_TRUE(isDark(panel->shopButton()));
    EXPECT_TRUE(isClear(panel->itemButton()));
    RenderedView pressed(*panel);
    pressed.save("SearchTypeSwitch_pressed");
    UITouchInjector::touchUp(touch, centre(panel->shopButton()));
    EXPECT_TRUE(isClear(panel->shopButton()));
    // Lifting the finger inside the shop button chooses type 1, tells the listener once and marks
    // that button selected.
    EXPECT_EQ(panel->currentSearchType(), 1);
    EXPECT_EQ(listener->told, std::vector<int>{1});
    EXPECT_TRUE(panel->shopButton()->isSelected());

    // The same button again still tells.
    ASSERT_TRUE(UITouchInjector::tap(panel->shopButton()));
    EXPECT_EQ(listener->told, (std::vector<int>{1, 1}));
    ASSERT_TRUE(UITouchInjector::tap(panel->itemButton()));
    // Each tap reports its type even if it was already chosen: shop twice gives 1, 1, then item
    // adds 0.
    EXPECT_EQ(listener->told, (std::vector<int>{1, 1, 0}));
    settleTouches();

    // Drawn: the dark plate, the selected item's white icon, the grey shop icon, the separators.
    TextMeasurer::setShared(std::make_shared<PangoTextMeasurer>());
    RenderedView shot(*panel);
    shot.save("SearchTypeSwitch");
    EXPECT_TRUE(pixelNear(shot.at(100, 30), {40, 42, 46, 255}, 20));
    // Neighbouring rows 52 and 53 hold two different greys, the separator line between the two
    // buttons.
    EXPECT_TRUE(pixelNear(shot.at(20, 52), {26, 26, 26, 255}, 4));
    EXPECT_TRUE(pixelNear(shot.at(20, 53), {39, 39, 39, 255}, 4));
    EXPECT_GT(shot.countDiffering(CGRectMake(2, 11, 106, 40), {40, 42, 46, 255}, 40), 30) << "icon and title";
    TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
}
