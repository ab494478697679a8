// The recent-contact row: what a session shows (latest message by type, time, unread
// badge, avatar and nick), the short form and the layout.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "Libraries/QDHollo/Contacts/QDChirpyContactCell.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "MessageViewTestSupport.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/TableFramework/Views/Label.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Every cell gets this frame; the layout test below reads the content view's own width instead of
// assuming 320, while 60 is the height used by its 60 - 10 - 16.8 + 2 arithmetic.
constexpr double kContactCellTestWidth = 320;
constexpr double kContactCellTestHeight = 60;

// Builds sessions as stored rows with the base fixture's row and qvMessage, then shows each one as
// a cell in the fixture's window so that layout runs as it would on screen.
class ContactCellTest : public MessageViewTest {
protected:
    // A session with one partner (unless no nick is given) and, when a type is given,
    // one message that is its latest.
    std::shared_ptr<NSManagedObject> session(std::optional<std::string> nick, std::optional<int> type,
                                             const std::string& content = "", int unread = 0,
                                             const std::string& avatar = "") {
        // The partner's qd_id repeats the session's sessionId, and the unread count is stored on
        // the session itself.
        auto s = row("QVSession", {{"sessionId", Value("vovudurapartner")}, {"unreadCount", Value(unread)}});
        if (nick) {
            auto person = row("QVPerson", {{"qd_id", Value("vovudurapartner")}, {"qd_nick", Value(*nick)},
                                           {"avatar", Value(avatar)}});
            // Without a nick no partner is added, which leaves "members" empty; the avatar test
            // relies on this for its default-avatar, empty-nick case.
            s->addRelatedObjectForKey(person, "members");
        }
        if (type) {
            // The message time is NSDateNow(), the virtual clock's start, which is why the time
            // label reads 08:00 below.
            auto m = qvMessage({{"type", Value(*type)}, {"content", Value(content)}, {"time", Value(NSDateNow())}});
            s->addRelatedObjectForKey(m, "messages");
            // The same message is both added to "messages" and set as "latestMessage", so the
            // session's message list and its latest message agree.
            s->setRelatedObjectForKey(m, "latestMessage");
        }
        return s;
    }
    std::shared_ptr<QDChirpyContactCell> show(const std::shared_ptr<NSManagedObject>& s, bool shortVersion = false) {
        // The frame is set before the cell joins the window and before the session is given, and
        // layoutIfNeeded runs last, so frames are final when the tests read them.
        auto cell = std::make_shared<QDChirpyContactCell>(UITableViewCellStyleDefault, "QDChirpyContactCell");
        cell->setFrame(CGRectMake(0, 0, kContactCellTestWidth, kContactCellTestHeight));
        window->addSubview(cell);
        cell->setHolloSessionShortVersion(s, shortVersion);
        cell->layoutIfNeeded();
        return cell;
    }
};

// Types 1, 6 and 7 all show the image placeholder, 2 the voice one and 4 the gif one, whatever the
// content is; 0 and 3 show the content as written, and 5 shows nothing.
TEST_F(ContactCellTest, LatestMessageTextByType) {
    const struct {
        int type;
        const char* content;
        const char* shown;
    } cases[] = {
        {0, "你好 seller", "你好 seller"},
        {1, "http://img/1.jpg", "[图片]"},
        {2, "voice.amr", "[语音]"},
        {3, "some text", "some text"},
        {4, "/:wave", "[Gif表情]"},
        {5, "", ""},
        {6, "http://img/6.jpg", "[图片]"},
        {7, "http://img/7.jpg", "[图片]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto cell = show(session("seller", c.type, c.content));
        EXPECT_EQ(cell->latestMessageLabel()->text(), c.shown);
        // The label is hidden exactly when its text is empty, which in this table happens only for
        // type 5.
        EXPECT_EQ(cell->latestMessageLabel()->isHidden(), std::string(c.shown).empty());
        EXPECT_EQ(cell->nickNameLabel()->text(), "seller");
        // Removing each cell keeps cells from piling up in the window across cases.
        cell->removeFromSuperview();
    }
}

TEST_F(ContactCellTest, UnreadBadgeAndTimeOfTheLatestMessage) {
    auto cell = show(session("seller", 2, "voice.amr", 3));
    EXPECT_EQ(cell->latestMessageLabel()->text(), "[语音]");
    EXPECT_EQ(cell->unreadMessageCountLabel()->text(), "3");
    EXPECT_FALSE(cell->unreadMessageCountLabel()->isHidden());
    // The virtual clock's start is 08:00 in the tests' time zone.
    EXPECT_EQ(cell->latestMessageTimeLabel()->text(), "08:00");
    EXPECT_FALSE(cell->latestMessageTimeLabel()->isHidden());

    // A count of zero gives an empty badge text and hides the badge, rather than showing "0".
    auto none = show(session("seller", 2, "voice.amr", 0));
    EXPECT_EQ(none->unreadMessageCountLabel()->text(), "");
    EXPECT_TRUE(none->unreadMessageCountLabel()->isHidden());

    // A session without messages shows no message, time nor badge even with a count.
    auto empty = show(session("seller", std::nullopt, "", 5));
    EXPECT_EQ(empty->latestMessageLabel()->text(), "");
    EXPECT_EQ(empty->latestMessageTimeLabel()->text(), "");
    EXPECT_TRUE(empty->unreadMessageCountLabel()->isHidden());
}

// Full-width colons become ASCII ones anywhere in the text, a prefix before the time is kept, and
// a text with no colon, such as a date, passes through unchanged.
TEST_F(ContactCellTest, TimeTextsShowPlainColons) {
    EXPECT_EQ(QDChirpyContactCell::timeTextForDisplay("10：30"), "10:30");
    EXPECT_EQ(QDChirpyContactCell::timeTextForDisplay("上午10：30：05"), "上午10:30:05");
    EXPECT_EQ(QDChirpyContactCell::timeTextForDisplay("13-1-2"), "13-1-2");
}

// An avatar URL on the partner is used as given; an empty one, or no partner at all, falls back to
// the bundled default image.
TEST_F(ContactCellTest, AvatarIsThePartnersOrTheDefault) {
    const std::string defaultAvatar = holloImageURL("qdxhollo_default_avatar.png");
    const struct {
        std::optional<std::string> nick;
        const char* avatar;
        std::string expected;
        const char* nickShown;
    } cases[] = {
        {std::string("seller"), "http://127.0.0.1:1/a.jpg", "http://127.0.0.1:1/a.jpg", "seller"},
        {std::string("seller"), "", defaultAvatar, "seller"},
        {std::nullopt, "", defaultAvatar, ""},  // a session without members
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Each case has a type-0 message, so the only thing that differs between cases is the
        // partner.
        auto cell = show(session(c.nick, 0, "hi", 0, c.avatar));
        EXPECT_EQ(cell->iconImageView()->urlPath(), c.expected);
        EXPECT_EQ(cell->nickNameLabel()->text(), c.nickShown);
        cell->removeFromSuperview();
    }
}

// In the short form all three side labels are both empty and hidden, even though the session has a
// message and 4 unread, and the nick moves down to sit centred in the 60-point row.
TEST_F(ContactCellTest, ShortFormShowsTheNickAloneCentred) {
    auto cell = show(session("seller", 0, "hello", 4), true);
    EXPECT_TRUE(cell->shortVersion());
    EXPECT_EQ(cell->latestMessageLabel()->text(), "");
    EXPECT_EQ(cell->latestMessageTimeLabel()->text(), "");
    EXPECT_EQ(cell->unreadMessageCountLabel()->text(), "");
    EXPECT_TRUE(cell->latestMessageLabel()->isHidden());
    EXPECT_TRUE(cell->latestMessageTimeLabel()->isHidden());
    EXPECT_TRUE(cell->unreadMessageCountLabel()->isHidden());
    // Bold 16 of the fixed measurer: a line of 19.2 points, floor(30 - 9.6) from the top.
    EXPECT_EQ(cell->nickNameLabel()->frame().origin.y, 20);
}

TEST_F(ContactCellTest, LayoutOfTheFullForm) {
    auto cell = show(session("seller", 0, "hello", 12));
    // The width is taken from the content view, so the expectations follow whatever width the cell
    // gives it.
    const double width = cell->contentView()->bounds().size.width;
    // If the content view is 320 wide, available is 240 and the nick gets floor(240 * 0.8) = 192.
    const double available = width - 80;
    const double nickWidth = std::floor(available * 0.8);
    EXPECT_TRUE(holloFrameNear(cell->iconImageView()->frame(), CGRectMake(10, 10, 40, 40)));
    // The nick starts at 60, which is the icon's 10 + 40 plus a 10-point gap; its height is one
    // bold-16 line.
    EXPECT_TRUE(holloFrameNear(cell->nickNameLabel()->frame(), CGRectMake(60, 10, nickWidth, 19.2)));

    // "12" in bold 12: 12 points of text plus 5 each side; a line of 15 (14.4 rounded up) plus 1
    // above and below.
    const CGRect badge = cell->unreadMessageCountLabel()->frame();
    // The badge is right-aligned 10 points from the edge and shares the nick's top of 10, giving
    // 22 = 12 + 5 + 5 wide and 17 = 15 + 1 + 1 high.
    EXPECT_TRUE(holloFrameNear(badge, CGRectMake(width - 10 - 22, 10, 22, 17)));

    // System 14: lines of 16.8; the message line starts 10 + 16.8 - 2 above the bottom.
    const CGRect time = cell->latestMessageTimeLabel()->frame();
    EXPECT_EQ(CGRectGetMaxX(time), width - 10);
    EXPECT_DOUBLE_EQ(time.origin.y, 60 - 10 - 16.8 + 2);
    // The five characters of "08:00" measure 7 points each in the fixed measurer.
    EXPECT_EQ(time.size.width, 5 * 7) << "\"08:00\"";
    // The message line shares the time's top and starts under the nick at 60, stopping 35 points
    // short of available so that it leaves room for the time.
    EXPECT_TRUE(holloFrameNear(cell->latestMessageLabel()->frame(), CGRectMake(60, 60 - 10 - 16.8 + 2, available - 35, 16.8)));

    // Unread counts wider than what the nick leaves are cut to that width.
    auto busy = show(session("seller", 0, "hello", 1234567890));
    // A ten-digit count would be far wider than the room left. The badge is clamped to available
    // minus the nick's width, which is 48 if available is 240.
    EXPECT_EQ(busy->unreadMessageCountLabel()->frame().size.width, available - nickWidth);
}

TEST_F(ContactCellTest, LooksLikeARow) {
    // The bundle files are added for the rendering, and the black background sets the badge off
    // from what surrounds it.
    addApplicationBundleFiles();
    auto cell = show(session("卖家小王", 0, "宝贝还有货吗？", 3));
    cell->setBackgroundColor(UIColor::blackColor());
    RenderedView shot(*cell);
    ASSERT_TRUE(shot.valid());
    shot.save("ContactCellTest-row");
    // The badge's fill, right of the nick.
    const CGRect badge = cell->unreadMessageCountLabel()->frame();
    // One point inside the badge's corner, so that the pixel is sampled from the fill itself
    // rather than from an edge.
    EXPECT_TRUE(pixelNear(shot.at(badge.origin.x + 1, badge.origin.y + 1), {221, 76, 13, 255}));
}

}  // namespace
