// The feedback screen on a navigation stack in a window, against the loopback gateway and
// the virtual clock: what a send puts on the wire and records, what success and failure
// show and keep, when "提  交" is enabled, where the parts sit in each orientation, and the
// store button's link.
#include <memory>
#include <string>
#include <vector>

#include "Libraries/QDShell/QDFeedbackModel.h"
#include "Libraries/QDShell/QDXFeedbackViewController.h"
#include "Libraries/QDUI/Controllers/QDNavigationController.h"
#include "Libraries/QDUI/Views/QDTextView.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "SmallScreensTestSupport.h"
#include "Support/Renderer/RenderedView.h"
#include "Support/UserTrack/TrackedRecords.h"

using gateway_test::gatewayAnswer;

namespace {

class FeedbackScreen : public small_screens_test::SmallScreensTest {
protected:
    std::shared_ptr<QDNavigationController> stack;
    std::shared_ptr<UIViewController> below = std::make_shared<UIViewController>();
    std::shared_ptr<QDXFeedbackViewController> feedback = std::make_shared<QDXFeedbackViewController>();

    void SetUp() override {
        SmallScreensTest::SetUp();
        Configuration::setOverride("device.systemVersion", Value("6.1"));
        Configuration::setOverride("shell.appStoreIdentifier", Value("424242"));
        URLOpener::setOpenableSchemes(std::vector<std::string>{"itms-apps"});
        URLOpener::clearOpenedURLs();
        stack = QDNavigationController::initWithRootViewController(below);
        showAtRoot(stack);
        stack->pushViewControllerWithTransitionStyle(feedback, 0);
        main->runUntilIdle();
        ASSERT_EQ(stack->viewControllers().back(), feedback);
    }

    void type(const std::string& text) {
        ASSERT_TRUE(UITouchInjector::tap(feedback->feedbackTextView()));
        ASSERT_TRUE(UIKeyboard::sharedKeyboard()->typeText(text));
    }

    // Taps "提  交" and runs until the gateway's answer has reached the screen (the HUD
    // leaves its sending text only then).
    void send() {
        const size_t before = server.requests().size();
        ASSERT_TRUE(UITouchInjector::tap(feedback->submitButton()));
        ASSERT_TRUE(hud());
        EXPECT_EQ(hud()->labelText(), QDXFeedbackViewController::kSendingText);
        EXPECT_EQ(hud()->superview(), feedback->inputBg());
        EXPECT_FALSE(feedback->submitButton()->isEnabled());
        ASSERT_TRUE(runUntil([&] {
            return server.requests().size() > before && !feedback->feedbackModel()->isLoading() &&
                   hud()->labelText() != QDXFeedbackViewController::kSendingText;
        }));
        main->runUntilIdle();
    }

    size_t sendClicks() {
        size_t n = 0;
        for (auto& record : trackedRecords(home.path()))
            if (auto f = trace_test::fields(record);
                f.size() > 4 && f[3] == "2101" && NSString::hasSuffix(f[4], QDXFeedbackViewController::kSendControl))
                ++n;
        return n;
    }
};

}  // namespace

TEST_F(FeedbackScreen, ARemarkGoesOutWithBothVersionsAndASuccessEmptiesAndPopsTheScreen) {
    serveInTurn(QDFeedbackModel::kMethod, {gatewayAnswer("{}")});
    type("abc");
    EXPECT_TRUE(feedback->submitButton()->isEnabled());
    send();
    EXPECT_EQ(sendClicks(), 1u);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(query(0)["api"], "com.quenda.client.user.feedback");
    Value data = sentData(0);
    EXPECT_EQ(data["content"].stringValue(), "1_2_0:6_1:abc");
    EXPECT_EQ(data["apptype"].stringValue(), "quenda_ipad");

    EXPECT_EQ(hud()->labelText(), "提交成功,感谢您的反馈");
    EXPECT_TRUE(hud()->customView()) << "the check mark";
    EXPECT_TRUE(feedback->submitButton()->isEnabled());
    EXPECT_FALSE(feedback->feedbackTextView()->isFirstResponder());
    EXPECT_EQ(feedback->feedbackTextView()->text(), "abc") << "kept until the screen quits";

    advance(0.49);
    EXPECT_EQ(stack->viewControllers().back(), feedback);
    advance(0.02);
    EXPECT_EQ(feedback->feedbackTextView()->text(), "");
    advance(1);
    EXPECT_EQ(stack->viewControllers().back(), below) << "popped";
    EXPECT_FALSE(hud()->isShown());
}

TEST_F(FeedbackScreen, AFailureKeepsTheTextForAnotherTry) {
    serveInTurn(QDFeedbackModel::kMethod, {gatewayAnswer("{}", "FAIL_BIZ::busy")});
    type("还是很卡");
    send();
    EXPECT_EQ(hud()->labelText(), "提交失败,请重新提交");
    EXPECT_FALSE(hud()->customView());
    EXPECT_TRUE(feedback->submitButton()->isEnabled());
    advance(2);
    EXPECT_FALSE(hud()->isShown());
    EXPECT_EQ(feedback->feedbackTextView()->text(), "还是很卡");
    EXPECT_EQ(stack->viewControllers().back(), feedback);
}

TEST_F(FeedbackScreen, OnlyTextBeyondWhiteSpaceEnablesTheSubmitButton) {
    EXPECT_EQ(feedback->submitButton()->titleForState(UIControlStateNormal), "提  交");
    EXPECT_FALSE(feedback->submitButton()->isEnabled()) << "at first";
    struct Case {
        const char* typed;
        bool enabled;
    } cases[] = {{"   ", false}, {"\n \n\t", false}, {" a ", true}, {"\n好", true}};
    for (const auto& c : cases) {
        feedback->feedbackTextView()->setText("");
        type(c.typed);
        EXPECT_EQ(feedback->submitButton()->isEnabled(), c.enabled) << '"' << c.typed << '"';
    }
}

// "提  交" over an empty box looks as little like a button to tap as it is one: it is drawn
// faded until there is text to send, and again once the sent text has gone.
TEST_F(FeedbackScreen, TheSubmitButtonLooksDisabledWhileThereIsNothingToSend) {
    auto button = feedback->submitButton();
    auto drawn = [&] {
        RenderedView shot(*feedback->view());
        const CGRect frame = button->convertRectToView(button->bounds(), feedback->view().get());
        return shot.at(CGRectGetMidX(frame) - 30, CGRectGetMidY(frame));  // the background, beside the title
    };
    auto differs = [](CGPixel a, CGPixel b) {
        return std::abs(int(a.r) - int(b.r)) + std::abs(int(a.g) - int(b.g)) + std::abs(int(a.b) - int(b.b)) > 30;
    };
    ASSERT_FALSE(button->isEnabled());
    const CGPixel empty = drawn();
    RenderedView(*feedback->view()).save("FeedbackScreen_empty");
    type("abc");
    ASSERT_TRUE(button->isEnabled());
    const CGPixel typed = drawn();
    EXPECT_TRUE(differs(empty, typed)) << "the disabled button is drawn apart from the enabled one";
    feedback->feedbackTextView()->setText("");
    type(" ");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(differs(drawn(), empty));

    // Sent: the emptied box leaves the button disabled again.
    serveInTurn(QDFeedbackModel::kMethod, {gatewayAnswer("{}")});
    type("好用");
    send();
    advance(0.51);
    EXPECT_EQ(feedback->feedbackTextView()->text(), "");
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(FeedbackScreen, ThePartsMoveWithTheOrientationAndTheStoreButtonOpensTheReviewPage) {
    struct Case {
        UIInterfaceOrientation orientation;
        double input, submit, tip, store;
    } cases[] = {{UIInterfaceOrientationLandscapeLeft, 166, 756, 166, 458},
                 {UIInterfaceOrientationPortrait, 36, 626, 36, 328},
                 {UIInterfaceOrientationLandscapeRight, 166, 756, 166, 458}};
    for (const auto& c : cases) {
        rotate(c.orientation);
        EXPECT_EQ(feedback->inputBg()->frame(), CGRectMake(c.input, 60, 696, 168)) << c.orientation;
        EXPECT_EQ(feedback->submitButton()->frame(), CGRectMake(c.submit, 230, 106, 44)) << c.orientation;
        EXPECT_EQ(feedback->tipLabel()->frame().origin, CGPointMake(c.tip, 246)) << c.orientation;
        EXPECT_EQ(feedback->appstoreButton()->frame(), CGRectMake(c.store, 236, 156, 36)) << c.orientation;
    }

    RenderedView shot(*feedback->view());
    shot.save("feedback_screen");
    EXPECT_TRUE(pixelNear(shot.at(10, 300), {239, 239, 239, 255})) << "the screen's grey";
    EXPECT_TRUE(pixelNear(shot.at(166 + 300, 60 + 150), {255, 255, 255, 255})) << "inside the input field";

    // A tap beside the parts takes the keyboard away.
    type("x");
    ASSERT_TRUE(feedback->feedbackTextView()->isFirstResponder());
    UITouchInjector::tapAt(window, feedback->view()->convertPointToView(CGPointMake(500, 600), nullptr));
    EXPECT_FALSE(feedback->feedbackTextView()->isFirstResponder());

    ASSERT_TRUE(UITouchInjector::tap(feedback->appstoreButton()));
    ASSERT_EQ(URLOpener::openedURLs().size(), 1u);
    EXPECT_EQ(URLOpener::openedURLs()[0], QDXFeedbackViewController::reviewURL());
    EXPECT_NE(URLOpener::openedURLs()[0].find("424242"), std::string::npos);
}

// A long remark keeps its end in sight while it is typed: the box scrolls to the caret's line
// (1,000 characters fill about 25 lines of the box's 8), in either turn of the device.
TEST_F(FeedbackScreen, ALongRemarkKeepsItsEndInSight) {
    std::string remark;
    for (int i = 0; i < 250; ++i) remark += "意见反馈";
    type(remark + "\n\n\n\n\n尾");
    auto box = feedback->feedbackTextView();
    ASSERT_EQ(box->text().size(), remark.size() + 5 + std::string("尾").size());
    EXPECT_EQ(box->contentOffset().y, box->contentSize().height - box->bounds().size.height);

    const CGPixel white{255, 255, 255, 255};
    for (auto orientation : {UIInterfaceOrientationLandscapeLeft, UIInterfaceOrientationPortrait}) {
        rotate(orientation);
        main->runUntilIdle();
        RenderedView shot(*feedback->view());
        shot.save(std::string("FeedbackScreen_long_remark_") + std::to_string(int(orientation)));
        const CGRect frame = box->convertRectToView(box->bounds(), feedback->view().get());
        const double lastLine = CGRectGetMaxY(frame) - UITextView::kTextInset - 19.2;
        // The last line's character shows at the box's bottom; the empty lines above it show
        // nothing (the remark's first lines would fill them).
        EXPECT_GT(shot.countDiffering(CGRectMake(frame.origin.x + 8, lastLine, 16, 19), white), 10) << orientation;
        EXPECT_EQ(shot.countDiffering(CGRectMake(frame.origin.x + 8, lastLine - 4 * 19.2, 600, 3 * 19.2), white), 0)
            << orientation;
    }

    // The caret taken back to the start brings the first line back.
    box->setSelectedRange(NSMakeRange(0, 0));
    EXPECT_EQ(box->contentOffset().y, 0);
}
