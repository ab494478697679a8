/*
 * Tests SPBaseCard, one face of the card carousel, in a window prepared by KitViewTest. Helpers
 * build faces at the carousel's middle slot and feed them a bank type, a saved SPCardInfo or
 * SPDiscountInfo offers. The tests drive the number field through the shared UIKeyboard and
 * UITouchInjector, read the views the face built, render pictures and count notifications. The
 * face reads its tip and offer list when its type is set, and later amount and centre changes
 * update its labels, badge, arrow and background. For that reason the helpers always set the tip,
 * then the offers, then the type.
 */
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Models/SPDiscountInfo.h"
#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Libraries/SPForQuenda/Views/SPBaseCardinfo.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountControl.h"
#include "Libraries/SPForQuenda/Widgets/SPDiscountLabel.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Libraries/SPForQuenda/Widgets/SPUIToolsFunction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Hears a tapped face.
class CardFaceTestTarget : public NSObject {
    QD_CLASS(CardFaceTestTarget, NSObject)
public:
    // Each tap's payload is cast to SPBaseCardinfo. A payload of another kind would be stored as
    // null, which the last test rules out with ASSERT_TRUE.
    std::vector<std::shared_ptr<SPBaseCardinfo>> taps;
    void cardTapped(const std::shared_ptr<NSObject>& info) {
        taps.push_back(std::dynamic_pointer_cast<SPBaseCardinfo>(info));
    }
};

}  // namespace

// Registers the name later passed to setCallbackfunction.
QD_REGISTER_CLASS(CardFaceTestTarget, b) { b.selector("cardTapped:", &CardFaceTestTarget::cardTapped); }

namespace {

// Faces at a carousel's middle slot, 336 x 209, on "bankbackground" ("carbackred"
// in the middle). The next arrow is 30 x 31, so the number field is 271 wide.
class SPBaseCardTest : public KitViewTest {
protected:
    // Added to the window so taps injected in window coordinates reach the face.
    std::shared_ptr<SPBaseCard> face() {
        auto card =
            std::make_shared<SPBaseCard>(CGRectMake(216, 75, 336, 209), SPUIToolsFunction::loadimage("bankbackground"),
                                         SPUIToolsFunction::loadimage("carbackred"));
        window->addSubview(card);
        return card;
    }
    // A quick bank's face (ICBC unless said) with the bank's offers.
    std::shared_ptr<SPBaseCard> bankFace(
        std::optional<std::vector<std::shared_ptr<SPDiscountInfo>>> offers = std::nullopt,
        int32_t type = kSPCardTypeICBC, const std::string& tip = "") {
        // The tip and the offers must be in place before setTypeAndImageSetImage builds the face.
        // A null optional means no offer list at all, which the tests treat differently from an
        // empty list.
        auto card = face();
        card->setBankTipString(tip);
        card->setBankDiscountArry(std::move(offers));
        card->setTypeAndImageSetImage(type, nullptr);
        return card;
    }
    static std::shared_ptr<SPCardInfo> savedCard(const std::string& code,
                                                 std::shared_ptr<SPDiscountInfo> discount = nullptr) {
        // Every saved card shares one institution name and card index, so tests can check which
        // fields are copied; only the bank code and offer vary.
        auto card = std::make_shared<SPCardInfo>();
        card->setBankCode(code);
        card->setBankName("招商银行");
        card->setInstName("招商银行信用卡(尾号1024)");
        card->setCardIndex("idx7");
        card->setDiscountInfo(std::move(discount));
        return card;
    }
    // A spend-and-save offer (perferentType 1) or a named one (0).
    static std::shared_ptr<SPDiscountInfo> offer(int32_t cardType, int32_t kind, const std::string& baseline = "",
                                                 const std::string& reduce = "", const std::string& name = "") {
        // cardType picks the card the offer is for: 0 debit, 1 credit, 2 any card in these tests.
        // kind picks spend-and-save (1) or named (0). Unused text fields default to empty.
        auto made = std::make_shared<SPDiscountInfo>();
        made->setType(cardType);
        made->setPerferentType(kind);
        made->setBaseline(baseline);
        made->setRedceamt(reduce);
        made->setDiscountName(name);
        return made;
    }
    // Starts editing the face's number field.
    static void focus(const std::shared_ptr<SPBaseCard>& card) {
        // The tap both focuses the field and proves it is enabled. The assertions stop the test if
        // editing did not start.
        ASSERT_TRUE(UITouchInjector::tap(card->cardTextField()));
        ASSERT_TRUE(card->cardTextField()->isEditing());
    }
    static void typeKeys(const std::string& keys) { UIKeyboard::sharedKeyboard()->typeText(keys); }
    // Joins the arrow's normal image name with its enabled state, e.g. "nextarrowgray disabled",
    // so one comparison checks both.
    static std::string arrow(const std::shared_ptr<SPBaseCard>& card) {
        return pictureName(card->nexButton()->imageForState(UIControlStateNormal)) +
               (card->nexButton()->isEnabled() ? " enabled" : " disabled");
    }
};

TEST_F(SPBaseCardTest, TypingGroupsTheNumberInFours) {
    auto card = bankFace();
    card->setCenterPosition(true);
    auto field = card->cardTextField();
    // The field spans 15 to 286 and the arrow 296 to 326. That leaves 15 on the left, a gap of 10
    // and 10 on the right of the 336-wide face.
    EXPECT_EQ(field->frame(), CGRectMake(15, 95, 271, 31));
    EXPECT_EQ(card->nexButton()->frame(), CGRectMake(296, 95, 30, 31));
    EXPECT_EQ(field->keyboardType(), UIKeyboardTypeNumberPad);
    EXPECT_EQ(field->placeholder(), "请输入银行卡号");
    EXPECT_EQ(field->clearButtonMode(), UITextFieldViewModeWhileEditing);
    EXPECT_EQ(field->leftView()->frame().size.width, 10);
    EXPECT_EQ(pictureName(field->background()), "cardinputbg");
    EXPECT_EQ(pictureName(card->nexButton()->imageForState(UIControlStateHighlighted)), "nextarrowgraypush");
    focus(card);

    typeKeys("1234567890123456");
    // 16 digits become 19 characters with three blanks, and the caret sits at the end, 19.
    EXPECT_EQ(field->text(), "1234 5678 9012 3456");
    EXPECT_EQ(field->selectedRange().location, 19u);
    EXPECT_EQ(arrow(card), "nextarrow enabled");
    typeKeys("7");
    EXPECT_EQ(field->text(), "1234 5678 9012 3456 7");
    // 24 digits fill the field's 29 characters; more typing is refused.
    typeKeys("89012345");
    // Eight more digits make 24, which with five blanks is 29 characters. After that, a typed
    // digit and a paste are both refused.
    EXPECT_EQ(field->text(), "1234 5678 9012 3456 7890 1234");
    typeKeys("5");
    UIKeyboard::sharedKeyboard()->pasteText("66");
    EXPECT_EQ(field->text(), "1234 5678 9012 3456 7890 1234");

    // Deleting the digit after a blank takes the blank too.
    field->setText("1234 5");
    // With the caret after "1234 5", one delete removes the 5 and the blank before it; the next
    // removes only the 4.
    UIKeyboard::sharedKeyboard()->pressDeleteKey();
    EXPECT_EQ(field->text(), "1234");
    UIKeyboard::sharedKeyboard()->pressDeleteKey();
    EXPECT_EQ(field->text(), "123");

    // A digit typed in the middle regroups the rest; the caret stays after it.
    field->setText("1234 5678");
    field->setSelectedRange(NSMakeRange(2, 0));
    // With the caret at 2 in "1234 5678", the digits become 123 with 9 inserted: 129345678. They
    // regroup as "1293 4567 8", and the caret lands at 3, right after the 9.
    typeKeys("9");
    EXPECT_EQ(field->text(), "1293 4567 8");
    EXPECT_EQ(field->selectedRange().location, 3u);
    field->setSelectedRange(NSMakeRange(4, 0));
    // With the caret at 4, before the blank, the digits become 1293045678 and regroup as "1293
    // 0456 78". The caret moves to 6, past the blank that now comes before the 0.
    typeKeys("0");
    EXPECT_EQ(field->text(), "1293 0456 78");
    EXPECT_EQ(field->selectedRange().location, 6u);

    // Letters are refused, typed or pasted, whole.
    field->setText("12");
    typeKeys("a");
    // A paste is taken or refused whole, so "12ab" adds neither 1 nor 2. The blank inside "3 4"
    // also gets it refused. "3456" is then taken and regrouped as "1234 56".
    UIKeyboard::sharedKeyboard()->pasteText("12ab");
    UIKeyboard::sharedKeyboard()->pasteText("3 4");
    EXPECT_EQ(field->text(), "12");
    UIKeyboard::sharedKeyboard()->pasteText("3456");
    EXPECT_EQ(field->text(), "1234 56");
}

TEST_F(SPBaseCardTest, TheNextArrowFollowsTheField) {
    auto card = bankFace();
    card->setCenterPosition(true);
    // An empty field at the middle leaves the gray arrow disabled. One digit is enough to enable
    // it, and deleting that digit disables it again.
    EXPECT_EQ(arrow(card), "nextarrowgray disabled");
    focus(card);
    typeKeys("6");
    EXPECT_EQ(arrow(card), "nextarrow enabled");
    UIKeyboard::sharedKeyboard()->pressDeleteKey();
    EXPECT_EQ(card->cardTextField()->text(), "");
    EXPECT_EQ(arrow(card), "nextarrowgray disabled");
    typeKeys("62258");
    EXPECT_EQ(arrow(card), "nextarrow enabled");
    // Layout is forced so the clear button has a frame the injected tap can hit. Clearing also
    // returns the arrow to gray.
    card->layoutIfNeeded();
    card->cardTextField()->layoutIfNeeded();
    ASSERT_TRUE(UITouchInjector::tap(card->cardTextField()->clearButton()));
    EXPECT_EQ(card->cardTextField()->text(), "");
    EXPECT_EQ(arrow(card), "nextarrowgray disabled");

    // The arrow hands the number without blanks over with the card information.
    typeKeys("6225880012345678");
    // Cleared after typing, so only the arrow tap's notices are counted.
    notes.clear();
    ASSERT_TRUE(UITouchInjector::tap(card->nexButton()));
    ASSERT_EQ(noteCount(kSPNotificationAddCard), 1u);
    auto info = std::dynamic_pointer_cast<SPCardInfo>(lastNote(kSPNotificationAddCard)->object());
    ASSERT_TRUE(info);
    // The notice carries the face's own SPCardInfo, with cardIndex set to the 16 digits without
    // blanks and the ICBC face's bank code.
    EXPECT_EQ(info, card->cardinfomation());
    EXPECT_EQ(info->cardIndex(), "6225880012345678");
    EXPECT_EQ(info->bankCode(), "ICBC");
    EXPECT_FALSE(card->cardTextField()->isEditing());
    // The arrow also ends editing, which posts one keyboard-down notice with the plain height 360.
    EXPECT_EQ(noteTexts(kSPNotificationKeyBoardDown), std::vector<std::string>{"360"});

    // Out of the middle: emptied, no arrow; an arrow call there does nothing.
    card->setCenterPosition(false);
    // Leaving the middle empties and disables the field. nextButtonCallBack then posts nothing, so
    // the count stays at one.
    EXPECT_EQ(card->cardTextField()->text(), "");
    EXPECT_FALSE(card->cardTextField()->isEnabled());
    EXPECT_EQ(arrow(card), "nextarrowgray disabled");
    card->nextButtonCallBack(nullptr);
    EXPECT_EQ(noteCount(kSPNotificationAddCard), 1u);
    // Back in the middle the arrow is live exactly when the field holds text.
    card->cardTextField()->setText("6225");
    // Text set while off centre still counts: returning to the middle enables the field and lights
    // the arrow from its content.
    card->setCenterPosition(true);
    EXPECT_TRUE(card->cardTextField()->isEnabled());
    EXPECT_EQ(arrow(card), "nextarrow enabled");
}

TEST_F(SPBaseCardTest, ErrorTipsComeAndGo) {
    auto card = bankFace();
    card->setCenterPosition(true);
    // At the middle, a message adds an SPErrorImageView subview with style 0 and swaps the field's
    // background to the error picture.
    card->setcardErrorInfo("卡号格式不正确");
    ASSERT_TRUE(card->errImageView());
    EXPECT_EQ(card->errImageView()->superview(), card);
    EXPECT_EQ(card->errImageView()->message(), "卡号格式不正确");
    EXPECT_EQ(card->errImageView()->style(), 0);
    EXPECT_EQ(pictureName(card->cardTextField()->background()), "carbackerrred");

    RenderedView shot(*card);
    shot.save("SPBaseCard_error");
    EXPECT_TRUE(pixelNear(shot.at(200, 100), colourOf("carbackerrred")));
    // The bubble hangs under the field's right end.
    CGRect bubble =
        card->errImageView()->convertRectToView(card->errImageView()->backgroundView()->frame(), card.get());
    // The bubble's frame is converted into the face's coordinates so it can be compared with the
    // field. Their right edges match, and the bubble's top lies on the field's bottom.
    EXPECT_EQ(CGRectGetMaxX(bubble), CGRectGetMaxX(card->cardTextField()->frame()));
    EXPECT_EQ(bubble.origin.y, CGRectGetMaxY(card->cardTextField()->frame()));
    EXPECT_TRUE(pixelNear(shot.at(bubble.origin.x + 2, bubble.origin.y + 2), colourOf("error_popup")));

    // Any key removes it, even one that is refused.
    focus(card);
    // The field refuses the letter x, yet the key press alone removes the tip and restores the
    // normal background.
    typeKeys("x");
    EXPECT_FALSE(card->errImageView());
    EXPECT_EQ(pictureName(card->cardTextField()->background()), "cardinputbg");
    card->setcardErrorInfo("a");
    // A nullopt message removes a tip just as a key does, and leaving the middle removes one too.
    card->setcardErrorInfo(std::nullopt);
    EXPECT_FALSE(card->errImageView());
    card->setcardErrorInfo("b");
    card->setCenterPosition(false);
    EXPECT_FALSE(card->errImageView());
    EXPECT_EQ(pictureName(card->cardTextField()->background()), "cardinputbg");
    // A saved card has no field and no tip.
    auto saved = face();
    // A saved card builds no number field, so setcardErrorInfo makes no view for it.
    saved->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB"));
    saved->setcardErrorInfo("x");
    EXPECT_FALSE(saved->errImageView());
}

TEST_F(SPBaseCardTest, FacesByKind) {
    struct Row {
        int32_t type;
        std::string code, name;
        bool logo;
    };
    // logo marks the banks with a logo picture, ICBC and CMB here; the others show their name
    // instead.
    const Row rows[] = {
        {kSPCardTypeICBC, "ICBC", "中国工商银行", true}, {kSPCardTypeABC, "ABC", "中国农业银行", false},
        {kSPCardTypeCCB, "CCB", "中国建设银行", false},  {kSPCardTypeCOMM, "COMM", "交通银行", false},
        {kSPCardTypeCMB, "CMB", "招商银行", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        auto card = bankFace(std::nullopt, row.type);
        EXPECT_EQ(card->carType(), row.type);
        EXPECT_EQ(card->cardinfomation()->bankCode(), row.code);
        EXPECT_EQ(card->cardinfomation()->bankName(), row.name);
        ASSERT_TRUE(card->cardTextField());
        // The logo lies above everything, or the name stands in a 154 x 46 button.
        EXPECT_EQ(card->subviews().back(), card->logoButton());
        // Whatever else the face built, the logo button is its last subview, so it draws on top.
        if (row.logo) {
            EXPECT_EQ(pictureName(card->logoButton()->imageForState(UIControlStateNormal)), row.code);
            EXPECT_EQ(card->logoButton()->frame().origin, CGPointMake(15, 15));
        } else {
            EXPECT_EQ(card->logoButton()->frame(), CGRectMake(15, 15, 154, 46));
            EXPECT_EQ(card->logoButton()->titleForState(UIControlStateNormal), row.name);
            // The values are seeded with white and zero alpha so a getter that wrote nothing would
            // fail. Black reads back as r + g + b = 0 with alpha 1.
            double r = 1, g = 1, b = 1, a = 0;
            ASSERT_TRUE(
                card->logoButton()->titleColorForState(UIControlStateNormal)->getRedGreenBlueAlpha(&r, &g, &b, &a));
            EXPECT_EQ(r + g + b, 0);
            EXPECT_EQ(a, 1);
        }
        // With no offer list (nullopt), neither the offer label nor the badge is built.
        EXPECT_FALSE(card->discountlabel());
        EXPECT_FALSE(card->discountcontrol());
    }
    // A face whose type was never set reports kSPCardTypeEmpty.
    EXPECT_EQ(face()->carType(), kSPCardTypeEmpty);

    // Adding a card and more banks: a picture, a line of text, no field.
    for (int32_t type : {kSPCardTypeNewCard, kSPCardTypeMoreBanks}) {
        auto card = face();
        // Only the new-card face gets the discount flag, and the badge appears exactly where the
        // flag was set.
        card->setHasDiscount(type == kSPCardTypeNewCard);
        card->setTypeAndImageSetImage(type, nullptr);
        EXPECT_FALSE(card->cardTextField());
        EXPECT_EQ(card->cardinfomation()->bankCode(), "");
        ASSERT_TRUE(card->titleLabel());
        EXPECT_EQ(card->titleLabel()->text(), type == kSPCardTypeNewCard ? "添加新银行卡" : "更多银行卡");
        // The title spans the full 336 width at y 140, below the picture, in an 18-point font.
        EXPECT_EQ(card->titleLabel()->frame(), CGRectMake(0, 140, 336, 20));
        EXPECT_EQ(card->titleLabel()->font()->pointSize(), 18);
        EXPECT_EQ(bool(card->discountcontrol()), type == kSPCardTypeNewCard);
        RenderedView shot(*card);
        if (type == kSPCardTypeNewCard) {
            shot.save("SPBaseCard_newCard");
            EXPECT_TRUE(pixelNear(shot.at(168, 70), colourOf("addbankcardbg")));
            // 336 - 15 - 25 is the centre column of a 50-wide badge placed 15 from the right edge.
            EXPECT_TRUE(pixelNear(shot.at(336 - 15 - 25, 13), colourOf("discountimg")));
        } else {
            EXPECT_TRUE(pixelNear(shot.at(168, 100), colourOf("addmorecardbg")));
        }
    }

    // A bank chosen in the picker: its code, name, number and offer are copied.
    auto chosen = savedCard("BOC", std::make_shared<SPDiscountInfo>());
    chosen->setBankName("中国银行");
    auto card = face();
    // The face keeps its own object: a different SPCardInfo with the same code, name and index,
    // while the discount pointer is shared.
    card->setTypeAndImageSetImage(kSPCardTypeChosenBank, chosen);
    EXPECT_NE(card->cardinfomation(), chosen);
    EXPECT_EQ(card->cardinfomation()->bankCode(), "BOC");
    EXPECT_EQ(card->cardinfomation()->bankName(), "中国银行");
    EXPECT_EQ(card->cardinfomation()->cardIndex(), "idx7");
    EXPECT_EQ(card->cardinfomation()->discountInfo(), chosen->discountInfo());
    EXPECT_EQ(card->logoButton()->titleForState(UIControlStateNormal), "中国银行");
    ASSERT_TRUE(card->cardTextField());

    // Unknown kinds build nothing.
    auto other = face();
    // 400011 matches none of the handled kinds, so no logo button is made.
    other->setTypeAndImageSetImage(400011, nullptr);
    EXPECT_FALSE(other->logoButton());
    EXPECT_EQ(other->subviews().size(), 2u);  // the background and the tap button
}

TEST_F(SPBaseCardTest, BankOffersFollowTheAmount) {
    // A debit offer (card type 0) of kind 1, with baseline 100 and reduction 10.
    auto debit = offer(0, 1, "100", "10");
    struct Row {
        const char* what;
        std::vector<std::shared_ptr<SPDiscountInfo>> offers;
        int64_t cents;
        std::vector<std::string> texts;
        bool badgeShown;
    };
    // Amounts are in cents: 8000 is 80.00, below the 100 baseline, and 12000 is 120.00, above it.
    // texts lists the label's pieces in order.
    const Row rows[] = {
        {"one spend-and-save offer above the amount",
         {debit},
         8000,
         {"该行仅支持储蓄卡", "满100减10", ",请仔细填写卡号。"},
         true},
        {"the same offer under the amount", {debit}, 12000, {",请仔细填写卡号。"}, false},
        {"a named credit-card offer",
         {offer(1, 0, "", "", "九五折")},
         12000,
         {"该行仅支持信用卡", "九五折", ",请仔细填写卡号。"},
         true},
        {"an offer for any card", {offer(2, 0, "", "", "立减")}, 100, {"", "立减", ",请仔细填写卡号。"}, true},
        {"two offers over the threshold",
         {offer(1, 1, "100", "10"), offer(0, 0, "", "", "随机立减")},
         12000,
         {"信用卡", "满100减10", ",", "储蓄卡", "随机立减"},
         true},
        {"two offers under the threshold",
         {offer(1, 1, "100", "10"), offer(0, 0, "", "", "随机立减")},
         8000,
         {"信用卡", ",", "储蓄卡", "随机立减"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto card = bankFace(row.offers);
        card->setMoney(SPAmount::fromCents(row.cents));
        ASSERT_TRUE(card->discountlabel());
        EXPECT_EQ(card->discountlabel()->texts(), row.texts);
        // The label sits 15 below the field's bottom (95 + 31 + 15 = 141) and spans the whole
        // face.
        EXPECT_EQ(card->discountlabel()->frame(), CGRectMake(0, 95 + 31 + 15, 336, 16));
        ASSERT_TRUE(card->discountcontrol());
        EXPECT_EQ(card->discountcontrol()->type(), 0u);
        // The badge is type 0 and 50 x 26, with its right edge 15 from the face's: x = 336 - 15 -
        // 50 = 271.
        EXPECT_EQ(card->discountcontrol()->frame(), CGRectMake(336 - 15 - 50, 0, 50, 26));
        EXPECT_EQ(!card->discountcontrol()->isHidden(), row.badgeShown);
    }

    // Built while the amount is already above the threshold, the kind text stays.
    auto late = face();
    // Here the amount is set before the type. The face keeps the kind text but drops the offer
    // piece, where the 12000 row above drops both, and it hides the badge.
    late->setMoney(SPAmount::fromCents(12000));
    late->setBankDiscountArry(std::vector{debit});
    late->setTypeAndImageSetImage(kSPCardTypeICBC, nullptr);
    EXPECT_EQ(late->discountlabel()->texts(), (std::vector<std::string>{"该行仅支持储蓄卡", ",请仔细填写卡号。"}));
    EXPECT_TRUE(late->discountcontrol()->isHidden());
    // Built at nothing to pay, the offer shows.
    EXPECT_EQ(bankFace(std::vector{debit})->discountlabel()->texts(),
              (std::vector<std::string>{"该行仅支持储蓄卡", "满100减10", ",请仔细填写卡号。"}));

    // An empty list: a label without pieces, no badge. No list: neither.
    auto empty = bankFace(std::vector<std::shared_ptr<SPDiscountInfo>>{});
    // An empty list still builds a label, with no pieces and no badge, whereas nullopt builds
    // neither.
    ASSERT_TRUE(empty->discountlabel());
    EXPECT_TRUE(empty->discountlabel()->texts().empty());
    EXPECT_FALSE(empty->discountcontrol());
    // A lone offer of an unknown kind gives no label.
    auto odd = offer(0, 7);
    // Kind 7 is neither spend-and-save nor named, and a list holding only it yields no label.
    EXPECT_FALSE(bankFace(std::vector{odd})->discountlabel());

    // The bank's tip replaces the offers under the field.
    auto tipped = bankFace(std::vector{debit}, kSPCardTypeCMB, "仅支持借记卡");
    // With a tip, a tip label takes the slot at y 126, on the field's bottom. The offer label is
    // built but left out of the view tree.
    ASSERT_TRUE(tipped->tipLabel());
    EXPECT_EQ(tipped->tipLabel()->text(), "仅支持借记卡");
    EXPECT_EQ(tipped->tipLabel()->frame(), CGRectMake(15, 126, 336, 16));
    EXPECT_FALSE(tipped->discountlabel()->superview());

    auto shown = bankFace(std::vector{debit});
    shown->setMoney(SPAmount::fromCents(8000));
    shown->setCenterPosition(true);
    RenderedView shot(*shown);
    shot.save("SPBaseCard_offers");
    EXPECT_TRUE(pixelNear(shot.at(100, 5), colourOf("carbackred")));
    EXPECT_TRUE(pixelNear(shot.at(336 - 15 - 25, 13), colourOf("discountimg")));
    EXPECT_TRUE(pixelNear(shot.at(15 + 60, 15 + 18), colourOf("ICBC")));
    // More than 30 pixels in the offer label's band differing from the red background shows that
    // text was drawn there.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 141, 336, 16), colourOf("carbackred")), 30);
}

TEST_F(SPBaseCardTest, SavedCardsShowWhatTheyPay) {
    auto card = face();
    // A saved card without an offer has no discount flag and no field, and its centred title is
    // made from the institution name.
    card->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB"));
    EXPECT_FALSE(card->haveDiscount());
    EXPECT_FALSE(card->cardTextField());
    ASSERT_TRUE(card->titleLabel());
    EXPECT_EQ(card->titleLabel()->text(), "招商银行信用卡(尾号1024)") << "the card, with its number's tail";
    EXPECT_EQ(card->titleLabel()->frame(), CGRectMake(0, 95, 336, 16));
    EXPECT_EQ(card->titleLabel()->textAlignment(), UITextAlignmentCenter);
    ASSERT_TRUE(card->discountlabel());
    EXPECT_EQ(card->discountlabel()->frame(), CGRectMake(0, 126, 336, 16));

    // An amount of 50 shows as two pieces, a prefix and the amount with two decimals. The label
    // stays hidden until the face becomes the middle one.
    card->setMoney(SPAmount::fromText("50"));
    EXPECT_EQ(card->discountlabel()->texts(), (std::vector<std::string>{"该卡需要支付", "￥50.00"}));
    EXPECT_TRUE(card->discountlabel()->isHidden());
    card->setCenterPosition(true);
    EXPECT_FALSE(card->discountlabel()->isHidden());
    EXPECT_EQ(pictureName(card->backgroundView()->image()), "carbackred");
    RenderedView shot(*card);
    shot.save("SPBaseCard_saved");
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 126, 336, 16), colourOf("carbackred")), 30);
    card->setCenterPosition(false);
    EXPECT_TRUE(card->discountlabel()->isHidden());
    EXPECT_EQ(pictureName(card->backgroundView()->image()), "bankbackground");
    // showDiscountLabel(true) reveals the label even off centre.
    card->showDiscountLabel(true);
    EXPECT_FALSE(card->discountlabel()->isHidden());

    // Nothing to pay: no amount, and the plain background even in the middle.
    card->setCenterPosition(true);
    // A zero SPAmount clears the pieces and keeps the plain background at the middle. One cent is
    // enough for the red background and the 0.01 text.
    card->setMoney(SPAmount());
    EXPECT_TRUE(card->discountlabel()->texts().empty());
    EXPECT_EQ(pictureName(card->backgroundView()->image()), "bankbackground");
    card->setMoney(SPAmount::fromCents(1));
    EXPECT_EQ(card->discountlabel()->texts(), (std::vector<std::string>{"该卡需要支付", "￥0.01"}));
    EXPECT_EQ(pictureName(card->backgroundView()->image()), "carbackred");

    // Without a logo the button shows the card's institution name.
    auto plain = face();
    // XYZ has no logo picture, so the 154 x 46 button carries the institution name instead.
    plain->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("XYZ"));
    EXPECT_EQ(plain->logoButton()->frame(), CGRectMake(15, 15, 154, 46));
    EXPECT_EQ(plain->logoButton()->titleForState(UIControlStateNormal), "招商银行信用卡(尾号1024)");
    // A card without an institution name shows its bank's.
    auto bare = savedCard("CMB");
    // With an empty institution name, the title falls back to the bank name set in savedCard.
    bare->setInstName("");
    auto unnamed = face();
    unnamed->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, bare);
    EXPECT_EQ(unnamed->titleLabel()->text(), "招商银行");
}

TEST_F(SPBaseCardTest, SavedCardOffers) {
    struct Row {
        const char* what;
        std::shared_ptr<SPDiscountInfo> discount;
        bool usable;
    };
    // An offer is usable when its kind has what it needs: spend-and-save needs a reduction, and a
    // named offer needs a discount rate.
    const Row rows[] = {
        {"spend and save with an amount", offer(1, 1, "100", "10"), true},
        {"spend and save without an amount", offer(1, 1, "100", ""), false},
        {"named with a rate",
         [] {
             auto d = offer(1, 0, "", "", "九五折");
             d->setDstrate("0.95");
             return d;
         }(),
         true},
        {"named without a rate", offer(1, 0, "", "", "九五折"), false},
        {"no offer", nullptr, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto card = face();
        card->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB", row.discount));
        EXPECT_EQ(card->haveDiscount(), row.usable);
        // Only a card without a usable offer has the amount line, and it shows the amount as it is charged.
        card->setMoney(SPAmount::fromText("69"));
        // The unusable rows show the amount line with 69 as 69.00; usable rows build no such
        // label.
        if (row.usable) {
            EXPECT_FALSE(card->discountlabel());
        } else {
            ASSERT_TRUE(card->discountlabel());
            EXPECT_EQ(card->discountlabel()->texts(), (std::vector<std::string>{"该卡需要支付", "￥69.00"}));
        }
        // The badge exists whenever the card has any offer, usable or not.
        EXPECT_EQ(bool(card->discountcontrol()), bool(row.discount));
    }
    // A spend-and-save badge ("满100" over "减10") shows while the amount reaches the threshold.
    auto card = face();
    card->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB", offer(1, 1, "100", "10")));
    ASSERT_TRUE(card->discountcontrol());
    // Type 2 badges are 60 x 30 at x = 336 - 15 - 60 = 261, split into a threshold title and a
    // reduction line.
    EXPECT_EQ(card->discountcontrol()->type(), 2u);
    EXPECT_EQ(card->discountcontrol()->frame(), CGRectMake(336 - 15 - 60, 0, 60, 30));
    EXPECT_EQ(card->discountcontrol()->titleLabel()->text(), "满100");
    EXPECT_EQ(card->discountcontrol()->contentLabel()->text(), "减10");
    EXPECT_TRUE(card->discountcontrol()->isHidden());
    // 120 reaches the 100 threshold and shows the badge; 99.99 falls short and hides it.
    card->setMoney(SPAmount::fromText("120"));
    EXPECT_FALSE(card->discountcontrol()->isHidden());
    card->setMoney(SPAmount::fromText("99.99"));
    EXPECT_TRUE(card->discountcontrol()->isHidden());
    // A named offer: its name on the badge.
    auto named = face();
    named->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB", offer(1, 0, "", "", "九五折")));
    // Named offers use badge type 1, with the offer's name as the title.
    EXPECT_EQ(named->discountcontrol()->type(), 1u);
    EXPECT_EQ(named->discountcontrol()->titleLabel()->text(), "九五折");
}

TEST_F(SPBaseCardTest, WhatTheFaceTellsItsOwner) {
    // Becoming the middle face: "YES" for a saved card, "NO" for the others.
    auto saved = face();
    saved->setTypeAndInfoSetCardInfo(kSPCardTypeSavedCard, savedCard("CMB"));
    // Each setCenterPosition(true) posts one current-card notice, even a repeated one, so the bank
    // face's two calls give two entries.
    saved->setCenterPosition(true);
    auto bank = bankFace();
    bank->setCenterPosition(true);
    bank->setCenterPosition(true);
    auto more = face();
    more->setTypeAndImageSetImage(kSPCardTypeMoreBanks, nullptr);
    more->setCenterPosition(true);
    EXPECT_EQ(noteTexts(kSPNotificationCurrentSelectCard), (std::vector<std::string>{"YES", "NO", "NO", "NO"}));
    EXPECT_TRUE(bank->centerFlags());

    // The keyboard's height goes with editing: 360 alone, 353 over an accessory,
    // 50 over an input view, the sum of both.
    struct Row {
        double accessory, input;
        const char* height;
    };
    // Heights follow the rule above: 353 + 55 = 408 with an accessory, 50 + 200 = 250 with an
    // input view, and 55 + 200 = 255 with both.
    const Row rows[] = {{0, 0, "360"}, {55, 0, "408"}, {0, 200, "250"}, {55, 200, "255"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        notes.clear();
        auto field = bank->cardTextField();
        field->setInputAccessoryView(row.accessory ? std::make_shared<UIView>(CGRectMake(0, 0, 768, row.accessory))
                                                   : nullptr);
        field->setInputView(row.input ? std::make_shared<UIView>(CGRectMake(0, 0, 768, row.input)) : nullptr);
        // keyBordPopped follows editing, and the up and down notices carry the same height.
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(bank->keyBordPopped());
        ASSERT_TRUE(field->resignFirstResponder());
        EXPECT_FALSE(bank->keyBordPopped());
        EXPECT_EQ(noteTexts(kSPNotificationKeyBoardUp), std::vector<std::string>{row.height});
        EXPECT_EQ(noteTexts(kSPNotificationKeyBoardDown), std::vector<std::string>{row.height});
    }
    // The return key closes the keyboard.
    bank->cardTextField()->setInputAccessoryView(nullptr);
    bank->cardTextField()->setInputView(nullptr);
    // Brought to the front so the window-level tap below lands on this face and not on faces made
    // earlier at the same frame.
    window->bringSubviewToFront(bank);
    focus(bank);
    UIKeyboard::sharedKeyboard()->pressReturnKey();
    EXPECT_FALSE(bank->cardTextField()->isEditing());

    // A tap on the face: its kind and frame to the target.
    auto target = std::make_shared<CardFaceTestTarget>();
    bank->setTarget(target.get());
    bank->setCallbackfunction("cardTapped:");
    // Point (300, 190) inside the face lies below the field and the logo, so the tap reaches the
    // face itself.
    UITouchInjector::tapAt(window, CGPointMake(216 + 300, 75 + 190));
    ASSERT_EQ(target->taps.size(), 1u);
    ASSERT_TRUE(target->taps[0]);
    EXPECT_EQ(target->taps[0]->cartype(), kSPCardTypeICBC);
    // The payload carries the face's type, its frame in the window and an empty imageinfo.
    EXPECT_EQ(target->taps[0]->rect(), CGRectMake(216, 75, 336, 209));
    EXPECT_EQ(target->taps[0]->imageinfo(), "");
    // Without a target a tap goes nowhere.
    bank->setTarget(nullptr);
    // With the target cleared, the same tap adds nothing.
    UITouchInjector::tapAt(window, CGPointMake(216 + 300, 75 + 190));
    EXPECT_EQ(target->taps.size(), 1u);
}

}  // namespace
