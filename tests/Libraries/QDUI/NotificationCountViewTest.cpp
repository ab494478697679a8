// Badges: what each posted user info does to a badge showing 5 (numbers, bubbles,
// hiding, animation), widths, the process-wide record of channels, reset, the
// favourites-style badge that never shows, clearing the channel, the floating
// animations, counts that would overflow, and the plain badge view.
#include <climits>

#include "Libraries/QDUI/Views/QDBadgeView.h"
#include "Libraries/QDUI/Views/QDNotificationCountView.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "QDUITestSupport.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Each test badge listens on this channel, and the posts use it as the notification name.
constexpr const char* kBadgeTestChannel = "test_notification_QDNotificationCountView";

class NotificationCountViewTest : public QDUITest {
protected:
    void SetUp() override {
        QDUITest::SetUp();
        // Channel counts are recorded process-wide, and a new badge starts from its channel's
        // recorded count, so the record is cleared both before and after each test.
        QDNotificationCountView::forgetAllCountsForTesting();
        // A white 120x80 host gives the renders a known background, and it collects any floating
        // views next to the badge.
        host = std::make_shared<UIView>(CGRectMake(0, 0, 120, 80));
        host->setBackgroundColor(UIColor::whiteColor());
        window->addSubview(host);
    }
    void TearDown() override {
        host->removeFromSuperview();
        QDNotificationCountView::forgetAllCountsForTesting();
        QDUITest::TearDown();
    }
    // A badge on the test channel at (60, 40) of the host.
    std::shared_ptr<QDNotificationCountView> badgeShowing(uint32_t count) {
        auto badge = QDNotificationCountView::initWithNotifyname(kBadgeTestChannel);
        // Keeps the badge's own size and only moves its origin to (60, 40). Setting the number
        // after attaching lets a later width change keep that origin.
        CGRect frame = badge->frame();
        frame.origin = CGPointMake(60, 40);
        badge->setFrame(frame);
        host->addSubview(badge);
        badge->setNum(count);
        return badge;
    }
    // Posts with a nil object; the badge reacts by name alone.
    static void post(const std::string& name, const Value& userInfo) {
        NSNotificationCenter::defaultCenter()->postNotificationNameObjectUserInfo(name, Value(), userInfo);
    }
    // Whatever floats above the badge (snapshots and bubbles).
    std::vector<std::shared_ptr<UIView>> floating(const std::shared_ptr<QDNotificationCountView>& badge) const {
        std::vector<std::shared_ptr<UIView>> views;
        for (auto& view : host->subviews())
            if (view != badge) views.push_back(view);
        return views;
    }
    // A bubble carries a label with its text. A snapshot has no label, which yields "".
    static std::string bubbleText(const std::shared_ptr<UIView>& bubble) {
        for (auto& view : bubble->subviews())
            if (auto label = std::dynamic_pointer_cast<UILabel>(view)) return label->text();
        return "";
    }

    std::shared_ptr<UIView> host;
};

// A user info of texts, or the same values as numbers.
Value countBadgeInfo(std::initializer_list<std::pair<std::string, int>> values, bool asNumbers) {
    Value info = Value::dictionary();
    for (auto& [key, value] : values)
        info.setObjectForKey(asNumbers ? Value(value) : Value(std::to_string(value)), key);
    return info;
}

}  // namespace

TEST_F(NotificationCountViewTest, PostedUserInfosOnABadgeShowingFive) {
    // One row per kind of user info. Each row records the count, the visibility and the single
    // floating view expected right after the post, starting from a badge that shows 5.
    struct Case {
        const char* what;
        Value textInfo;  // nil: no user info
        Value numberInfo;
        uint32_t shown;
        bool hidden;
        const char* bubble;  // "" = none
        bool floatsSnapshot;
    };
    auto both = [](std::initializer_list<std::pair<std::string, int>> values) {
        return std::make_pair(countBadgeInfo(values, false), countBadgeInfo(values, true));
    };
    // An absolute newCount of 5 on a badge at 5 with no animation: nothing changes and nothing
    // floats.
    auto absolute = both({{"newCount", 5}, {"showCount", 0}, {"isAnimated", 0}, {"update", 1}});
    // newCount -1 makes showCount relative, so 5 + 3 = 8, with a "+3" bubble.
    auto addThree = both({{"newCount", -1}, {"showCount", 3}, {"isAnimated", 1}, {"update", 1}});
    // With update 0 the count stays 5, but the "+3" bubble still floats.
    auto markThree = both({{"newCount", -1}, {"showCount", 3}, {"isAnimated", 0}, {"update", 0}});
    // 5 - 9 would be negative, so the count stops at 0 and the badge hides. The bubble still reads
    // "-9".
    auto minusNine = both({{"newCount", -1}, {"showCount", -9}, {"isAnimated", 1}, {"update", 1}});
    auto reset = both({{"newCount", 0}, {"showCount", 0}, {"isAnimated", 0}, {"update", 1}});
    // No update key is given, yet newCount 0 still sets 0 and hides the badge. No snapshot floats
    // despite isAnimated.
    auto zeroAnimated = both({{"newCount", 0}, {"isAnimated", 1}});
    // A relative change of 0 leaves the badge as it was.
    auto nothing = both({{"newCount", -1}, {"showCount", 0}, {"update", 1}});
    // An animated absolute change floats a picture of the old badge instead of a bubble.
    auto sevenAnimated = both({{"newCount", 7}, {"isAnimated", 1}});
    const Case cases[] = {
        {"(5, 0, NO)", absolute.first, absolute.second, 5, false, "", false},
        {"(-1, 3, YES)", addThree.first, addThree.second, 8, false, "+3", false},
        {"(-1, NO, 3, NO)", markThree.first, markThree.second, 5, false, "+3", false},
        {"(-1, -9, YES)", minusNine.first, minusNine.second, 0, true, "-9", false},
        {"(0, 0, NO)", reset.first, reset.second, 0, true, "", false},
        {"newCount 0, isAnimated 1", zeroAnimated.first, zeroAnimated.second, 0, true, "", false},
        {"newCount -1, showCount 0", nothing.first, nothing.second, 5, false, "", false},
        {"no user info", Value(), Value(), 5, false, "", false},
        {"newCount 7, isAnimated 1", sevenAnimated.first, sevenAnimated.second, 7, false, "", true},
    };
    for (const auto& c : cases) {
        for (bool numbers : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (numbers ? " as numbers" : " as texts"));
            // A fresh badge for each run. The previous one is removed below, so floating() only
            // sees views from this post.
            auto badge = badgeShowing(5);
            post(kBadgeTestChannel, numbers ? c.numberInfo : c.textInfo);
            EXPECT_EQ(badge->currentCount(), c.shown);
            // The label keeps the count's text even when the badge is hidden at 0.
            EXPECT_EQ(badge->numLabel()->text(), std::to_string(c.shown));
            EXPECT_EQ(badge->isHidden(), c.hidden);
            auto extra = floating(badge);
            if (*c.bubble) {
                ASSERT_EQ(extra.size(), 1u);
                EXPECT_EQ(bubbleText(extra[0]), c.bubble);
            } else if (c.floatsSnapshot) {
                ASSERT_EQ(extra.size(), 1u);
                EXPECT_EQ(bubbleText(extra[0]), "");  // a picture of the old badge, no label
            } else {
                EXPECT_TRUE(extra.empty());
            }
            // After kFloatDuration every floating view has left the host.
            advance(QDNotificationCountView::kFloatDuration);
            EXPECT_TRUE(floating(badge).empty());
            badge->removeFromSuperview();
        }
    }
}

TEST_F(NotificationCountViewTest, BuildersWriteDecimalTexts) {
    EXPECT_EQ(QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, -3, true),
              Value::dictionary({{"newCount", Value("-1")},
                                 {"showCount", Value("-3")},
                                 {"isAnimated", Value("1")},
                                 {"update", Value("1")}}));
    // All four values are written as decimal texts. The first builder always sets update to "1";
    // the second takes it as its last argument.
    EXPECT_EQ(QDNotificationCountView::dictionarayWithNewNumAnimatedShowCountUpDateCount(12, false, 0, false),
              Value::dictionary({{"newCount", Value("12")},
                                 {"showCount", Value("0")},
                                 {"isAnimated", Value("0")},
                                 {"update", Value("0")}}));
}

TEST_F(NotificationCountViewTest, WidthsFollowTheNumberOfDigits) {
    auto badge = badgeShowing(0);
    struct Width {
        uint32_t count;
        double width;
        double labelX;
    } widths[] = {{7, 18, 0}, {99, 18, 0}, {100, 24, 3}, {1000, 24, 3}, {4294967295u, 24, 3}};
    for (const auto& w : widths) {
        SCOPED_TRACE(w.count);
        badge->setNum(w.count);
        EXPECT_EQ(badge->frame(), CGRectMake(60, 40, w.width, 18));
        EXPECT_EQ(badge->numLabel()->frame(), CGRectMake(w.labelX, 1, 18, 18));
        EXPECT_EQ(badge->numLabel()->text(), std::to_string(w.count));  // every digit, never negative
        EXPECT_FALSE(badge->isHidden());
    }
}

TEST_F(NotificationCountViewTest, ChannelsRememberTheirLastNumber) {
    auto first = badgeShowing(5);
    // Setting the number records it as text under the channel name.
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kBadgeTestChannel), "5");
    // A new badge on the channel starts from the recorded 5 and shows at once. A channel never
    // used starts at 0 and hidden.
    auto later = QDNotificationCountView::initWithNotifyname(kBadgeTestChannel);
    EXPECT_EQ(later->currentCount(), 5u);
    EXPECT_FALSE(later->isHidden());
    auto elsewhere = QDNotificationCountView::initWithNotifyname("other_notification_QDNotificationCountView");
    EXPECT_EQ(elsewhere->currentCount(), 0u);
    EXPECT_TRUE(elsewhere->isHidden());

    // Both badges of the channel follow it; a badge without a channel records nothing.
    post(kBadgeTestChannel, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(9, 0, false));
    // Every badge on a channel follows a post to it.
    EXPECT_EQ(first->currentCount(), 9u);
    EXPECT_EQ(later->currentCount(), 9u);
    // A badge built from a count alone has an empty name, shows that count and records nothing.
    auto loose = QDNotificationCountView::initWithNotifycationCount(4);
    EXPECT_EQ(loose->notifyName(), "");
    EXPECT_EQ(loose->currentCount(), 4u);
    // The plain initialisers listen on the default channel.
    auto plain = std::make_shared<QDNotificationCountView>();
    EXPECT_EQ(plain->notifyName(), QDNotificationCountView::kDefaultNotifyName);
    EXPECT_EQ(std::make_shared<QDNotificationCountView>(CGRectMake(1, 2, 3, 4))->notifyName(),
              QDNotificationCountView::kDefaultNotifyName);
    post(QDNotificationCountView::kDefaultNotifyName, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(2, 0, false));
    EXPECT_EQ(plain->currentCount(), 2u);
    EXPECT_EQ(loose->currentCount(), 4u);
}

TEST_F(NotificationCountViewTest, ResetPostsZeroOnEveryChannelSeen) {
    std::vector<std::pair<std::string, Value>> posted;
    // Registered with an empty name and a nil object. The block keeps only notifications whose
    // name carries the badge-channel suffix.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        "", Value(), [&posted](const std::shared_ptr<NSNotification>& note) {
            if (note->name().find("_notification_QDNotificationCountView") != std::string::npos)
                posted.emplace_back(note->name(), note->userInfo());
        });
    // SetUp cleared the record, so no channel has been seen and reset posts nothing.
    QDNotificationCountView::resetAllCountViews();
    EXPECT_TRUE(posted.empty());

    auto cart = QDNotificationCountView::initWithNotifyname("cart_notification_QDNotificationCountView");
    auto fav = QDNotificationCountView::initWithNotifyname("fav_notification_QDNotificationCountView");
    cart->setNum(3);
    fav->setNum(6);
    // setNum recorded both channels. Reset posts a zero absolute update to each of them and
    // rewrites each record to "0".
    QDNotificationCountView::resetAllCountViews();
    ASSERT_EQ(posted.size(), 2u);
    for (auto& [name, info] : posted) {
        EXPECT_EQ(info, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(0, 0, false));
        EXPECT_EQ(QDNotificationCountView::lastCountTextForName(name), "0");
    }
    EXPECT_EQ(posted[0].first, "cart_notification_QDNotificationCountView");
    EXPECT_EQ(posted[1].first, "fav_notification_QDNotificationCountView");
    // The posts reach the badges themselves: both drop to 0 and hide.
    EXPECT_EQ(cart->currentCount(), 0u);
    EXPECT_TRUE(cart->isHidden());
    EXPECT_TRUE(fav->isHidden());
    // Removed before `posted` goes out of scope, because the block refers to it.
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(NotificationCountViewTest, ABadgeThatDoesNotShowItsNumberStillRecordsIt) {
    auto badge = badgeShowing(5);
    // Switching off hides the badge at once, even though its count is 5.
    badge->setShowCurrentNum(false);
    EXPECT_TRUE(badge->isHidden());
    // An animated post updates the count and the channel record, but nothing floats because the
    // badge is not shown.
    post(kBadgeTestChannel, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(7, 0, true));
    EXPECT_TRUE(badge->isHidden());
    EXPECT_TRUE(floating(badge).empty());  // no picture floats away
    EXPECT_EQ(badge->currentCount(), 7u);
    EXPECT_EQ(QDNotificationCountView::lastCountTextForName(kBadgeTestChannel), "7");
    // A direct animated update also floats nothing while the number is switched off.
    badge->updateNotifycationCountToBeAnimated(8, true);
    EXPECT_TRUE(floating(badge).empty());
    EXPECT_TRUE(badge->isHidden());

    // Switched on again, the zero rule applies from the next number on.
    badge->setShowCurrentNum(true);
    // Once switched back on, setting 0 hides the badge by the usual zero rule.
    badge->setNum(0);
    EXPECT_TRUE(badge->isHidden());
}

TEST_F(NotificationCountViewTest, AnEmptyNameHidesTheBadgeAndStopsItsUpdates) {
    auto badge = badgeShowing(5);
    // The observer count is taken while the badge still listens.
    const size_t observers = NSNotificationCenter::defaultCenter()->observerCount();
    // Clearing the name removes the badge's observer, so the count drops by one, and hides it.
    // Later posts on the old channel leave it at 5.
    badge->setNotifyName("");
    EXPECT_EQ(badge->notifyName(), "");
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observerCount(), observers - 1);
    post(kBadgeTestChannel, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(9, 0, false));
    EXPECT_EQ(badge->currentCount(), 5u);
    EXPECT_TRUE(badge->isHidden());

    // A freed badge leaves the notification centre.
    auto other = QDNotificationCountView::initWithNotifyname(kBadgeTestChannel);
    // A new badge on the channel adds one observer, bringing the count back to the baseline.
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observerCount(), observers);
    // Releasing the last reference removes the badge's observer again.
    other.reset();
    EXPECT_EQ(NSNotificationCenter::defaultCenter()->observerCount(), observers - 1);
}

TEST_F(NotificationCountViewTest, AnAnimatedChangeFloatsAPictureOfTheOldBadgeAway) {
    auto badge = badgeShowing(5);
    // The badge showing 5 is rendered before the change; it is 18x18 at (60, 40).
    RenderedView before(*host);
    before.save("NotificationCountViewTest_five");
    // The red plate with its white rim and the white digit.
    EXPECT_TRUE(pixelNear(before.at(63, 43), {226, 44, 36, 255}, 40));
    EXPECT_TRUE(pixelNear(before.at(60.5, 48), {255, 255, 255, 255}, 40));
    // The middle of the plate holds more than 4 pixels that differ from red by over 60, which are
    // the white digit.
    EXPECT_GT(before.countDiffering(CGRectMake(64, 44, 10, 12), {226, 44, 36, 255}, 60), 4);

    // An animated absolute change to 12 floats an image view of the old badge.
    post(kBadgeTestChannel, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(12, 0, true));
    auto extra = floating(badge);
    ASSERT_EQ(extra.size(), 1u);
    auto snapshot = std::dynamic_pointer_cast<UIImageView>(extra[0]);
    ASSERT_TRUE(snapshot && snapshot->image());
    // The picture has the old badge's 18x18 size. Its frame is already the end point, y 22 = 40 -
    // 18, at a target alpha of 0.3.
    EXPECT_EQ(snapshot->image()->size(), CGSizeMake(18, 18));
    EXPECT_EQ(snapshot->frame(), CGRectMake(60, 22, 18, 18));  // where it goes: up by its own height
    EXPECT_NEAR(snapshot->alpha(), 0.3, 1e-6);
    // The float does not block interaction events.
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    advance(0.25);
    // Halfway through, the presentation layer is between the start at y 40 and the end at y 22.
    const double y = snapshot->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(y, 22);
    EXPECT_LT(y, 40);
    // The new number is already in the label while the old picture floats.
    EXPECT_EQ(badge->numLabel()->text(), "12");
    // After a second step of 0.25 the picture has left the host.
    advance(0.25);
    EXPECT_FALSE(snapshot->superview());

    // The bubble floats the same way.
    post(kBadgeTestChannel, QDNotificationCountView::dictionarayWithNewNumShowCountAnimated(-1, 100, true));
    // A relative +100 floats a bubble on the same path and reaches the same y of 22. The count
    // becomes 12 + 100 = 112.
    extra = floating(badge);
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(bubbleText(extra[0]), "+100");
    EXPECT_EQ(extra[0]->frame().origin.y, 22);
    EXPECT_NEAR(extra[0]->alpha(), 0.3, 1e-6);
    EXPECT_EQ(badge->currentCount(), 112u);
    advance(0.5);
    EXPECT_TRUE(floating(badge).empty());
}

TEST_F(NotificationCountViewTest, RelativeChangesStayWithinTheCountRange) {
    auto badge = badgeShowing(4294967290u);
    // 4294967290 + INT_MAX would pass the 32-bit limit, so the count stops at 4294967295 instead
    // of wrapping.
    post(kBadgeTestChannel, countBadgeInfo({{"newCount", -1}, {"showCount", INT_MAX}, {"update", 1}}, true));
    EXPECT_EQ(badge->currentCount(), 4294967295u);
    EXPECT_EQ(badge->numLabel()->text(), "4294967295");
    // A text beyond the 32-bit range reads as the smallest integer.
    Value huge = Value::dictionary({{"newCount", Value("-1")}, {"showCount", Value("-99999999999")}, {"update", Value("1")}});
    // The text is read as INT_MIN, -2147483648, so 4294967295 - 2147483648 = 2147483647.
    post(kBadgeTestChannel, huge);
    EXPECT_EQ(badge->currentCount(), 2147483647u);
    // The same post again would go below 0: 2147483647 - 2147483648. The count stops at 0 and the
    // badge hides.
    post(kBadgeTestChannel, huge);
    EXPECT_EQ(badge->currentCount(), 0u);
    EXPECT_TRUE(badge->isHidden());
    // The newest floating view is the bubble, and it keeps the posted text as written.
    EXPECT_EQ(bubbleText(floating(badge).back()), "-99999999999");
    // Values that are not numbers read as 0: nothing happens.
    post(kBadgeTestChannel, Value::dictionary({{"showCount", Value::array({Value(3)})}}));
    // The array reads as 0, and a relative change of 0 leaves the count at 0.
    EXPECT_EQ(badge->currentCount(), 0u);
    // Lets the earlier floating views finish before TearDown removes the host.
    advance(0.5);
}

TEST_F(NotificationCountViewTest, ThePlainBadgeViewKeepsItsValuesAndDrawsNothing) {
    auto badge = std::make_shared<QDBadgeView>(CGRectMake(0, 0, 40, 20));
    // The defaults are 2-point insets, white text and an orange background, with no label and a
    // zero fitting size.
    EXPECT_EQ(badge->edgeInsets(), UIEdgeInsetsMake(2, 2, 2, 2));
    EXPECT_TRUE(badge->textColor()->isEqual(UIColor::whiteColor()));
    EXPECT_TRUE(badge->backgroundColor()->isEqual(UIColor::orangeColor()));
    EXPECT_FALSE(badge->textLabel());
    EXPECT_EQ(badge->sizeThatFits(CGSizeMake(100, 100)), CGSizeZero);
    badge->setText("新");
    badge->setEdgeInsets(UIEdgeInsetsMake(1, 3, 5, 7));
    badge->setBackgroundColor(UIColor::redColor());
    // The setters store text, insets and background color, which the getters return unchanged.
    EXPECT_EQ(badge->text(), "新");
    EXPECT_EQ(badge->edgeInsets(), UIEdgeInsetsMake(1, 3, 5, 7));
    EXPECT_TRUE(badge->backgroundColor()->isEqual(UIColor::redColor()));
    RenderedView shot(*badge);
    // Every pixel stays within 1 of fully transparent black, even with a red background and text
    // set.
    EXPECT_EQ(shot.countDiffering(badge->bounds(), {0, 0, 0, 0}, 1), 0);
}
