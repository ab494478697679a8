/*
 * Tests the card carousel, a horizontal row of card faces with one face centred. The row holds
 * saved cards, then a new-card face or the quick bank faces, then a more-banks face, under a tip
 * bar and above a line with an optional no-password notice. The fixture builds the carousel
 * through make, adds it to the window and then drives it only through injected touches,
 * notifications and advance, which steps animation time. It reads the row back through row, which
 * pairs each face's kind with its x. slots builds the expected row from kinds and the middle
 * face's index, so most checks compare whole rows. TearDown undoes keyboard, view and orientation
 * state so that later tests start from an upright screen.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPBankInfo.h"
#include "Libraries/SPForQuenda/Models/SPCardInfo.h"
#include "Libraries/SPForQuenda/Views/KitViewTestSupport.h"
#include "Libraries/SPForQuenda/Views/SPBankelement.h"
#include "Libraries/SPForQuenda/Views/SPBanklistView.h"
#include "Libraries/SPForQuenda/Views/SPBaseCard.h"
#include "Libraries/SPForQuenda/Views/SPLabelWithImage.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardTipinfo.h"
#include "Libraries/SPForQuenda/Views/SPScrollCardview.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// A face of the row: its kind and x.
using CarouselFace = std::pair<int32_t, double>;

// The carousel as the cashier places it on an upright screen: x 0, 718 wide
// (768 less 50), 334 high, in the window at y 300. W / 2 is 359, so the middle
// slot starts at x 191, the right one at 592 and the one after at 993.
class SPScrollCardviewTest : public KitViewTest {
protected:
    // The middle slot's x is half the width less half a face: 718 / 2 - 336 / 2 = 191.
    static constexpr double kMiddleX = 191;
    // One slot is a face width plus the carousel's 65-point gap: 336 + 65 = 401.
    static constexpr double kSlotStep = 401;
    // This y falls inside every face, which spans y 75 to 284.
    static constexpr double kFaceY = 180;

    // A field in a face may still hold the keyboard, so it is resigned before the carousel is
    // removed. Portrait is restored for tests that turned the screen.
    void TearDown() override {
        if (auto responder = UIResponder::currentFirstResponder()) responder->resignFirstResponder();
        if (carousel) carousel->removeFromSuperview();
        carousel.reset();
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        KitViewTest::TearDown();
    }

    // Bank codes cycle every three cards, while names and card indexes count from 1. For example,
    // card 4 gets ICBC, 银行4 and card-4.
    static std::vector<std::shared_ptr<SPCardInfo>> savedCards(int count) {
        static const char* const codes[] = {"ICBC", "CMB", "ABC"};
        std::vector<std::shared_ptr<SPCardInfo>> out;
        for (int i = 0; i < count; ++i) {
            auto card = std::make_shared<SPCardInfo>();
            card->setBankCode(codes[i % 3]);
            card->setBankName("银行" + std::to_string(i + 1));
            card->setCardIndex("card-" + std::to_string(i + 1));
            out.push_back(card);
        }
        return out;
    }
    // The bank name is the code plus 银行. The tip is empty unless given.
    static std::shared_ptr<SPBankInfo> bank(const std::string& code, const std::string& tip = "") {
        auto made = std::make_shared<SPBankInfo>();
        made->setBankCode(code);
        made->setBankName(code + "银行");
        made->setBankTip(tip);
        return made;
    }
    static std::vector<std::shared_ptr<SPBankInfo>> banks(std::initializer_list<const char*> codes) {
        std::vector<std::shared_ptr<SPBankInfo>> out;
        for (const char* code : codes) out.push_back(bank(code));
        return out;
    }
    // The five quick banks and two others.
    static std::vector<std::shared_ptr<SPBankInfo>> allBanks() {
        return banks({"ICBC", "ABC", "CCB", "COMM", "CMB", "B6", "B7"});
    }

    // The requested 768 x 500 frame is not kept: the carousel sets its own width of 768 - 50 and
    // height of 334. hasDiscount is always false here.
    std::shared_ptr<SPScrollCardview> make(int saved, SPAmount money = SPAmount::fromCents(3000),
                                           std::vector<std::shared_ptr<SPBankInfo>> list = allBanks(),
                                           bool noPassword = false) {
        carousel = SPScrollCardview::initWithFrameSetCardArraySetMoneySetBankArraySetHasDiscountSetNoPassword(
            CGRectMake(0, 300, 768, 500), savedCards(saved), money, list, false, noPassword);
        // The previous carousel is not removed here, so tests that make several call
        // removeFromSuperview first.
        window->addSubview(carousel);
        return carousel;
    }

    // The faces in the order of the subviews.
    std::vector<CarouselFace> row() const {
        // The order follows cards(), and each face is read at its model frame, not its animated
        // position.
        std::vector<CarouselFace> out;
        for (const auto& card : carousel->cards()) out.emplace_back(card->carType(), card->frame().origin.x);
        return out;
    }
    static std::vector<CarouselFace> slots(std::initializer_list<int32_t> kinds, int middleIndex = 0) {
        std::vector<CarouselFace> out;
        // Start so that the face at middleIndex lands on kMiddleX. For middleIndex 2: 191 - 802 =
        // -611, then -210, then 191.
        double x = kMiddleX - kSlotStep * middleIndex;
        for (int32_t kind : kinds) {
            out.emplace_back(kind, x);
            x += kSlotStep;
        }
        return out;
    }
    std::shared_ptr<SPBaseCard> middle() const { return carousel->centercardinfo(); }

    // A point of the carousel in window coordinates.
    CGPoint inWindow(double x, double y = kFaceY) const { return carousel->convertPointToView(CGPointMake(x, y), nullptr); }
    // A drag along the row: 11 points to start the pan, then dx more.
    void pan(double dx) {
        // The opening 11 points go in the drag's own direction, so the total travel is dx plus 11
        // that way. For example, pan(-200) goes 359 → 348 → 148, a drag of 211 points.
        double sign = dx < 0 ? -1 : 1;
        auto touch = UITouchInjector::touchDown(window, inWindow(359));
        UITouchInjector::touchMove(touch, inWindow(359 + 11 * sign));
        UITouchInjector::touchMove(touch, inWindow(359 + 11 * sign + dx));
        UITouchInjector::touchUp(touch, inWindow(359 + 11 * sign + dx));
    }
    // 359 is the carousel's horizontal centre, inside the middle face (191 to 527).
    void tapMiddle() { UITouchInjector::tapAt(window, inWindow(359)); }
    // x 650 lies in the right slot, which starts at 592.
    void tapRightSlot() { UITouchInjector::tapAt(window, inWindow(650)); }
    // x 60 lies in the left slot, which spans -210 to 126.
    void tapLeftSlot() { UITouchInjector::tapAt(window, inWindow(60)); }
    // Unfolds the quick bank faces from a row of saved cards and the new-card face.
    void unfold(int saved) {
        // Each right tap moves the row one slot after the slide completes. After `saved` taps, the
        // new-card face sits in the middle.
        for (int i = 0; i < saved; ++i) {
            tapRightSlot();
            advance(SPScrollCardview::kSlideDuration);
        }
        ASSERT_EQ(middle()->carType(), kSPCardTypeNewCard);
        tapMiddle();
        // Both waits are needed: the tap first slides and then unfolds the bank faces.
        advance(SPScrollCardview::kSlideDuration);
        advance(SPScrollCardview::kUnfoldDuration);
    }
    std::shared_ptr<SPBaseCard> face(int32_t kind) const {
        // Returns the first face of that kind in cards() order, or null.
        for (const auto& card : carousel->cards())
            if (card->carType() == kind) return card;
        return nullptr;
    }

    std::shared_ptr<SPScrollCardview> carousel;
};

}  // namespace

TEST_F(SPScrollCardviewTest, CreationLaysOutTheSavedCardsAndThenTheNewCardOrTheQuickBanks) {
    struct Row {
        const char* name;
        int saved;
        std::vector<std::shared_ptr<SPBankInfo>> banks;
        std::vector<CarouselFace> faces;
        int tipType;
        std::vector<std::string> selections;
    };
    // Each row's faces are laid out from the middle slot, with the first face centred.
    const std::vector<Row> rows = {
        {"two saved cards", 2, allBanks(),
         slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeNewCard}), 1, {"YES"}},
        {"no saved card, no quick bank", 0, banks({"B1", "B2"}), slots({kSPCardTypeMoreBanks}), 2, {"NO"}},
        // ICBC listed twice counts twice toward the five: CMB, listed after them, gets no face.
        {"a bank listed twice", 0, banks({"ICBC", "ABC", "ICBC", "CCB", "COMM", "CMB"}),
         slots({kSPCardTypeICBC, kSPCardTypeABC, kSPCardTypeCCB, kSPCardTypeCOMM, kSPCardTypeMoreBanks}), 2, {"NO"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        notes.clear();
        if (carousel) carousel->removeFromSuperview();
        // The earlier carousel was removed above, so only this one is in the window.
        make(r.saved, SPAmount::fromCents(3000), r.banks);
        // 718 is 768 less 50, and 334 is the fixed height.
        EXPECT_EQ(carousel->frame(), CGRectMake(0, 300, 718, 334));
        EXPECT_TRUE(carousel->clipsToBounds());
        // The 65-point distance is the gap that makes a slot 401 wide.
        EXPECT_EQ(carousel->distance(), 65);
        EXPECT_EQ(carousel->existCardNumber(), r.saved);
        EXPECT_EQ(row(), r.faces);
        for (const auto& card : carousel->cards()) {
            // Each face's tag equals its kind.
            EXPECT_EQ(card->tag(), card->carType());
            // Faces sit at y 75, below the 50-high tip bar.
            EXPECT_EQ(card->frame().origin.y, 75);
            EXPECT_EQ(card->frame().size, CGSizeMake(336, 209));
            EXPECT_EQ(card->target(), carousel.get());
            EXPECT_EQ(card->callbackfunction(), "handletapFrom:");
            EXPECT_EQ(card->paymoney(), SPAmount::fromCents(3000));
        }
        ASSERT_TRUE(middle());
        EXPECT_EQ(middle(), carousel->cards().front());
        EXPECT_TRUE(middle()->centerFlags());
        // Creation posts one selection note: "YES" when a saved card is centred, "NO" otherwise.
        EXPECT_EQ(noteTexts(kSPNotificationCurrentSelectCard), r.selections);

        auto tip = carousel->scrollcardtipinfo();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->frame(), CGRectMake(0, 0, 718, 50));
        // The tip type is 1 when a saved card is centred and 2 for the new-card or bank faces.
        EXPECT_EQ(tip->type(), r.tipType);
        // The line sits 25 below the faces (75 + 209 + 25 = 309) and is inset 20 on each side (718
        // - 40 = 678).
        EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 309, 678, 3));
        EXPECT_EQ(pictureName(carousel->lineImage()->image()), "account_line");
        EXPECT_FALSE(carousel->labelimge());
        EXPECT_EQ(carousel->gestureRecognizers().size(), 1u);
        EXPECT_EQ(carousel->panRecognizer()->maximumNumberOfTouches(), 1u);
    }
    // The bank listed last of the two ICBC entries is the one kept.
    EXPECT_EQ(carousel->fiveBankDictionary().size(), 4u);
    EXPECT_EQ(carousel->fiveBankDictionary().count("CMB"), 0u);
}

TEST_F(SPScrollCardviewTest, TheTipBarNamesTheSavedCardsOrTheQuickPayment) {
    make(2);
    auto tip = carousel->scrollcardtipinfo();
    EXPECT_EQ(tip->textLabel()->text(), "您可以选择快捷支付(含链卡)");
    EXPECT_EQ(tip->textLabel()->frame(), CGRectMake(20, 0, 718, 50));
    double textWidth = sizeWithFont("您可以选择快捷支付(含链卡)", *UIFont::systemFontOfSize(14)).width;
    // The count badge starts 3 points after the measured text: its x is 20 + textWidth + 3.
    EXPECT_EQ(tip->imageView()->frame(), CGRectMake(20 + textWidth + 3, 5, 24, 20));
    EXPECT_EQ(pictureName(tip->imageView()->image()), "backnumber");
    EXPECT_EQ(tip->countLabel()->text(), "2");
    // The count label lies over the badge image, with the same frame.
    EXPECT_EQ(tip->countLabel()->frame(), tip->imageView()->frame());
    EXPECT_EQ(tip->countLabel()->textAlignment(), UITextAlignmentCenter);

    // Two right taps bring the new-card face to the middle, which switches the tip to type 2 and
    // drops the count label.
    tapRightSlot();
    advance(SPScrollCardview::kSlideDuration);
    tapRightSlot();
    advance(SPScrollCardview::kSlideDuration);
    ASSERT_EQ(middle()->carType(), kSPCardTypeNewCard);
    EXPECT_EQ(tip->type(), 2);
    EXPECT_FALSE(tip->countLabel());
    EXPECT_EQ(pictureName(tip->imageView()->image()), "fastpay");
    EXPECT_EQ(tip->imageView()->frame(), CGRectMake(20, 13, 60, 24));
    EXPECT_EQ(tip->textLabel()->text(), "(含链卡):免开通，有卡就能付！");
    EXPECT_EQ(tip->textLabel()->frame(), CGRectMake(90, 0, 718, 50));

    // The notice of a payer who pays without password hangs under the line.
    carousel->removeFromSuperview();
    // The true noPassword flag is what adds the notice.
    make(1, SPAmount::fromCents(3000), allBanks(), true);
    auto notice = carousel->labelimge();
    ASSERT_TRUE(notice);
    // The notice starts 4 points below the line: 309 + 3 + 4 = 316.
    EXPECT_EQ(notice->frame(), CGRectMake(20, 316, 718, 20));
    EXPECT_EQ(notice->label()->text(), "您已开启免输密码支付功能。");
    EXPECT_EQ(notice->imageView()->frame(), CGRectMake(0, 2, 14, 14));
    EXPECT_EQ(pictureName(notice->imageView()->image()), "info_icon");
    EXPECT_EQ(notice->label()->frame(), CGRectMake(19, 0, 704, 20));
    EXPECT_EQ(notice->label()->font()->pointSize(), 12);

    RenderedView shot(*carousel);
    shot.save("SPScrollCardviewTest_savedCard");
    // The bar's background colour, sampled at a corner away from the text.
    EXPECT_TRUE(pixelNear(shot.at(5, 5), {230, 225, 220, 255}));
    EXPECT_TRUE(pixelNear(shot.at(20 + textWidth + 5, 7), kitViewColour("backnumber")));
    // More than 30 pixels in the text area differ from the background, so the text was drawn.
    EXPECT_GT(shot.countDiffering(CGRectMake(20, 10, textWidth, 30), {230, 225, 220, 255}), 30);
    // The saved card in the middle on the selected background, the line and the notice under it.
    EXPECT_TRUE(pixelNear(shot.at(200, 270), kitViewColour("carbackred")));
    EXPECT_TRUE(pixelNear(shot.at(100, 310), kitViewColour("account_line")));
    EXPECT_TRUE(pixelNear(shot.at(27, 325), kitViewColour("info_icon")));
}

TEST_F(SPScrollCardviewTest, NothingToPayHidesTheFacesAndAnAmountBringsThemBack) {
    // An empty SPAmount counts as nothing to pay.
    make(2, SPAmount(), allBanks(), true);
    for (const auto& card : carousel->cards()) EXPECT_TRUE(card->isHidden());
    EXPECT_TRUE(carousel->scrollcardtipinfo()->isHidden());
    EXPECT_TRUE(carousel->disappearFlags());
    // With the faces hidden, the line moves up to y 0 and the notice to y 10.
    EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 0, 678, 3));
    EXPECT_EQ(carousel->labelimge()->frame(), CGRectMake(20, 10, 718, 20));
    EXPECT_FALSE(carousel->lineImage()->isHidden());
    // Created so, it keeps its pan; a saved card in the middle pays nothing.
    EXPECT_EQ(carousel->gestureRecognizers().size(), 1u);
    EXPECT_EQ(middle()->carType(), kSPCardTypeSavedCard);
    EXPECT_FALSE(carousel->currentCardIsExistCard());

    // An amount fades the faces in over 0.3 s; the line waits hidden meanwhile.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCountChange, Value("30.00"));
    EXPECT_EQ(carousel->payMoney(), SPAmount::fromCents(3000));
    for (const auto& card : carousel->cards()) {
        EXPECT_FALSE(card->isHidden());
        EXPECT_EQ(card->paymoney(), SPAmount::fromCents(3000));
    }
    // The line stays hidden until the fade ends.
    EXPECT_TRUE(carousel->lineImage()->isHidden());
    advance(0.15);
    double alpha = middle()->layer()->presentationLayer()->opacity();
    // Halfway through the 0.3 s fade, the opacity is between its ends.
    EXPECT_GT(alpha, 0.1);
    EXPECT_LT(alpha, 0.9);
    // 0.15 + 0.16 passes 0.3, so the fade is done and the line is back at y 309.
    advance(0.16);
    EXPECT_EQ(middle()->alpha(), 1);
    EXPECT_FALSE(carousel->lineImage()->isHidden());
    EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 309, 678, 3));
    EXPECT_EQ(carousel->labelimge()->frame(), CGRectMake(20, 316, 718, 20));
    EXPECT_FALSE(carousel->disappearFlags());
    EXPECT_TRUE(carousel->currentCardIsExistCard());

    // Back to nothing: hidden again, and no gestures.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCountChange, Value("0.00"));
    advance(0.3);
    for (const auto& card : carousel->cards()) EXPECT_TRUE(card->isHidden());
    EXPECT_TRUE(carousel->gestureRecognizers().empty());
    EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 0, 678, 3));
    EXPECT_FALSE(carousel->currentCardIsExistCard());
    // The funds panel's "nothing left" (no object) reads as 0; one cent is an amount.
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCountChange);
    advance(0.3);
    EXPECT_TRUE(carousel->gestureRecognizers().empty());
    NSNotificationCenter::defaultCenter()->postNotificationNameObject(kSPNotificationCountChange, Value("0.01"));
    advance(0.3);
    EXPECT_FALSE(middle()->isHidden());
    // The same pan recognizer comes back as the only gesture.
    EXPECT_EQ(carousel->gestureRecognizers(), std::vector{std::shared_ptr<UIGestureRecognizer>(carousel->panRecognizer())});
    EXPECT_TRUE(carousel->currentCardIsExistCard());
}

TEST_F(SPScrollCardviewTest, DragsSnapAFaceIntoTheMiddleAndTapsOnTheSidesMoveTheRowByASlot) {
    struct Step {
        enum Kind { Drag, TapRight, TapLeft, TapRightTwice } kind;
        double dx = 0;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
        int middleIndex;  // the face in the middle afterwards: 0, 1 saved, 2 new card
    };
    // A drag's total includes the 11 starting points. For example, -30 moves 41 and snaps back,
    // while -200 moves 211 and takes the next face.
    const Row rows[] = {
        {"a short drag snaps back", {{Step::Drag, -30}}, 0},
        {"a short drag right snaps back", {{Step::Drag, 35}}, 0},
        {"a drag left to the next face", {{Step::Drag, -200}}, 1},
        {"a drag right past the first face brings it back", {{Step::Drag, 150}}, 0},
        {"a drag left past the last face brings it back", {{Step::Drag, -1000}}, 2},
        {"a drag right back to the previous face", {{Step::TapRight}, {Step::Drag, 100}}, 0},
        {"a tap on the right slot", {{Step::TapRight}}, 1},
        {"a tap on the left slot after it", {{Step::TapRight}, {Step::TapLeft}}, 0},
        {"a second tap during the move does nothing", {{Step::TapRightTwice}}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (carousel) carousel->removeFromSuperview();
        make(2);
        for (const Step& step : r.steps) {
            switch (step.kind) {
                case Step::Drag:
                    pan(step.dx);
                    EXPECT_TRUE(carousel->animalFlags());
                    advance(0.2);
                    break;
                case Step::TapRight:
                case Step::TapLeft: {
                    // Positions before the tap, used to check that every face moved by exactly one
                    // slot.
                    auto before = row();
                    step.kind == Step::TapRight ? tapRightSlot() : tapLeftSlot();
                    // A right tap moves the row left, so the face from the right slot reaches the
                    // middle.
                    double shift = step.kind == Step::TapRight ? -kSlotStep : kSlotStep;
                    // Every face moves a slot in 0.4 s.
                    EXPECT_TRUE(carousel->animalFlags());
                    advance(0.2);
                    auto card = carousel->cards().front();
                    double halfway = card->layer()->presentationLayer()->frame().origin.x;
                    // After 0.2 of 0.4 s the first face is near half a slot along; the 60-point
                    // tolerance allows for easing.
                    EXPECT_NEAR(halfway, before.front().second + shift / 2, 60);
                    // 0.2 + 0.21 passes the 0.4 s slide, so model frames are final.
                    advance(0.21);
                    for (size_t i = 0; i < before.size(); ++i)
                        EXPECT_EQ(row()[i].second, before[i].second + shift);
                    break;
                }
                case Step::TapRightTwice:
                    // The second tap comes while the first slide is running, so the middle ends at
                    // index 1, not 2.
                    tapRightSlot();
                    advance(0.2);
                    tapRightSlot();
                    advance(0.21);
                    EXPECT_FALSE(carousel->animalFlags());
                    break;
            }
        }
        EXPECT_FALSE(carousel->animalFlags());
        ASSERT_TRUE(middle());
        EXPECT_EQ(middle(), carousel->cards().at(r.middleIndex));
        EXPECT_TRUE(middle()->centerFlags());
        EXPECT_EQ(row(), slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeNewCard}, r.middleIndex));
        // Exactly one face, the centred one, holds the centre flag.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(carousel->cards()[i]->centerFlags(), i == r.middleIndex);
        // Only the saved cards, at indexes 0 and 1, count as existing cards.
        EXPECT_EQ(carousel->currentCardIsExistCard(), r.middleIndex < 2);
        // The carousel's card info is the centred face's.
        EXPECT_EQ(carousel->getBankCardInfo(), middle()->cardinfomation());
    }
}

TEST_F(SPScrollCardviewTest, TheNewCardFaceUnfoldsIntoTheQuickBanksAndADragRightFoldsThemBack) {
    make(2);
    tapRightSlot();
    advance(0.4);
    tapRightSlot();
    advance(0.4);
    auto newCard = middle();
    ASSERT_EQ(newCard->carType(), kSPCardTypeNewCard);
    notes.clear();
    tapMiddle();
    // The new-card face fades out in 0.4 s; taps meanwhile do nothing.
    EXPECT_EQ(newCard->alpha(), 0);
    advance(0.2);
    EXPECT_NEAR(newCard->layer()->presentationLayer()->opacity(), 0.5, 0.3);
    // This left tap comes during the fade, and the row below shows it moved nothing.
    tapLeftSlot();
    advance(0.21);
    // The bank faces come in from the slot right of the middle, the first reaching
    // the middle after 0.5 s; the saved cards stay where they are.
    EXPECT_FALSE(newCard->superview());
    auto icbc = face(kSPCardTypeICBC);
    ASSERT_TRUE(icbc);
    advance(0.25);
    double icbcX = icbc->layer()->presentationLayer()->frame().origin.x;
    // After 0.25 of 0.5 s, ICBC is between the right slot (592) and the middle (191).
    EXPECT_LT(icbcX, 592);
    EXPECT_GT(icbcX, 191);
    advance(0.26);
    EXPECT_EQ(row(), slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeICBC, kSPCardTypeABC,
                            kSPCardTypeCCB, kSPCardTypeCOMM, kSPCardTypeCMB, kSPCardTypeMoreBanks},
                           2));
    EXPECT_EQ(middle(), icbc);
    EXPECT_EQ(carousel->scrollcardtipinfo()->type(), 2);
    // Unfolding posts one selection note, "NO", for the centred bank face.
    EXPECT_EQ(noteTexts(kSPNotificationCurrentSelectCard), std::vector<std::string>{"NO"});
    EXPECT_EQ(icbc->cardinfomation()->bankCode(), "ICBC");

    // A short drag right keeps the bank faces.
    pan(30);
    advance(0.2);
    EXPECT_EQ(middle(), icbc);
    EXPECT_TRUE(face(kSPCardTypeICBC));

    // A drag right that leaves ICBC more than 65 points right of the middle folds
    // the bank faces back into a new-card face in ICBC's place.
    pan(100);
    advance(0.2);
    // The new-card face takes ICBC's index 2, and the middle moves back to the saved card at index
    // 1.
    EXPECT_EQ(row(), slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeNewCard}, 1));
    EXPECT_EQ(middle()->carType(), kSPCardTypeSavedCard);
    EXPECT_FALSE(icbc->superview());

    // Without ICBC among the bank faces nothing folds.
    carousel->removeFromSuperview();
    // These banks include no ICBC.
    make(2, SPAmount::fromCents(3000), banks({"ABC", "CCB"}));
    unfold(2);
    EXPECT_EQ(middle()->carType(), kSPCardTypeABC);
    pan(100);
    advance(0.2);
    // The drag still moves the middle back to the saved card, but the bank faces stay.
    EXPECT_EQ(row(), slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeABC, kSPCardTypeCCB,
                            kSPCardTypeMoreBanks},
                           1));
}

TEST_F(SPScrollCardviewTest, TheMoreBanksFaceOpensThePickerAndAChosenBankGetsAFaceOfItsOwn) {
    struct Row {
        const char* name;
        int saved;
        std::vector<std::shared_ptr<SPBankInfo>> banks;
        int chooseTile;  // -1: the back button
        std::vector<CarouselFace> after;
        int32_t middleKind;
    };
    // With no saved cards the bank faces show from the start. Closing after saved cards folds the
    // banks back into a new-card face.
    const std::vector<Row> rows = {
        {"no saved card, a bank chosen", 0, banks({"B1", "B2", "B3"}), 2,
         slots({kSPCardTypeChosenBank, kSPCardTypeMoreBanks}), kSPCardTypeChosenBank},
        {"no saved card, closed", 0, banks({"ICBC", "B2"}), -1, slots({kSPCardTypeICBC, kSPCardTypeMoreBanks}),
         kSPCardTypeICBC},
        {"saved cards, a bank chosen", 2, allBanks(), 5,
         slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeChosenBank, kSPCardTypeMoreBanks}, 2),
         kSPCardTypeChosenBank},
        {"saved cards, closed", 2, allBanks(), -1,
         slots({kSPCardTypeSavedCard, kSPCardTypeSavedCard, kSPCardTypeNewCard}), kSPCardTypeSavedCard},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        if (carousel) carousel->removeFromSuperview();
        make(r.saved, SPAmount::fromCents(3000), r.banks);
        // Only carousels with saved cards need to unfold the bank faces first.
        if (r.saved > 0) unfold(r.saved);
        // Bring the more-banks face to the middle.
        while (middle()->carType() != kSPCardTypeMoreBanks) {
            tapRightSlot();
            advance(0.4);
        }
        // A snapshot of the faces before the picker opens, used to check that they fold and hide.
        auto faces = carousel->cards();
        tapMiddle();
        // The picker is found by its tag inside the carousel.
        auto list = std::dynamic_pointer_cast<SPBanklistView>(carousel->viewWithTag(kSPBankListTag));
        ASSERT_TRUE(list);
        EXPECT_EQ(carousel->bankListView(), list);
        EXPECT_EQ(list->target(), carousel.get());
        EXPECT_EQ(list->callbackfun(), "banklistcallback:");
        EXPECT_EQ(list->banklist().size(), r.banks.size());
        // The pan is taken off while the picker is open.
        EXPECT_TRUE(carousel->gestureRecognizers().empty());
        EXPECT_TRUE(carousel->animalFlags());
        // The list grows from y 270 to (0, 75, its width, 270) while the faces fold up in 0.5 s.
        EXPECT_EQ(list->frame(), CGRectMake(0, 75, 713, 270));
        EXPECT_TRUE(list->layer()->animationForKey("bounds"));
        // The faces' model height is already 0 while the fold animates.
        for (const auto& card : faces) EXPECT_EQ(card->frame().size.height, 0);
        tapMiddle();
        // 0.51 passes the 0.5 s fold.
        advance(0.51);
        EXPECT_FALSE(carousel->animalFlags());
        EXPECT_TRUE(list->animationStopedflags());
        for (const auto& card : faces) EXPECT_TRUE(card->isHidden());
        // Grown inside the carousel: 530 and 490 high on an upright screen.
        EXPECT_EQ(carousel->frame().size.height, 530);
        EXPECT_EQ(list->frame().size.height, 490);
        // The line is 25 above the grown bottom: 530 - 25 = 505.
        EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 505, 678, 3));

        if (r.chooseTile >= 0)
            ASSERT_TRUE(UITouchInjector::tap(list->tiles().at(r.chooseTile)));
        else
            ASSERT_TRUE(UITouchInjector::tap(list->backButton()));
        // Both choosing and closing start the close animation.
        EXPECT_TRUE(carousel->animalFlags());
        advance(0.25);
        // A second close during the animation does nothing.
        UITouchInjector::tap(list->backButton());
        // 0.25 + 0.26 passes the close animation.
        advance(0.26);
        EXPECT_EQ(carousel->frame().size.height, 334);
        EXPECT_FALSE(list->superview());
        EXPECT_FALSE(carousel->bankListView());
        EXPECT_FALSE(carousel->viewWithTag(kSPBankListTag));
        EXPECT_EQ(carousel->gestureRecognizers().size(), 1u);
        EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 309, 678, 3));
        // A chosen bank adds a face of its own before the more-banks face and is centred there.
        EXPECT_EQ(row(), r.after);
        for (const auto& card : carousel->cards()) {
            EXPECT_FALSE(card->isHidden());
            EXPECT_EQ(card->frame().origin.y, 75);
            EXPECT_EQ(card->frame().size.height, 209);
        }
        ASSERT_TRUE(middle());
        EXPECT_EQ(middle()->carType(), r.middleKind);
        if (r.middleKind == kSPCardTypeChosenBank) {
            // Tile indexes follow the order of the bank list given to make.
            const auto& chosen = r.banks.at(r.chooseTile);
            EXPECT_EQ(middle()->cardinfomation()->bankCode(), chosen->bankCode());
            EXPECT_EQ(middle()->cardinfomation()->bankName(), chosen->bankName());
            EXPECT_TRUE(middle()->cardTextField());
        }
        // The pan works again: a drag left brings the next face (or keeps the last one).
        auto closed = carousel->cards();
        // The position of the middle face among the faces after closing.
        size_t at = std::find(closed.begin(), closed.end(), middle()) - closed.begin();
        pan(-200);
        advance(0.2);
        // The index is capped at the last face, since a drag past it keeps the last one.
        EXPECT_EQ(middle(), closed.at(std::min(at + 1, closed.size() - 1)));
    }
}

TEST_F(SPScrollCardviewTest, ANewCardsErrorShowsOnTheFaceInTheMiddle) {
    make(1);
    unfold(1);
    auto icbc = middle();
    ASSERT_EQ(icbc->carType(), kSPCardTypeICBC);
    // Typing needs the field to be first responder, which the tap gives it.
    ASSERT_TRUE(UITouchInjector::tap(icbc->cardTextField()));
    UIKeyboard::sharedKeyboard()->typeText("62220200");
    UITouchInjector::tap(icbc->nexButton());
    // The next button stores the typed number as the centred face's card index.
    EXPECT_EQ(carousel->getBankCardInfo()->bankCode(), "ICBC");
    EXPECT_EQ(carousel->getBankCardInfo()->cardIndex(), "62220200");
    // The error goes to the face in the middle.
    carousel->setCardErrorMsg("卡号有误");
    ASSERT_TRUE(icbc->errImageView());
    EXPECT_EQ(icbc->errImageView()->message(), "卡号有误");
    // A bank face, even with a number typed, is not an existing card.
    EXPECT_FALSE(carousel->currentCardIsExistCard());
}

TEST_F(SPScrollCardviewTest, TurningTheScreenKeepsTheMiddleFaceAndGivesItsFieldTheKeyboardBack) {
    make(2);
    unfold(2);
    auto icbc = middle();
    ASSERT_TRUE(UITouchInjector::tap(icbc->cardTextField()));
    ASSERT_TRUE(icbc->cardTextField()->isFirstResponder());
    notes.clear();

    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    // The carousel records that the field had the keyboard, then resigns it.
    carousel->changpostion(UIInterfaceOrientationLandscapeLeft);
    EXPECT_TRUE(carousel->textFiledResponsed());
    EXPECT_FALSE(icbc->cardTextField()->isFirstResponder());
    // 1024 less 50 wide; the row laid out again around the same face.
    EXPECT_EQ(carousel->frame(), CGRectMake(0, 300, 974, 334));
    EXPECT_EQ(middle(), icbc);
    // The middle slot moves to 974 / 2 - 336 / 2 = 319.
    EXPECT_EQ(icbc->frame().origin.x, 319);
    // The first saved card is two slots left of ICBC: 319 - 802.
    EXPECT_EQ(carousel->cards().front()->frame().origin.x, 319 - 2 * kSlotStep);
    EXPECT_EQ(carousel->lineImage()->frame(), CGRectMake(20, 309, 934, 3));
    EXPECT_EQ(carousel->scrollcardtipinfo()->frame().size.width, 974);
    // Once the turn has stopped, the field gets the keyboard back. One keyboard-down and one
    // keyboard-up note mark the drop and the return.
    carousel->changpostionstoped();
    EXPECT_TRUE(icbc->cardTextField()->isFirstResponder());
    EXPECT_EQ(noteTexts(kSPNotificationKeyBoardDown).size(), 1u);
    EXPECT_EQ(noteTexts(kSPNotificationKeyBoardUp).size(), 1u);

    // Upright again, without the keyboard: nothing is given back.
    icbc->cardTextField()->resignFirstResponder();
    UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
    // With no field holding the keyboard at the turn, the flag stays false and nothing is given
    // back.
    carousel->changpostion(UIInterfaceOrientationPortrait);
    carousel->changpostionstoped();
    EXPECT_FALSE(carousel->textFiledResponsed());
    EXPECT_FALSE(icbc->cardTextField()->isFirstResponder());
    EXPECT_EQ(carousel->frame().size.width, 718);
    // Upright, the middle slot returns to 191.
    EXPECT_EQ(icbc->frame().origin.x, 191);
}
