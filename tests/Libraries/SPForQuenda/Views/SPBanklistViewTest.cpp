/*
 * Tests the bank picker SPBanklistView inside a window set up by KitViewTest. The tests build
 * pickers from generated SPBankInfo lists and check three things: tile geometry (three columns in
 * portrait, four in landscape), the growing and shrinking done by Extention and CloseExtention,
 * and when taps reach a target registered by selector. Orientation is set on the shared
 * UIApplication before changpostion or the constructor read it, so any test that changes it relies
 * on TearDown to restore portrait. Size-change notices are counted through the fixture's notes,
 * which a test clears just before the part it measures.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPBankelement.h"
#include "Libraries/SPForQuenda/Views/SPBanklistView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Hears the picker: the chosen bank's code, or "nil".
class BanklistTestTarget : public NSObject {
    QD_CLASS(BanklistTestTarget, NSObject)
public:
    // Each callback appends one entry in call order, so tests compare the whole sequence,
    // including repeated "nil" entries.
    std::vector<std::string> calls;
    void banklistcallback(const std::shared_ptr<NSObject>& chosen) {
        // A null chosen object, or one that is not an SPBankInfo, casts to null and is recorded as
        // "nil". The back button and animationstop are expected to send that.
        auto bank = std::dynamic_pointer_cast<SPBankInfo>(chosen);
        calls.push_back(bank ? bank->bankCode() : "nil");
    }
};

// A picker whose superview counts as the card carousel.
class CarouselBanklistView : public SPBanklistView {
public:
    using SPBanklistView::SPBanklistView;

protected:
    // Any superview counts, so adding the picker to the carousel view is enough to take the
    // carousel branch of Extention.
    bool isInCarousel() const override { return superview() != nullptr; }
};

}  // namespace

// Binds the selector name later passed to setCallbackfun to the member function, so the picker can
// call it by name.
QD_REGISTER_CLASS(BanklistTestTarget, b) { b.selector("banklistcallback:", &BanklistTestTarget::banklistcallback); }

namespace {

class SPBanklistViewTest : public KitViewTest {
protected:
    void TearDown() override {
        // The status bar orientation is process-wide state on the shared application. A test that
        // left it in landscape would change the layout of every later test.
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        KitViewTest::TearDown();
    }
    static std::vector<std::shared_ptr<SPBankInfo>> banks(int count) {
        std::vector<std::shared_ptr<SPBankInfo>> out;
        for (int i = 0; i < count; ++i) {
            auto bank = std::make_shared<SPBankInfo>();
            // Bank 0 is ICBC, which has a logo picture; the rest get codes B1, B2 and so on
            // without one, so both kinds of tile appear. A count of 0 gives an empty list.
            bank->setBankCode(i == 0 ? "ICBC" : "B" + std::to_string(i));
            bank->setBankName(i == 0 ? "中国工商银行" : "银行" + std::to_string(i));
            out.push_back(bank);
        }
        return out;
    }
    // The carousel as the cashier places it: 718 wide (768 less 50), 334 high.
    std::shared_ptr<UIView> carousel() {
        auto made = std::make_shared<UIView>(CGRectMake(0, 300, 718, 334));
        window->addSubview(made);
        return made;
    }
    static void expectTiles(const std::shared_ptr<SPBanklistView>& picker, int columns) {
        const auto& tiles = picker->tiles();
        for (size_t i = 0; i < tiles.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tiles[i]->superview(), picker->scrollview());
            // Tile i sits at column i % columns and row i / columns, starting at x 76, with 219
            // between columns and 71 between rows. For 7 tiles in 3 columns, tile 5 lands at (514,
            // 71).
            EXPECT_EQ(tiles[i]->frame(), CGRectMake(76 + 219 * (int(i) % columns), 71 * (int(i) / columns), 154, 46));
        }
        // The content height covers the last row plus 51: 7 tiles give 71 * 2 + 51 = 193 in three
        // columns and 71 * 1 + 51 = 122 in four. The empty check keeps size() - 1 from wrapping,
        // so no tiles still gives 51.
        int lastRow = tiles.empty() ? 0 : int(tiles.size() - 1) / columns;
        EXPECT_EQ(picker->scrollview()->contentSize().height, 71 * lastRow + 51);
    }
};

TEST_F(SPBanklistViewTest, TilesInThreeColumnsInPortraitAndFourInLandscape) {
    auto holder = carousel();
    auto picker = std::make_shared<SPBanklistView>(CGRectMake(0, 270, 718, 0), banks(7));
    holder->addSubview(picker);
    // The picker comes out 5 narrower than asked (713 from 718) and starts at zero height. Both
    // animation flags start false, which gates tile taps in the third test.
    EXPECT_EQ(picker->frame(), CGRectMake(0, 270, 713, 0));
    EXPECT_TRUE(picker->clipsToBounds());
    EXPECT_EQ(picker->positionx(), 55);
    EXPECT_FALSE(picker->animationFlags());
    EXPECT_FALSE(picker->animationStopedflags());
    EXPECT_EQ(picker->scrollview()->frame(), CGRectMake(0, 0, 713, 415));
    EXPECT_EQ(picker->backButton()->frame(), CGRectMake(20, 0, 50, 30));
    EXPECT_EQ(pictureName(picker->backButton()->backgroundImageForState(UIControlStateNormal)), "banklistback");
    ASSERT_EQ(picker->tiles().size(), 7u);
    expectTiles(picker, 3);

    // A tile shows the bank's logo, or its name in black without one.
    auto icbc = picker->tiles()[0]->button();
    EXPECT_EQ(icbc->frame(), CGRectMake(0, 0, 154, 46));
    EXPECT_EQ(pictureName(icbc->imageForState(UIControlStateNormal)), "ICBC");
    EXPECT_EQ(pictureName(icbc->backgroundImageForState(UIControlStateNormal)), "bankunselected");
    EXPECT_EQ(pictureName(icbc->backgroundImageForState(UIControlStateHighlighted)), "bankselected");
    EXPECT_TRUE(icbc->isExclusiveTouch());
    auto named = picker->tiles()[1]->button();
    EXPECT_FALSE(named->imageForState(UIControlStateNormal));
    EXPECT_EQ(named->titleForState(UIControlStateNormal), "银行1");

    // Turned to landscape on a 768 x 1024 screen: 969 wide, 4 columns; and back.
    notes.clear();
    // The notes were cleared just above, so the count below covers only the two changpostion
    // calls. The application's orientation is set first; the landscape call puts the frame at y 75
    // and 969 wide.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    picker->changpostion(UIInterfaceOrientationLandscapeRight);
    EXPECT_EQ(picker->frame(), CGRectMake(0, 75, 969, 0));
    EXPECT_EQ(picker->scrollview()->frame(), CGRectMake(0, 0, 969, 195));
    expectTiles(picker, 4);
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    picker->changpostion(UIInterfaceOrientationPortraitUpsideDown);
    EXPECT_EQ(picker->frame(), CGRectMake(0, 75, 713, 0));
    EXPECT_EQ(picker->scrollview()->frame(), CGRectMake(0, 0, 713, 415));
    expectTiles(picker, 3);
    EXPECT_EQ(picker->tiles().size(), 7u);
    // Each re-layout grows (or not) and says so.
    EXPECT_EQ(noteCount(kSPNotificationBankListSizeChange), 2u);
    // Other orientations change nothing.
    picker->changpostion(UIInterfaceOrientation(0));
    // Orientation 0 is none of the handled values, so the frame stays as the portrait call left
    // it.
    EXPECT_EQ(picker->frame(), CGRectMake(0, 75, 713, 0));

    // The picker is brought to the front and given 300 of height so the render has visible rows.
    // Pixel (153, 23) is the middle of the first tile's ICBC logo, and (297, 2) is the corner of
    // the second tile's unselected background.
    window->bringSubviewToFront(holder);
    picker->setFrame(CGRectMake(0, 0, 713, 300));
    RenderedView shot(*picker);
    shot.save("SPBanklistView_portrait");
    EXPECT_TRUE(pixelNear(shot.at(76 + 77, 23), colourOf("ICBC")));
    EXPECT_TRUE(pixelNear(shot.at(76 + 219 + 2, 2), colourOf("bankunselected")));

    // Made in landscape: 4 columns at once, the list 195 high.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    auto wide = std::make_shared<SPBanklistView>(CGRectMake(0, 270, 974, 0), banks(5));
    // Made in landscape at 974 wide, positionx is 5 rather than 55. The list already has the
    // landscape 969 x 195 frame without any changpostion call. Made with zero banks, the next
    // picker still reserves one 51-high row.
    EXPECT_EQ(wide->positionx(), 5);
    EXPECT_EQ(wide->scrollview()->frame(), CGRectMake(0, 0, 969, 195));
    expectTiles(wide, 4);
    // No banks: one row's room.
    expectTiles(std::make_shared<SPBanklistView>(CGRectMake(0, 0, 974, 0), banks(0)), 4);
}

TEST_F(SPBanklistViewTest, GrowingAndShrinkingInsideTheCarousel) {
    auto holder = carousel();
    auto picker = std::make_shared<CarouselBanklistView>(CGRectMake(0, 270, 718, 0), banks(3));
    holder->addSubview(picker);
    // The frame is set 270 high before Extention so the change can be measured: in portrait the
    // holder grows from 334 to 530 high and the picker to 490.
    picker->setFrame(CGRectMake(0, 75, 713, 270));
    picker->Extention();
    EXPECT_EQ(holder->frame(), CGRectMake(0, 300, 718, 530));
    EXPECT_EQ(picker->frame(), CGRectMake(0, 75, 713, 490));
    // In landscape the same call sets both back to the carousel's 334.
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeRight);
    picker->Extention();
    EXPECT_EQ(holder->frame(), CGRectMake(0, 300, 718, 334));
    EXPECT_EQ(picker->frame(), CGRectMake(0, 75, 713, 334));
    // CloseExtention resets the picker and its scroll view to 718 x 280 at the origin and leaves
    // the holder alone. Each of the three calls posted one size-change notice.
    picker->CloseExtention();
    EXPECT_EQ(holder->frame(), CGRectMake(0, 300, 718, 334));
    EXPECT_EQ(picker->frame(), CGRectMake(0, 0, 718, 280));
    EXPECT_EQ(picker->scrollview()->frame(), CGRectMake(0, 0, 718, 280));
    EXPECT_EQ(noteCount(kSPNotificationBankListSizeChange), 3u);

    // Under any other view only the notice goes out.
    notes.clear();
    // A plain SPBanklistView under the same holder is expected to leave both frames untouched and
    // only post its notice.
    auto plain = std::make_shared<SPBanklistView>(CGRectMake(0, 270, 718, 0), banks(3));
    holder->addSubview(plain);
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    plain->Extention();
    EXPECT_EQ(holder->frame(), CGRectMake(0, 300, 718, 334));
    EXPECT_EQ(plain->frame(), CGRectMake(0, 270, 713, 0));
    EXPECT_EQ(noteCount(kSPNotificationBankListSizeChange), 1u);
}

TEST_F(SPBanklistViewTest, TheTargetHearsTilesOnlyOnceTheOpeningIsOver) {
    auto holder = carousel();
    auto picker = std::make_shared<SPBanklistView>(CGRectMake(0, 0, 718, 0), banks(4));
    picker->setFrame(CGRectMake(0, 0, 713, 300));
    holder->addSubview(picker);
    auto target = std::make_shared<BanklistTestTarget>();
    picker->setTarget(target.get());
    picker->setCallbackfun("banklistcallback:");

    // animationStopedflags is still false, so this tap is dropped before any callback.
    ASSERT_TRUE(UITouchInjector::tap(picker->tiles()[0]));
    EXPECT_TRUE(target->calls.empty());
    picker->setAnimationStopedflags(true);
    ASSERT_TRUE(UITouchInjector::tap(picker->tiles()[0]));
    ASSERT_TRUE(UITouchInjector::tap(picker->tiles()[3]));
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ICBC", "B3"}));
    // The back button reports no bank, which the target records as "nil".
    ASSERT_TRUE(UITouchInjector::tap(picker->backButton()));
    EXPECT_EQ(target->calls.back(), "nil");

    // With animationFlags set, animationstop clears the flag, sends one more "nil" and takes the
    // picker out of its superview.
    picker->setAnimationFlags(true);
    picker->animationstop();
    EXPECT_FALSE(picker->animationFlags());
    EXPECT_EQ(target->calls, (std::vector<std::string>{"ICBC", "B3", "nil", "nil"}));
    EXPECT_FALSE(picker->superview());

    // Without a target nothing is sent and the picker stays.
    auto lonely = std::make_shared<SPBanklistView>(CGRectMake(0, 0, 718, 300), banks(1));
    // lonely never gets a target, so the tap and animationstop are expected to leave it in place.
    holder->addSubview(lonely);
    lonely->setAnimationStopedflags(true);
    ASSERT_TRUE(UITouchInjector::tap(lonely->tiles()[0]));
    lonely->animationstop();
    EXPECT_EQ(lonely->superview(), holder);
    // A target that has gone is no target.
    auto gone = std::make_shared<BanklistTestTarget>();
    lonely->setTarget(gone.get());
    lonely->setCallbackfun("banklistcallback:");
    // Only the raw pointer was handed over. Once the shared owner lets go, the picker is expected
    // to act as if no target were set.
    gone.reset();
    lonely->animationstop();
    EXPECT_EQ(lonely->superview(), holder);
}

}  // namespace
