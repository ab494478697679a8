// The toolbar view: where the entries go, the badges on buttons, taps that reach the
// delegate and nothing else, the selection indicator's fade in, slide and fade out
// (taps ignored meanwhile, the app's touches not), and entries without a view.
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Libraries/QDUI/Views/QDToolbar.h"
#include "Libraries/QDUI/Views/QDToolbarItem.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Records each delegate callback in arrival order, so tests can check both which item was tapped
// (by shared_ptr identity) and how many taps got through.
class ToolbarTapLog : public NSObject, public QDToolbarDelegate {
    QD_CLASS(ToolbarTapLog, NSObject)
public:
    void toolbarDidSelectItem(QDToolbar*, const std::shared_ptr<QDToolbarItem>& item) override { taps.push_back(item); }
    std::vector<std::shared_ptr<QDToolbarItem>> taps;
};
QD_IMPLEMENT_CLASS(ToolbarTapLog)

class ToolbarTest : public QDUITest {
protected:
    // Badge counts are cleared before the toolbar exists, so no count posted by an earlier test
    // can seed a new badge. The 768 by 50 frame is what every frame and pixel position below is
    // worked out from.
    void SetUp() override {
        QDUITest::SetUp();
        QDNotificationCountView::forgetAllCountsForTesting();
        toolbar = std::make_shared<QDToolbar>(CGRectMake(0, 0, 768, 50));
        toolbar->setDelegate(tapLog);
        window->addSubview(toolbar);
    }
    // The toolbar leaves the window before the counts are cleared and the base fixture tears down,
    // so no layout or badge of this test outlives it.
    void TearDown() override {
        toolbar->removeFromSuperview();
        QDNotificationCountView::forgetAllCountsForTesting();
        QDUITest::TearDown();
    }
    // Builds a 30 by 30 placeholder icon; only its red component varies, so entries can be told
    // apart in a render. `indicator` decides whether selecting this entry shows the selection
    // indicator.
    static std::shared_ptr<QDToolbarItem> button(double red = 0.3, bool indicator = false) {
        auto icon = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
            nullptr, UIColor::colorWithRedGreenBlueAlpha(red, 0.5, 0.8, 1), CGSizeMake(30, 30));
        auto item = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(icon, nullptr, nullptr, nullptr);
        item->setSelectionIndicatorEnabled(indicator);
        return item;
    }
    // Yields nullptr when the view at `index` is not a UIButton, such as a space or a custom view;
    // an index past the end throws from at().
    std::shared_ptr<UIButton> buttonAt(size_t index) const {
        return std::dynamic_pointer_cast<UIButton>(toolbar->itemViews().at(index));
    }
    // Looks only at the item view's direct subviews and returns the first badge found, or nullptr
    // when the entry has none.
    std::shared_ptr<QDNotificationCountView> badgeOn(size_t index) const {
        for (auto& view : toolbar->itemViews().at(index)->subviews())
            if (auto badge = std::dynamic_pointer_cast<QDNotificationCountView>(view)) return badge;
        return nullptr;
    }
    // True only while the indicator exists and is attached to this toolbar; after a fade-out it
    // can still exist but sit outside the toolbar.
    bool indicatorShown() const {
        auto indicator = toolbar->selectionIndicatorImageView();
        return indicator && indicator->superview() == toolbar;
    }

    std::shared_ptr<ToolbarTapLog> tapLog = std::make_shared<ToolbarTapLog>();
    std::shared_ptr<QDToolbar> toolbar;
};

using ToolbarDeathTest = ToolbarTest;

}  // namespace

// Worked layout: three 50-point buttons take 150 of 768, and the two flexible spaces split the
// remaining 618 into 309 each. So the buttons start at 309, 359 and 409, and the last space runs
// from 459 to 768.
TEST_F(ToolbarTest, FlexibleSpacesShareWhatTheButtonsLeave) {
    auto flexible = QDToolbarItem::flexibleSpaceToolbarItem();
    toolbar->setItems({flexible, button(), button(), button(), QDToolbarItem::flexibleSpaceToolbarItem()});
    toolbar->layoutIfNeeded();
    auto& views = toolbar->itemViews();
    ASSERT_EQ(views.size(), 5u);
    EXPECT_EQ(views[0]->frame(), CGRectMake(0, 0, 309, 50));
    EXPECT_EQ(views[1]->frame(), CGRectMake(309, 0, 50, 50));
    EXPECT_EQ(views[2]->frame(), CGRectMake(359, 0, 50, 50));
    EXPECT_EQ(views[3]->frame(), CGRectMake(409, 0, 50, 50));
    EXPECT_EQ(views[4]->frame(), CGRectMake(459, 0, 309, 50));
    // The background image view is the first subview, behind every entry, and it fills the
    // toolbar's bounds.
    EXPECT_EQ(toolbar->subviews().front(), toolbar->backgroundImageView());
    EXPECT_EQ(toolbar->backgroundImageView()->frame(), toolbar->bounds());

    // The same list again keeps the views; a new one replaces them.
    auto first = views[1];
    // Passing the current list back in must keep the existing views, which the identity check on
    // the next line relies on.
    toolbar->setItems(toolbar->items());
    EXPECT_EQ(toolbar->itemViews()[1], first);
    // A 20-point fixed space after a 50-point button runs from 50 to 70, so the following button
    // starts at 70.
    toolbar->setItems({button(), QDToolbarItem::fixedSpaceToolbarItemWithWidth(20), button()});
    EXPECT_FALSE(first->superview());
    toolbar->layoutIfNeeded();
    ASSERT_EQ(toolbar->itemViews().size(), 3u);
    EXPECT_EQ(toolbar->itemViews()[1]->frame(), CGRectMake(50, 0, 20, 50));
    EXPECT_EQ(toolbar->itemViews()[2]->frame().origin.x, 70);

    // Custom views keep their size and are centred vertically; without a flexible
    // space nothing stretches and what does not fit runs past the edge.
    auto custom = std::make_shared<UIView>(CGRectMake(0, 0, 700, 20));
    // The 700-point custom view keeps its size and is centred vertically at y (50 - 20) / 2 = 15.
    // The buttons follow at 700 and 750, so the last one ends at 800, past the 768 edge.
    toolbar->setItems({QDToolbarItem::initWithCustomView(custom), button(), button()});
    toolbar->layoutIfNeeded();
    EXPECT_EQ(custom->frame(), CGRectMake(0, 15, 700, 20));
    EXPECT_EQ(toolbar->itemViews()[2]->frame(), CGRectMake(750, 0, 50, 50));
}

TEST_F(ToolbarTest, ButtonsCarryTheirImagesTitleAndBadge) {
    auto icon = UIImage::imageNamed("common_error.png");
    auto pressed = UIImage::imageNamed("brand_tag.png");
    auto chosen = UIImage::imageNamed("feedback_quit.png");
    auto plate = UIImage::imageNamed("action_button_bg.png");
    auto item = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(icon, pressed, chosen, plate);
    item->setTitle("购物车");
    item->setTitleColor(UIColor::redColor());
    item->setBadgeNotificationName("cart_notification_QDNotificationCountView");
    auto fav = button();
    fav->setBadgeNotificationName(QDToolbar::kFavouritesBadgeName);
    toolbar->setItems({item, fav});
    auto cart = buttonAt(0);
    EXPECT_EQ(cart->imageForState(UIControlStateNormal), icon);
    EXPECT_EQ(cart->imageForState(UIControlStateHighlighted), pressed);
    // When an entry has a pressed image, a pressed and selected button shows that image rather
    // than the selected one.
    EXPECT_EQ(cart->imageForState(UIControlStateHighlighted | UIControlStateSelected), pressed);
    EXPECT_EQ(cart->imageForState(UIControlStateSelected), chosen);
    EXPECT_EQ(cart->backgroundImageForState(UIControlStateNormal), plate);
    EXPECT_EQ(cart->titleForState(UIControlStateNormal), "购物车");
    EXPECT_TRUE(cart->titleColorForState(UIControlStateNormal)->isEqual(UIColor::redColor()));

    auto badge = badgeOn(0);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->notifyName(), "cart_notification_QDNotificationCountView");
    // Worked frame: an 18-point badge on a 50-point button sits at x 50 - 18 - 6 = 26 and y 18 - 6
    // = 12. It stays hidden until a count arrives on its channel.
    EXPECT_EQ(badge->frame(), CGRectMake(50 - 18 - 6, 18 - 6, 18, 18));
    EXPECT_TRUE(badge->isHidden());
    // Posts a count on a named channel the way the badges expect it, with an empty object and the
    // count built into the user info.
    auto post = [](const char* name, int count) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
            name, Value(), QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(count, 0, false));
    };
    post("cart_notification_QDNotificationCountView", 3);
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->currentCount(), 3u);

    // The favourites badge never shows, but its channel is remembered.
    auto favBadge = badgeOn(1);
    ASSERT_TRUE(favBadge);
    // The favourites badge is set not to show its number, so it stays hidden below even though its
    // count follows the post to 4.
    EXPECT_FALSE(favBadge->showCurrentNum());
    post(QDToolbar::kFavouritesBadgeName, 4);
    EXPECT_TRUE(favBadge->isHidden());
    EXPECT_EQ(favBadge->currentCount(), 4u);
    // New views make new badges, which start at the channel's count.
    toolbar->setItems({button(), item});
    EXPECT_EQ(badgeOn(1)->currentCount(), 3u);
    EXPECT_FALSE(badgeOn(0));
}

TEST_F(ToolbarTest, ATapReachesTheDelegateWithoutMovingTheSelection) {
    auto a = button(), b = button(0.6);
    auto customButton = UIButton::buttonWithType(UIButtonTypeCustom);
    customButton->setFrame(CGRectMake(0, 0, 40, 40));
    auto custom = QDToolbarItem::initWithCustomView(customButton);
    toolbar->setItems({a, b, custom, QDToolbarItem::flexibleSpaceToolbarItem()});
    toolbar->layoutIfNeeded();
    // A custom view that is a button also reports taps, and the delegate receives the custom item
    // rather than the button.
    ASSERT_TRUE(UITouchInjector::tap(buttonAt(1)));
    ASSERT_TRUE(UITouchInjector::tap(customButton));
    ASSERT_EQ(tapLog->taps.size(), 2u);
    EXPECT_EQ(tapLog->taps[0], b);
    EXPECT_EQ(tapLog->taps[1], custom);
    // Taps only notify the delegate, so the selected index stays at its initial 0 and the tapped
    // button is not marked selected.
    EXPECT_EQ(toolbar->selectedIndex(), 0);
    EXPECT_FALSE(buttonAt(1)->isSelected());

    // setSelectedIndex acts as a tap; an index without an entry does nothing.
    toolbar->setSelectedIndex(0);
    toolbar->setSelectedIndex(4);
    toolbar->setSelectedIndex(-1);
    ASSERT_EQ(tapLog->taps.size(), 3u);
    EXPECT_EQ(tapLog->taps[2], a);
    // A tap on something that is not an entry reaches nobody.
    toolbar->itemTapped(std::make_shared<UIButton>());
    EXPECT_EQ(tapLog->taps.size(), 3u);
}

TEST_F(ToolbarTest, TheIndicatorFadesInSlidesAndFadesOut) {
    toolbar->setItems({button(0.1, true), button(0.4, true), button(0.7, false)});
    toolbar->layoutIfNeeded();

    // A first selection of index 0 changes nothing.
    toolbar->selectItemViewWithIndex(0);
    EXPECT_FALSE(buttonAt(0)->isSelected());
    EXPECT_FALSE(toolbar->selectionIndicatorImageView());

    // The indicator is 20 by 6 and centred on button 1, which spans 50 to 100, so its centre is at
    // x 75. Its centre at y 2 makes it hang from the top edge.
    toolbar->selectItemViewWithIndex(1);
    EXPECT_EQ(toolbar->selectedIndex(), 1);
    EXPECT_TRUE(buttonAt(1)->isSelected());
    ASSERT_TRUE(indicatorShown());
    auto indicator = toolbar->selectionIndicatorImageView();
    EXPECT_EQ(indicator->frame().size, CGSizeMake(20, 6));
    EXPECT_EQ(indicator->center(), CGPointMake(75, 2));
    EXPECT_TRUE(toolbar->isAnimating());
    EXPECT_FALSE(InteractionEvents::isIgnoring());  // only the toolbar's own taps wait
    // Halfway through the fade, the presentation opacity lies strictly between 0 and 1; after 0.34
    // seconds in total the animation is over and the model alpha is 1.
    advance(0.15);
    const double alpha = indicator->layer()->presentationLayer()->opacity();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    advance(0.19);
    EXPECT_FALSE(toolbar->isAnimating());
    EXPECT_DOUBLE_EQ(indicator->alpha(), 1);

    // Sliding to another entry: taps meanwhile reach nobody.
    toolbar->selectItemViewWithIndex(0);
    EXPECT_FALSE(buttonAt(1)->isSelected());
    EXPECT_TRUE(buttonAt(0)->isSelected());
    EXPECT_EQ(indicator->center(), CGPointMake(25, 2));
    advance(0.15);
    const double x = indicator->layer()->presentationLayer()->position().x;
    EXPECT_GT(x, 25);
    EXPECT_LT(x, 75);
    // A tap made during the slide is swallowed; the same tap after the slide ends reaches the
    // delegate.
    ASSERT_TRUE(UITouchInjector::tap(buttonAt(2)));
    EXPECT_TRUE(tapLog->taps.empty());
    advance(0.19);
    ASSERT_TRUE(UITouchInjector::tap(buttonAt(2)));
    EXPECT_EQ(tapLog->taps.size(), 1u);

    // An entry without the indicator fades it out and takes it away.
    toolbar->selectItemViewWithIndex(2);
    EXPECT_TRUE(indicatorShown());
    EXPECT_DOUBLE_EQ(indicator->alpha(), 0);
    advance(0.33);
    EXPECT_FALSE(indicatorShown());
    EXPECT_DOUBLE_EQ(indicator->alpha(), 1);
    EXPECT_FALSE(toolbar->isAnimating());

    // Without animation everything happens at once.
    toolbar->selectItemViewWithIndexAnimated(1, false);
    EXPECT_TRUE(indicatorShown());
    EXPECT_DOUBLE_EQ(indicator->alpha(), 1);
    EXPECT_FALSE(toolbar->isAnimating());
    toolbar->selectItemViewWithIndexAnimated(0, false);
    EXPECT_EQ(indicator->center(), CGPointMake(25, 2));
    toolbar->selectItemViewWithIndexAnimated(7, false);  // no entry: the mark goes, nothing is selected
    EXPECT_FALSE(indicatorShown());
    EXPECT_FALSE(buttonAt(0)->isSelected());
    // The out-of-range index is still stored as the selected index, even though no button is
    // selected.
    EXPECT_EQ(toolbar->selectedIndex(), 7);
}

// Layout as in the first test: spaces of 309 points and buttons at 309, 359 and 409. Item index 2
// counts the leading space, so it selects the cart button, whose centre is at 384.
TEST_F(ToolbarTest, TheStripAsDrawn) {
    toolbar->setBackgroundImage(UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
        nullptr, UIColor::colorWithRedGreenBlueAlpha(0.2, 0.22, 0.25, 1), CGSizeMake(8, 50)));
    auto cart = button(0.9, true);
    cart->setBadgeNotificationName("cart_notification_QDNotificationCountView");
    auto messages = button(0.2, true);
    messages->setBadgeNotificationName("hollo_notification_QDNotificationCountView");
    toolbar->setItems({QDToolbarItem::flexibleSpaceToolbarItem(), button(0.5, true), cart, messages,
                       QDToolbarItem::flexibleSpaceToolbarItem()});
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        "cart_notification_QDNotificationCountView", Value(),
        QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(7, 0, false));
    NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(
        "hollo_notification_QDNotificationCountView", Value(),
        QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(128, 0, false));
    toolbar->layoutIfNeeded();
    toolbar->selectItemViewWithIndexAnimated(2, false);
    RenderedView shot(*toolbar);
    shot.save("ToolbarTest_strip");
    // The indicator hangs under the upper edge at the cart's centre (x 384).
    EXPECT_TRUE(pixelNear(shot.at(384, 1), {255, 90, 0, 255}, 30));
    // 372 lies 12 points left of the centre, more than half of the 20-point indicator width, so it
    // must match a plain background pixel taken from the space at x 20.
    EXPECT_TRUE(pixelNear(shot.at(372, 1), shot.at(20, 25), 8));  // beyond its width: the background
    // The badges: red plates placed 6 points inside the right edge of 18-point badges
    // (x 26 of the button), the wide one 24 points from there.
    const CGPixel badgeRed{226, 44, 36, 255};
    // The 7 badge fills its 18-point plate, so x +2 and +15 from the badge edge are red and +19 is
    // past it. The 128 badge is wider, so +21 is still red and +25 is not.
    EXPECT_TRUE(pixelNear(shot.at(359 + 26 + 2, 15), badgeRed, 40));
    EXPECT_TRUE(pixelNear(shot.at(359 + 26 + 15, 15), badgeRed, 40));
    EXPECT_FALSE(pixelNear(shot.at(359 + 26 + 19, 15), badgeRed, 40));
    EXPECT_TRUE(pixelNear(shot.at(409 + 26 + 2, 15), badgeRed, 40));
    EXPECT_TRUE(pixelNear(shot.at(409 + 26 + 21, 15), badgeRed, 40));
    EXPECT_FALSE(pixelNear(shot.at(409 + 26 + 25, 15), badgeRed, 40));
    // The button images, centred.
    EXPECT_TRUE(pixelNear(shot.at(384, 25), {230, 128, 204, 255}, 4));
}

TEST_F(ToolbarDeathTest, AnEntryWithoutAViewStopsTheLayout) {
    auto odd = QDToolbarItem::flexibleSpaceToolbarItem();
    // The item is changed to a type for which setItems creates no view, so two entries yield only
    // one item view.
    odd->setType(7);
    toolbar->setItems({button(), odd});
    EXPECT_EQ(toolbar->itemViews().size(), 1u);
    EXPECT_DEATH(toolbar->layoutIfNeeded(), "Libraries/QDUI/Views/QDToolbar: assertion failed: "
                                            "\\[_itemViews count\\] == \\[_items count\\]");
    // EXPECT_DEATH runs the layout in a child process, so this process still has a pending layout
    // for the mismatched lists. Clearing the items keeps that layout from hitting the same
    // assertion during teardown.
    toolbar->setItems({});  // the pending layout of this process must not meet the mismatch
}
