// The styled form screens: where card, table, title image and picker go inside and
// outside step panels, the confirm button footer, the whole-screen button that takes
// the keyboard away, the prompt banner's checks and errors, the loading label, and the
// pop-over picker (titles, selection, "完成").
#include "ContainerTestSupport.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/QDStylizeMTViewController.h"
#include "Libraries/QDUI/Views/QDUserPromptView.h"
#include "Platform/TableFramework/Views/ActivityLabel.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

using Strings = std::vector<std::string>;

// A form of the tests: its hooks answer what the test sets; it logs its actions and
// the picker's choice.
class FormTestScreen : public QDStylizeMTViewController {
    QD_CLASS(FormTestScreen, QDStylizeMTViewController)
public:
    FormTestScreen() = default;
    FormTestScreen(std::shared_ptr<ContainerLog> log, std::string confirmTitle, bool removeButton)
        : log_(std::move(log)), confirmTitle_(std::move(confirmTitle)), removeButton_(removeButton) {}

    // Each hook only records its call in the shared log, so tests can check which actions a tap
    // caused.
    void removeKeyboard() override { log_->add("removeKeyboard"); }
    void confirmAction() override { log_->add("confirmAction"); }
    void didSelectRow(int row) override { log_->add("didSelectRow " + std::to_string(row)); }
    // Every test form names the same title image, so the title image view always gets an image.
    std::string titleImageName() override { return "common_error"; }
    // An empty title is what leaves the footer empty in the test that omits it.
    std::string confrmButtonTitle() override { return confirmTitle_; }
    // true makes the form add its whole-screen button, which calls removeKeyboard.
    bool wholeRemoveButton() override { return removeButton_; }

private:
    std::shared_ptr<ContainerLog> log_;
    std::string confirmTitle_;
    bool removeButton_ = false;
};

QD_IMPLEMENT_CLASS(FormTestScreen)

std::shared_ptr<QDErrorResponse> formTestServiceError(const std::string& code, const std::string& msg) {
    auto error = std::make_shared<QDErrorResponse>();
    // The code is wrapped in a Value, and the message is set as plain text; the banner tests vary
    // which of the two is empty.
    error->setCode(Value(code));
    error->setMsg(msg);
    return error;
}

class StylizeMTViewControllerTest : public ContainerTest {
protected:
    void SetUp() override {
        ContainerTest::SetUp();
        // A hidden status bar and a landscape-left orientation are set before every test, so the
        // fixed frame numbers below, such as 188 and 85, hold.
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationLandscapeLeft);
    }
    std::shared_ptr<FormTestScreen> form(const std::string& confirmTitle = {}, bool removeButton = false) {
        // The form gets the fixture's log, so its hooks write where the tests take from.
        return std::make_shared<FormTestScreen>(log, confirmTitle, removeButton);
    }
    // The form as the only panel of a step navigation in the window.
    std::shared_ptr<FormTestScreen> showAlone(const std::string& confirmTitle = {}, bool removeButton = false) {
        auto screen = form(confirmTitle, removeButton);
        steps = QDStepNavigationController::initWithRootViewController(screen);
        // The step navigation is made the orientation root as well as the window's root before
        // layout.
        QDOrientation::setRootViewController(steps);
        window->setRootViewController(steps);
        // Layout is forced so frames are final before the test reads them.
        window->layoutIfNeeded();
        // The log is emptied, so each test sees only the actions it causes itself.
        log->take();
        return screen;
    }
    // A point of the form's view in window coordinates.
    CGPoint formPoint(const FormTestScreen& screen, double x, double y) {
        // tapAt takes window points, so a point in the form's own view is converted first.
        return window->convertPointFromView(CGPointMake(x, y), screen.viewIfLoaded().get());
    }
    std::shared_ptr<UIImageView> cardOf(FormTestScreen& screen) {
        auto& subviews = screen.view()->subviews();
        auto table = std::find(subviews.begin(), subviews.end(), screen.tableView());
        // The card is the subview just below the table. When the table is the first subview, there
        // is no card and null is returned.
        return table == subviews.begin() ? nullptr : std::dynamic_pointer_cast<UIImageView>(*(table - 1));
    }

    std::shared_ptr<QDStepNavigationController> steps;
};

}  // namespace

TEST_F(StylizeMTViewControllerTest, CardAndTableFollowTheStepPanels) {
    struct Case {
        const char* where;
        float margin;
    };
    // Alone, the form's left margin is 188; as a second panel or outside step navigation it is
    // 161. The branch below picks the case by margin for "alone" and by name for the others.
    for (const Case& c : {Case{"alone", 188}, Case{"second panel", 161}, Case{"no step navigation", 161}}) {
        SCOPED_TRACE(c.where);
        std::shared_ptr<FormTestScreen> screen;
        if (c.margin == 188) {
            screen = showAlone();
        } else if (std::string(c.where) == "second panel") {
            screen = form();
            // this-> is needed because the local variable screen hides the fixture's screen
            // helper.
            steps = QDStepNavigationController::initWithRootViewController(this->screen("root"));
            window->setRootViewController(steps);
            steps->pushViewControllerAnimated(screen, false);
        } else {
            screen = form();
            window->setRootViewController(screen);
        }
        EXPECT_EQ(screen->marginLeft(), c.margin);
        auto card = cardOf(*screen);
        ASSERT_TRUE(card);
        // The card is 398 by 577, placed at the margin and 85 down. The table sits 3 points inside
        // it on each side (398 − 6 = 392) and starts at y 139; with margin 188, the table's x is
        // 191.
        EXPECT_EQ(card->frame(), CGRectMake(c.margin, 85, 398, 577));
        EXPECT_EQ(screen->tableView()->frame(), CGRectMake(c.margin + 3, 139, 392, 513));
        ASSERT_TRUE(card->image());
        // The cap insets keep the card image's corners fixed while it stretches to 398 by 577.
        EXPECT_EQ(card->image()->capInsets(), (UIEdgeInsets{80, 10, 40, 10}));
        screen->setPickViewTitlesArray({"10元"});
        // The picker lines up with the table (margin + 3, width 392) and is 265 high, which is the
        // 45-point bar plus the 220-point wheel.
        EXPECT_EQ(screen->pickViewController()->view()->frame(), CGRectMake(c.margin + 3, 380, 392, 265));
        // The window is cleared so the next case starts without the previous controller.
        window->setRootViewController(nullptr);
    }
}

TEST_F(StylizeMTViewControllerTest, TheFormHasItsLookAndItsConfirmButton) {
    auto screen = showAlone("下一步");
    auto view = screen->view();
    auto table = screen->tableView();
    EXPECT_EQ(table->separatorStyle(), UITableViewCellSeparatorStyleNone);
    EXPECT_FALSE(table->showsVerticalScrollIndicator());
    EXPECT_TRUE(screen->variableHeightRows());
    EXPECT_EQ(table->autoresizingMask(), UIViewAutoresizingNone);
    // The title image, in the card's head above the table and below the notice strip's 30 points.
    auto title = screen->titleImageView();
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->image());
    const CGRect titleInView = title->superview()->convertRectToView(title->frame(), view.get());
    // The title sits 20 right of and 14 below the card's origin (188 + 20 = 208, 85 + 14 = 99).
    // Its bottom at 126 is above the table's top at 139.
    EXPECT_EQ(titleInView, CGRectMake(188 + 20, 85 + 14, 158, 27));
    EXPECT_LE(CGRectGetMaxY(titleInView), table->frame().origin.y);
    // The footer: the button calls confirmAction.
    auto footer = table->tableFooterView();
    ASSERT_TRUE(footer);
    // Made 396 x 68; the table gives its footer its own width.
    EXPECT_EQ(footer->frame().size, CGSizeMake(392, 68));
    ASSERT_EQ(footer->subviews().size(), 1u);
    auto button = std::dynamic_pointer_cast<UIButton>(footer->subviews().front());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), CGRectMake(20, 10, 355, 48));
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "下一步");
    // tap reports whether a touch reached the button, so a hidden or covered button fails here.
    ASSERT_TRUE(UITouchInjector::tap(button));
    EXPECT_EQ(log->take(), (Strings{"confirmAction"}));
    // No keyboard button by default: empty space takes no tap.
    UITouchInjector::tapAt(window, formPoint(*screen, 60, 700));
    EXPECT_EQ(log->take(), Strings{});

    screen->userPromptView()->setPromptViewString("请输入手机号码");
    RenderedView shot(*view);
    shot.save("StylizeMTViewControllerTest_form");
    const CGPixel page{232, 233, 235, 255}, card{255, 255, 255, 255}, confirm{255, 102, 0, 255};
    // The page is a pattern of ground and dots, so a wider tolerance of 14 covers either.
    EXPECT_TRUE(pixelNear(shot.at(100, 700), page, 14));  // the pattern (ground or dot)
    EXPECT_TRUE(pixelNear(shot.at(188 + 200, 300), card));
    const CGRect inView = view->convertRectFromView(button->bounds(), button.get());
    // Ten points in from the button's left edge, on its middle line, lies clear of the title, so
    // plain button colour is expected there.
    EXPECT_TRUE(pixelNear(shot.at(inView.origin.x + 10, CGRectGetMidY(inView)), confirm));
    // More than 40 pixels in the button differ from its fill; these are the title drawn over it.
    EXPECT_GT(shot.countDiffering(inView, confirm), 40);  // the title over it
    // This area falls inside the banner's frame at (190, 27, 360, 20), and the prompt text set
    // above must make it differ from the page.
    EXPECT_GT(shot.countDiffering(CGRectMake(210, 27, 200, 20), page, 40), 40);  // the banner
}

TEST_F(StylizeMTViewControllerTest, WithoutATitleTheFooterIsEmptyAndEmptySpaceTakesTheKeyboardAway) {
    auto screen = showAlone({}, true);
    auto footer = screen->tableView()->tableFooterView();
    ASSERT_TRUE(footer);
    // An empty title still gives the table a footer, but a footer of zero height.
    EXPECT_EQ(footer->frame().size.height, 0);  // a view of zero size, as wide as the table there
    EXPECT_TRUE(footer->subviews().empty());
    // The first subview is drawn beneath all the others. Here it is the whole-screen button, with
    // no image and no title, so it cannot be seen.
    auto first = std::dynamic_pointer_cast<UIButton>(screen->view()->subviews().front());
    ASSERT_TRUE(first);  // below everything else
    EXPECT_FALSE(first->backgroundImageForState(UIControlStateNormal));
    EXPECT_EQ(first->titleForState(UIControlStateNormal), "");
    // The same point that took no tap before now reaches that button and logs removeKeyboard.
    UITouchInjector::tapAt(window, formPoint(*screen, 60, 700));
    EXPECT_EQ(log->take(), (Strings{"removeKeyboard"}));
}

TEST_F(StylizeMTViewControllerTest, TheBannerShowsWhatTheChecksRefuse) {
    auto screen = showAlone();
    auto banner = screen->userPromptView();
    EXPECT_EQ(banner->superview(), screen->view());
    EXPECT_EQ(banner->frame(), CGRectMake(190, 27, 360, 20));

    struct Case {
        std::optional<std::string> value;
        bool accepted;
    };
    // The empty string and no value at all are refused; any non-empty value is accepted, even one
    // character. The banner is cleared first, so its text shows only this call: an accepted value
    // leaves it empty.
    for (const Case& c : {Case{"", false}, Case{std::nullopt, false}, Case{"a", true}, Case{"手", true}}) {
        banner->setPromptViewString(std::nullopt);
        EXPECT_EQ(screen->checkValue(c.value, "请输入手机号码"), c.accepted) << c.value.value_or("nil");
        EXPECT_EQ(banner->label()->text(), c.accepted ? "" : "请输入手机号码");
    }
    // While the picker is open, a submission is refused.
    EXPECT_TRUE(screen->checkOnView(screen->PickViewOnView(), "请先选择"));
    screen->setPickViewTitlesArray({"10元", "20元"});
    EXPECT_TRUE(screen->PickViewOnView());
    // With the picker open, the check fails and puts its message in the banner.
    EXPECT_FALSE(screen->checkOnView(screen->PickViewOnView(), "请先选择"));
    EXPECT_EQ(banner->label()->text(), "请先选择");
    screen->removePickViewFromSuperview();
    EXPECT_FALSE(screen->PickViewOnView());

    struct ErrorCase {
        const char* what;
        std::shared_ptr<NSError> error;
        std::string shown;
    };
    // Only a service error with both a code and a message shows the message; an empty code, an
    // empty message or a plain NSError shows "加载失败". The banner's image is visible in every case.
    const ErrorCase errors[] = {
        {"msg and code", formTestServiceError("isv.balance-not-enough", "余额不足"), "余额不足"},
        {"msg, empty code", formTestServiceError("", "余额不足"), "加载失败"},
        {"code, empty msg", formTestServiceError("15", ""), "加载失败"},
        {"not a service error", NSError::make("FormTestDomain", 3, "broken"), "加载失败"},
    };
    for (const ErrorCase& c : errors) {
        screen->showUserPromptError(c.error);
        EXPECT_EQ(banner->label()->text(), c.shown) << c.what;
        EXPECT_FALSE(banner->imageView()->isHidden()) << c.what;
    }
    // A null error clears the text and hides the image.
    screen->showUserPromptError(nullptr);
    EXPECT_EQ(banner->label()->text(), "");
    EXPECT_TRUE(banner->imageView()->isHidden());
    // Every call reused the same banner, so its pointer is unchanged.
    EXPECT_EQ(screen->userPromptView(), banner);  // one banner for the screen's life

    screen->showModelLoading(true);
    auto loading = std::dynamic_pointer_cast<ActivityLabel>(screen->loadingView());
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->style(), ActivityLabelStyleWhiteBox);
    EXPECT_EQ(loading->text(), "正在加载...");
    // The loading label covers the table's frame exactly; showModelLoading(false) removes it, so
    // loadingView is null afterwards.
    EXPECT_EQ(loading->frame(), screen->tableView()->frame());
    screen->showModelLoading(false);
    EXPECT_FALSE(screen->loadingView());
}

TEST_F(StylizeMTViewControllerTest, ThePickerChoosesOneTitle) {
    auto screen = showAlone();
    const std::vector<std::string> amounts{"10元", "20元", "50元", "100元"};
    screen->setPickViewTitlesArray(amounts);
    auto picker = screen->pickViewController();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->view()->superview(), screen->view());
    auto wheel = picker->pickerView();
    // The wheel sits under the 45-point bar, and 45 + 220 gives the picker's height of 265.
    EXPECT_EQ(wheel->frame(), CGRectMake(0, 45, 392, 220));
    EXPECT_TRUE(wheel->showsSelectionIndicator());
    EXPECT_EQ(wheel->autoresizingMask(), UIViewAutoresizingNone);
    EXPECT_EQ(wheel->numberOfComponents(), 1);
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 4);
    // Rows are 45 high and 362 wide, 30 narrower than the wheel.
    EXPECT_EQ(wheel->rowSizeForComponent(0), CGSizeMake(362, 45));
    EXPECT_EQ(picker->toolBar()->frame(), CGRectMake(0, 0, 392, 45));
    EXPECT_EQ(picker->toolBar()->barStyle(), UIBarStyleBlack);
    ASSERT_EQ(picker->toolBar()->items().size(), 2u);
    // The second bar item is the done button; the first is not checked.
    auto done = picker->toolBar()->items()[1];
    EXPECT_EQ(done->title(), "完成");
    EXPECT_EQ(done->style(), UIBarButtonItemStyleDone);

    RenderedView shot(*picker->view());
    shot.save("StylizeMTViewControllerTest_picker");
    EXPECT_TRUE(pixelNear(shot.at(385, 100), {255, 0, 0, 255}));  // beside the wheel, above the band
    EXPECT_TRUE(pixelNear(shot.at(100, 20), {0, 0, 0, 255}));     // the black bar
    // The wheel's middle is at 110 and rows are 45 high, so the selected first row spans about 87
    // to 132 of the wheel. Offset by the 45-point bar, that is where the text of "10元" must show.
    EXPECT_GT(shot.countDiffering(CGRectMake(0, 45 + 87, 392, 45), {255, 255, 255, 255}), 40);  // "10元"
    // The selection band across the middle row: the wheel's white is tinted there and
    // edged by a darker line, and stays white above and below it.
    const CGPixel white{255, 255, 255, 255};
    EXPECT_TRUE(pixelNear(shot.at(20, 45 + 40), white));
    EXPECT_TRUE(pixelNear(shot.at(20, 45 + 200), white));
    // Point 122 of the wheel (110 + 12) lies inside the band. Points 40 and 200 lie outside it,
    // and 88 is at its top edge.
    const CGPixel inBand = shot.at(20, 45 + 110 + 12);
    EXPECT_FALSE(pixelNear(inBand, white, 12)) << "the band tints the chosen row";
    EXPECT_LT(inBand.r, inBand.b) << "a bluish glass";
    const CGPixel edge = shot.at(20, 45 + 88);
    EXPECT_LT(int(edge.r) + edge.g + edge.b, int(inBand.r) + inBand.g + inBand.b) << "a darker edge above it";

    // Turning the wheel records the row; "完成" hands it over and closes the picker.
    auto row2 = wheel->viewForRowForComponent(2, 0);
    ASSERT_TRUE(row2);
    ASSERT_TRUE(UITouchInjector::tap(row2));
    // advance lets the selection settle before it is read. Choosing a row only records it: the
    // picker stays open and nothing is logged.
    advance(1);
    EXPECT_EQ(picker->selectedRow(), 2);
    EXPECT_TRUE(screen->PickViewOnView());
    EXPECT_EQ(log->take(), Strings{});
    // Done hands the recorded row to didSelectRow and closes the picker.
    ASSERT_TRUE(UITouchInjector::tap(done->itemView()));
    EXPECT_EQ(log->take(), (Strings{"didSelectRow 2"}));
    EXPECT_FALSE(screen->PickViewOnView());

    // Opening it again keeps the picker; the same titles select row 0 without a reload.
    screen->setPickViewSelectedRow(3);
    EXPECT_EQ(wheel->selectedRowInComponent(0), 3);
    EXPECT_EQ(picker->selectedRow(), 3);
    const auto rowView = wheel->viewForRowForComponent(1, 0);
    // A copy of the same titles reuses the picker and opens it again with row 0 selected. The row
    // view is the same object, which shows there was no reload.
    screen->setPickViewTitlesArray(std::vector<std::string>(amounts));
    EXPECT_EQ(screen->pickViewController(), picker);
    EXPECT_TRUE(screen->PickViewOnView());
    EXPECT_EQ(picker->selectedRow(), 0);
    EXPECT_EQ(wheel->selectedRowInComponent(0), 0);
    EXPECT_EQ(wheel->viewForRowForComponent(1, 0), rowView);
    // Other titles reload it.
    screen->setPickViewTitlesArray({"1元", "2元"});
    EXPECT_EQ(wheel->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(std::dynamic_pointer_cast<UILabel>(wheel->viewForRowForComponent(1, 0))->text(), "2元");
}

TEST_F(StylizeMTViewControllerTest, DoneWithADelegateThatDoesNotListenOnlyCloses) {
    // The base controller has no overridden hooks, and its pick index starts at 0.
    auto plain = std::make_shared<QDStylizeMTViewController>();
    EXPECT_EQ(plain->pickAtCellIndex(), 0);
    steps = QDStepNavigationController::initWithRootViewController(plain);
    window->setRootViewController(steps);
    plain->setPickViewTitlesArray({"a", "b"});
    ASSERT_TRUE(plain->PickViewOnView());
    // Done on the base controller still closes the picker, even though its didSelectRow does
    // nothing visible.
    ASSERT_TRUE(UITouchInjector::tap(plain->pickViewController()->toolBar()->items()[1]->itemView()));
    EXPECT_FALSE(plain->PickViewOnView());
    // A picker nobody listens to closes too.
    auto lone = QDSimpleComponentPickViewController::initWithOrigin(CGPointMake(5, 6));
    // The picker's view is placed at the given origin and is 392 by 265, the same size as when the
    // form opens it.
    EXPECT_EQ(lone->view()->frame(), CGRectMake(5, 6, 392, 265));
    plain->view()->addSubview(lone->view());
    // confirmAction alone takes the view out of its superview when nothing listens.
    lone->confirmAction();
    EXPECT_FALSE(lone->view()->superview());
}
