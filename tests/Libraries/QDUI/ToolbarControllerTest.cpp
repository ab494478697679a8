// The toolbar container: the strip and the content area, the cross-fade of a content
// swap with its appearance calls and pages, the container protocol and the lookup,
// selection through the delegate, the embedded modal (slides, the mask's dismissal and
// flash, dropped requests, the order of calls, autorotation, a reloaded view), the
// notice strip, and what it looks like.
#include <cmath>

#include "ContainerTestSupport.h"
#include "Libraries/QDUI/Controllers/QDToolbarController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDToolbarController.h"
#include "Libraries/QDUI/Views/QDToolbarItem.h"
#include "Libraries/QDUI/Views/QDToolbarNoticeView.h"
#include "Libraries/QDUI/Views/UIImage+QDDefaultImage.h"
#include "Platform/RunLoop/InteractionEvents.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

using namespace container_test;

namespace {

// Answers should-select as told and logs both messages, with what selectedItem is by then.
class ToolbarSelectionLog : public NSObject, public QDToolbarControllerDelegate {
    QD_CLASS(ToolbarSelectionLog, NSObject)
public:
    ToolbarSelectionLog() = default;
    explicit ToolbarSelectionLog(std::shared_ptr<ContainerLog> log) : log_(std::move(log)) {}
    // What should-select returns; the tests flip it to refuse or allow a tap.
    bool answer = true;
    // The three test items. A log line gives an item's position in this list, so the flexible
    // spaces and no item both print none.
    std::vector<std::shared_ptr<QDToolbarItem>> items;

    bool toolbarControllerShouldSelectItem(QDToolbarController* controller,
                                           const std::shared_ptr<QDToolbarItem>& item) override {
        // Logged before answering, so the line shows what was selected at the moment the delegate
        // was asked.
        log_->add("should-select " + indexText(item) + " (selected " + indexText(controller->selectedItem()) + ")");
        return answer;
    }
    void toolbarControllerDidSelectItem(QDToolbarController* controller,
                                        const std::shared_ptr<QDToolbarItem>& item) override {
        // Logged once the controller has selected, so the line shows the new selection.
        log_->add("did-select " + indexText(item) + " (selected " + indexText(controller->selectedItem()) + ")");
    }

private:
    std::string indexText(const std::shared_ptr<QDToolbarItem>& item) const {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i] == item) return std::to_string(i);
        return "none";
    }
    std::shared_ptr<ContainerLog> log_;
};
QD_IMPLEMENT_CLASS(ToolbarSelectionLog)

using Strings = std::vector<std::string>;

std::shared_ptr<UIColor> toolbarTestColour(double r, double g, double b) {
    return UIColor::colorWithRedGreenBlueAlpha(r, g, b, 1);
}

class ToolbarControllerTest : public ContainerTest {
protected:
    // The status bar is hidden so the container gets the whole 768 by 1024 screen, which the
    // frames below rely on.
    void SetUp() override {
        ContainerTest::SetUp();
        UIApplication::sharedApplication()->setStatusBarHidden(true);
        UIApplication::sharedApplication()->setStatusBarOrientation(UIInterfaceOrientationPortrait);
        selection = std::make_shared<ToolbarSelectionLog>(log);
        // Three 30 by 30 icons in different colours, each item with its selection indicator on.
        for (int i = 0; i < 3; ++i) {
            auto icon = UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
                nullptr, toolbarTestColour(0.3 * i, 0.6, 0.9), CGSizeMake(30, 30));
            auto item = QDToolbarItem::initWithImageHighlightedImageSelectedImageBackgroundImage(icon, nullptr, nullptr,
                                                                                                nullptr);
            item->setSelectionIndicatorEnabled(true);
            items.push_back(item);
        }
        selection->items = items;
        container = makeContainer();
        content = screen("C");
        content->view()->setBackgroundColor(toolbarTestColour(0.95, 0.94, 0.9));
        container->setContentViewController(content);
        QDOrientation::setRootViewController(container);
    }
    std::shared_ptr<QDToolbarController> makeContainer() {
        auto made = std::make_shared<QDToolbarController>();
        // Flexible spaces at entries 0 and 4 put items[i] at toolbar entry i + 1, which is why a
        // tap on entry 2 logs item 1.
        made->setItems(
            {QDToolbarItem::flexibleSpaceToolbarItem(), items[0], items[1], items[2], QDToolbarItem::flexibleSpaceToolbarItem()});
        made->setDelegate(selection);
        return made;
    }
    void showInWindow() {
        window->setRootViewController(container);
        // Clears the appearance calls of being shown, so each test's log starts from its own
        // steps.
        log->take();
    }
    std::shared_ptr<LoggingScreen> modalScreen(const std::string& name) {
        auto modal = screen(name);
        modal->view()->setBackgroundColor(toolbarTestColour(0.85, 0.92, 1));
        return modal;
    }
    // As the platform would after a memory warning, out of the window.
    void unloadContainer() {
        window->setRootViewController(nullptr);
        container->setView(nullptr);
        container->viewDidUnload();
        log->take();
    }
    std::shared_ptr<UIButton> itemButton(size_t entry) const {
        return std::dynamic_pointer_cast<UIButton>(container->toolbar()->itemViews().at(entry));
    }

    std::shared_ptr<ToolbarSelectionLog> selection;
    std::vector<std::shared_ptr<QDToolbarItem>> items;
    std::shared_ptr<QDToolbarController> container;
    std::shared_ptr<LoggingScreen> content;
};

}  // namespace

// The 50-high strip is at the top and the root container below it holds the content container; a
// hidden strip takes effect at the next appearance.
TEST_F(ToolbarControllerTest, TheStripLiesAlongTheVozEdgeAndTheContentBelowIt) {
    showInWindow();
    ASSERT_EQ(container->view()->bounds().size, CGSizeMake(768, 1024));
    EXPECT_EQ(container->toolbarHeight(), 50);
    EXPECT_EQ(container->toolbar()->frame(), CGRectMake(0, 0, 768, 50));
    // 974 = 1024 − 50.
    EXPECT_EQ(container->rootContainerView()->frame(), CGRectMake(0, 50, 768, 974));
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 0, 768, 974));
    EXPECT_EQ(content->view()->frame(), CGRectMake(0, 0, 768, 974));
    EXPECT_EQ(container->view()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{container->toolbar(), container->rootContainerView()}));
    EXPECT_TRUE(container->toolbar()->clipsToBounds());
    EXPECT_TRUE(container->rootContainerView()->clipsToBounds());
    EXPECT_TRUE(container->contentContainerView()->clipsToBounds());
    EXPECT_EQ(container->toolbar()->delegate(), container.get());
    EXPECT_EQ(container->toolbar()->items().size(), 5u);

    // Hidden, from the next appearance on: the strip above the view, the content all of it.
    container->setToolbarHidden(true);
    EXPECT_EQ(container->toolbar()->frame(), CGRectMake(0, 0, 768, 50));
    window->setRootViewController(nullptr);
    window->setRootViewController(container);
    // Once shown again, the strip is moved up by its own height, off the view, and the content
    // takes all 1024.
    EXPECT_EQ(container->toolbar()->frame(), CGRectMake(0, -50, 768, 50));
    EXPECT_EQ(container->rootContainerView()->frame(), CGRectMake(0, 0, 768, 1024));
    EXPECT_EQ(content->view()->frame(), CGRectMake(0, 0, 768, 1024));
}

// Each appearance phase reaches the content first and then the embedded modal; the rotation
// messages do too.
TEST_F(ToolbarControllerTest, AppearanceAndPagesGoToTheContentThenTheModal) {
    window->setRootViewController(container);
    EXPECT_EQ(log->take(), (Strings{"will-appear C (still)", "enter C", "did-appear C (still)"}));
    container->presentEmbedModalViewControllerWithHeightAnimated(modalScreen("M"), 188, false);
    log->take();
    window->setRootViewController(nullptr);
    EXPECT_EQ(log->take(), (Strings{"will-disappear C (still)", "will-disappear M (still)", "did-disappear C (still)",
                                    "did-disappear M (still)", "leave C", "leave M"}));
    window->setRootViewController(container);
    EXPECT_EQ(log->take(), (Strings{"will-appear C (still)", "will-appear M (still)", "enter C", "enter M",
                                    "did-appear C (still)", "did-appear M (still)"}));

    auto app = UIApplication::sharedApplication();
    ASSERT_TRUE(app->rotateToInterfaceOrientation(UIInterfaceOrientationLandscapeLeft));
    // Long enough for the rotation's animation to finish.
    advance(0.4);
    EXPECT_EQ(log->take(), (Strings{"will-rotate C", "will-rotate M", "will-animate-rotation C",
                                    "will-animate-rotation M", "did-rotate C", "did-rotate M"}));
    // The strip takes the landscape width, 1024.
    EXPECT_EQ(container->toolbar()->frame(), CGRectMake(0, 0, 1024, 50));
}

// A new content goes under the old one, which then fades out. Interaction is ignored until the
// fade ends, and then the old view is removed with its alpha back to 1.
TEST_F(ToolbarControllerTest, AContentSwapCrossFadesTheOldContentAboveTheNew) {
    showInWindow();
    // A notice is shown so the check below can see it stay above both contents during the swap.
    container->showNotice("公告");
    auto next = screen("D");
    next->view()->setBackgroundColor(toolbarTestColour(0.2, 0.4, 0.8));
    container->setContentViewController(next);
    EXPECT_EQ(container->contentViewController(), next);
    EXPECT_EQ(next->parentViewController(), container);
    EXPECT_FALSE(content->parentViewController());
    EXPECT_EQ(container->contentContainerView()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{next->view(), content->view(), container->noticeView()}));
    EXPECT_EQ(next->view()->frame(), CGRectMake(0, 0, 768, 974));
    // Only the will- calls come at once; the rest wait for the fade.
    EXPECT_EQ(log->take(), (Strings{"will-disappear C", "will-appear D"}));
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0.15);
    const double alpha = content->view()->layer()->presentationLayer()->opacity();
    EXPECT_GT(alpha, 0.1);
    EXPECT_LT(alpha, 0.9);
    RenderedView halfway(*container->view());
    // The old content's red is 0.95 × 255 ≈ 242 and the new one's is 0.2 × 255 = 51, so any mix
    // lies between; the bounds 80 and 220 allow a wide stretch of the fade.
    const CGPixel mid = halfway.at(400, 600);
    EXPECT_GT(mid.r, 80);  // the old content half faded over the new blue
    EXPECT_LT(mid.r, 220);
    // 0.15 + 0.19 = 0.34 s, which is past the fade's end.
    advance(0.19);
    EXPECT_EQ(log->take(), (Strings{"enter D", "did-disappear C", "did-appear D", "leave C"}));
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_FALSE(content->view()->superview());
    EXPECT_DOUBLE_EQ(content->view()->alpha(), 1);
    EXPECT_EQ(container->contentContainerView()->subviews(),
              (std::vector<std::shared_ptr<UIView>>{next->view(), container->noticeView()}));

    // The same content again does nothing; no content leaves the area empty.
    container->setContentViewController(next);
    EXPECT_TRUE(log->take().empty());
    // Without a transition the old content leaves at once, with all three calls, and nothing
    // replaces it.
    container->setContentViewControllerWithTransitionStyle(nullptr, QDTransitionStyleNone);
    EXPECT_EQ(log->take(), (Strings{"will-disappear D", "did-disappear D", "leave D"}));
    EXPECT_FALSE(next->view()->superview());
}

// The container protocol's add replaces the content and its remove leaves the content in place;
// the toolbar-controller lookup goes up the parent chain.
TEST_F(ToolbarControllerTest, ItTakesWhatTheContainerProtocolAddsAndIsFoundFromInside) {
    showInWindow();
    auto added = screen("E");
    // With no transition, the whole swap from will-disappear to leave happens within this call.
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*container, added, QDTransitionStyleNone);
    EXPECT_EQ(container->contentViewController(), added);
    EXPECT_EQ(log->take(), (Strings{"will-disappear C", "will-appear E", "enter E", "did-disappear C",
                                    "did-appear E", "leave C"}));
    // Neither remove call takes away the shown content: the content stays as it was added, and
    // nothing is logged.
    UIViewControllerQDContainer::removeSubcontroller(*container, added);
    UIViewControllerQDContainer::removeSubcontrollerWithTransitionStyle(*container, added, QDTransitionStyleFade);
    EXPECT_EQ(container->contentViewController(), added);
    EXPECT_TRUE(log->take().empty());

    // The lookup starts above the receiver: the content and a stack's root find the
    // container, the container itself finds none.
    EXPECT_EQ(UIViewControllerQDToolbarController::qdToolbarController(*added), container);
    EXPECT_FALSE(UIViewControllerQDToolbarController::qdToolbarController(*container));
    auto root = screen("R");
    auto stack = QDNavigationController::initWithRootViewController(root);
    container->setContentViewControllerWithTransitionStyle(stack, QDTransitionStyleNone);
    EXPECT_EQ(UIViewControllerQDToolbarController::qdToolbarController(*root), container);
    EXPECT_EQ(UIViewControllerQDToolbarController::qdToolbarController(*stack), container);
    // What a screen in that stack adds goes onto the stack, not into the container.
    auto pushed = screen("P");
    UIViewControllerQDContainer::addSubcontrollerWithTransitionStyle(*root, pushed, QDTransitionStyleNone);
    EXPECT_EQ(stack->vozViewController(), pushed);
    EXPECT_EQ(container->contentViewController(), stack);

    log->take();
    // Before the view exists only the child links change; the view shows it when it loads.
    auto early = makeContainer();
    auto first = screen("F");
    early->setContentViewController(first);
    EXPECT_EQ(first->parentViewController(), early);
    EXPECT_FALSE(early->isViewLoaded());
    EXPECT_FALSE(first->isViewLoaded());
    early->view();
    EXPECT_EQ(first->view()->superview(), early->contentContainerView());
    // No appearance calls are made, since the early container was never in a window.
    EXPECT_TRUE(log->take().empty());
}

// Taps ask the delegate. Selecting from code does not ask, ignores out-of-range and current
// indices, and moves the toolbar's mark itself.
TEST_F(ToolbarControllerTest, TheDelegateDecidesWhatATapSelects) {
    showInWindow();
    container->toolbar()->layoutIfNeeded();
    selection->answer = false;
    // Entry 2 is items[1], so the log says item 1.
    ASSERT_TRUE(UITouchInjector::tap(itemButton(2)));
    EXPECT_EQ(log->take(), (Strings{"should-select 1 (selected none)"}));
    EXPECT_FALSE(container->selectedItem());

    selection->answer = true;
    ASSERT_TRUE(UITouchInjector::tap(itemButton(2)));
    EXPECT_EQ(log->take(), (Strings{"should-select 1 (selected none)", "did-select 1 (selected 1)"}));
    EXPECT_EQ(container->selectedItem(), items[1]);
    // After a tap the controller's selection changes, but the toolbar's mark stays at entry 0.
    EXPECT_EQ(container->toolbar()->selectedIndex(), 0);  // the delegate moves the mark

    // Selecting from code asks nobody.
    container->selectItemWithIndex(4);
    EXPECT_EQ(container->selectedItem(), container->items()[4]);
    EXPECT_EQ(container->toolbar()->selectedIndex(), 4);
    container->toolbar()->selectItemViewWithIndexAnimated(1, false);
    // -1 and 5 are out of range and 4 is already selected, so all three are ignored, and the mark
    // moved to 1 by hand stays there.
    for (int32_t index : {-1, 5, 4}) container->selectItemWithIndex(index);  // out of range, current
    EXPECT_EQ(container->selectedItem(), container->items()[4]);
    EXPECT_EQ(container->toolbar()->selectedIndex(), 1);
    container->selectItemWithIndexAnimated(2, false);
    EXPECT_EQ(container->selectedItem(), items[1]);
    EXPECT_EQ(container->toolbar()->selectedIndex(), 2);
    // None of the code selections reached the delegate.
    EXPECT_TRUE(log->take().empty());
}

// When it loads its view, the container moves the mark to the selected item if it has a content;
// otherwise it selects the first entry as a tap would.
TEST_F(ToolbarControllerTest, ANewViewSelectsTheSelectedItemOrAsksForTheFirst) {
    // With a content the toolbar only moves its mark to the selected item.
    auto withContent = makeContainer();
    withContent->setContentViewController(screen("X"));
    withContent->setSelectedItem(items[2]);
    withContent->view();
    // items[2] is entry 3.
    EXPECT_EQ(withContent->toolbar()->selectedIndex(), 3);
    EXPECT_TRUE(log->take().empty());

    // Without one, the first entry is selected as if tapped, so the delegate picks a content.
    auto empty = makeContainer();
    empty->view();
    // Entry 0 is the leading flexible space, which the log prints as none on both lines.
    EXPECT_EQ(log->take(), (Strings{"should-select none (selected none)", "did-select none (selected none)"}));
    EXPECT_EQ(empty->selectedItem(), empty->items()[0]);
}

// An animated present slides the modal down from above while the content container moves down with
// it; a tap on the mask over the content slides it back up.
TEST_F(ToolbarControllerTest, AnEmbeddedModalSlidesDownAndATapOnTheContentDismissesIt) {
    showInWindow();
    container->toolbar()->setBackgroundImage(UIImageQDDefaultImage::imageWithPlaceHolderBackGroundColorSize(
        nullptr, toolbarTestColour(0.2, 0.22, 0.25), CGSizeMake(8, 50)));
    auto modal = modalScreen("M");
    container->presentEmbedModalViewControllerWithHeightAnimated(modal, 188, true);
    EXPECT_EQ(container->embedModalViewController(), modal);
    EXPECT_EQ(modal->parentViewController(), container);
    EXPECT_EQ(log->take(), (Strings{"will-appear M"}));
    EXPECT_TRUE(container->embedAnimating());
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    EXPECT_EQ(modal->view()->superview(), container->rootContainerView());
    // The model frames are the final ones at once; the presentation layers show the motion.
    EXPECT_EQ(modal->view()->frame(), CGRectMake(0, 0, 768, 188));
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 188, 768, 974));
    auto mask = container->embedMaskButton();
    ASSERT_TRUE(mask);
    // The mask is the content container's top subview and covers all of it, so taps on the content
    // reach the mask.
    EXPECT_EQ(mask->tag(), 123);
    EXPECT_EQ(container->contentContainerView()->subviews().back(), mask);
    EXPECT_EQ(mask->frame(), container->contentContainerView()->bounds());
    advance(0.2);
    // At 0.2 s the modal is partway, between −188 and 0.
    const double modalY = modal->view()->layer()->presentationLayer()->frame().origin.y;
    const double contentY = container->contentContainerView()->layer()->presentationLayer()->frame().origin.y;
    EXPECT_GT(modalY, -188);
    EXPECT_LT(modalY, 0);
    EXPECT_NEAR(contentY - modalY, 188, 0.01);  // they move together

    // Requests during the slide are dropped; a dismissal still calls its completion.
    container->presentEmbedModalViewControllerWithHeightAnimated(screen("N"), 100, false);
    bool completed = false;
    // The completion runs at once, even though the dismissal itself is dropped.
    container->dismissEmbedModalViewControllerAnimatedCompletion(true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_EQ(container->embedModalViewController(), modal);
    // 0.2 + 0.21 = 0.41 s, which is past the slide's end.
    advance(0.21);
    EXPECT_EQ(log->take(), (Strings{"enter M", "did-appear M"}));
    EXPECT_FALSE(container->embedAnimating());
    EXPECT_FALSE(InteractionEvents::isIgnoring());

    RenderedView shown(*container->view());
    shown.save("ToolbarControllerTest_embedded_modal");
    // The expected colours are the set colours × 255: the modal 0.85, 0.92, 1 → 217, 235, 255; the
    // content 0.95, 0.94, 0.9 → 242, 240, 230; the strip image 0.2, 0.22, 0.25 → 51, 56, 64. The
    // modal starts at window y 50, the content at 50 + 188 = 238.
    EXPECT_TRUE(pixelNear(shown.at(400, 60), {217, 235, 255, 255}, 4));    // the modal under the strip
    EXPECT_TRUE(pixelNear(shown.at(400, 260), {242, 240, 230, 255}, 4));   // the content below it
    EXPECT_TRUE(pixelNear(shown.at(5, 48), {51, 56, 64, 255}, 4));         // the strip is not covered

    // A second present is ignored.
    container->presentEmbedModalViewControllerWithHeightAnimated(screen("N"), 100, false);
    EXPECT_EQ(container->embedModalViewController(), modal);
    EXPECT_TRUE(log->take().empty());

    // A tap on the (shifted) content dismisses it.
    UITouchInjector::tapAt(window, CGPointMake(400, 600));
    EXPECT_EQ(log->take(), (Strings{"will-disappear M"}));
    // The mask and the parent link go at once; the view leaves only after the slide.
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(modal->parentViewController());
    EXPECT_TRUE(InteractionEvents::isIgnoring());
    advance(0.41);
    EXPECT_EQ(log->take(), (Strings{"did-disappear M", "leave M"}));
    EXPECT_FALSE(container->embedModalViewController());
    EXPECT_FALSE(modal->view()->superview());
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 0, 768, 974));

    // Dismissing with nothing shown only calls the completion.
    completed = false;
    container->dismissEmbedModalViewControllerAnimatedCompletion(true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    // A null completion is accepted.
    container->dismissEmbedModalViewControllerAnimatedCompletion(false, nullptr);
    EXPECT_TRUE(log->take().empty());
}

// A flash-type modal dims to half opacity and back when the content is tapped, without leaving.
// Dismissed without animation, it leaves within the call, with the completion last.
TEST_F(ToolbarControllerTest, AModalOfTheFlashTypeFlashesOnATapAndLeavesWithoutAnimation) {
    showInWindow();
    auto modal = modalScreen("M");
    container->presentEmbedModalViewControllerTypeWithHeightAnimated(modal, QDEmbedModalTypeFlashOnTap, 188, false);
    EXPECT_EQ(log->take(), (Strings{"will-appear M (still)", "enter M", "did-appear M (still)"}));
    // A present without animation ignores no interaction.
    EXPECT_FALSE(InteractionEvents::isIgnoring());
    EXPECT_EQ(modal->view()->frame(), CGRectMake(0, 0, 768, 188));
    EXPECT_EQ(container->contentContainerView()->frame().origin.y, 188);

    UITouchInjector::tapAt(window, CGPointMake(400, 600));
    EXPECT_FALSE(InteractionEvents::isIgnoring());  // the flash holds off nothing
    advance(0.15);
    const double dimming = modal->view()->layer()->presentationLayer()->opacity();
    // The flash dips to about 0.5 near 0.31 s and is back at 1 after about 0.62 s; the checks
    // sample both halves.
    EXPECT_LT(dimming, 0.95);
    EXPECT_GT(dimming, 0.55);
    advance(0.16);
    EXPECT_NEAR(modal->view()->layer()->presentationLayer()->opacity(), 0.5, 0.05);
    advance(0.15);
    const double back = modal->view()->layer()->presentationLayer()->opacity();
    EXPECT_GT(back, 0.55);
    EXPECT_LT(back, 0.95);
    advance(0.16);
    EXPECT_DOUBLE_EQ(modal->view()->alpha(), 1);
    EXPECT_EQ(container->embedModalViewController(), modal);
    // The flash sends no appearance calls and keeps the modal.
    EXPECT_TRUE(log->take().empty());

    bool completed = false;
    container->dismissEmbedModalViewControllerAnimatedCompletion(false, [&] {
        completed = true;
        log->add("completion");
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(log->take(), (Strings{"will-disappear M (still)", "did-disappear M (still)", "leave M", "completion"}));
    EXPECT_FALSE(modal->view()->superview());
    // The view is left at its place above the root container, 188 up.
    EXPECT_EQ(modal->view()->frame(), CGRectMake(0, -188, 768, 188));
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 0, 768, 974));
    EXPECT_FALSE(container->embedMaskButton());
}

// Autorotation needs both the content and the modal to accept the orientation. Before the view
// loads, only a refusing modal says no; after it loads, having no content also says no.
TEST_F(ToolbarControllerTest, ItTurnsOnlyWhenTheContentAndTheModalAgree) {
    const auto landscape = UIInterfaceOrientationLandscapeLeft;
    // Not loaded yet: YES unless a modal refuses.
    auto early = makeContainer();
    EXPECT_TRUE(early->shouldAutorotateToInterfaceOrientation(landscape));
    auto refusing = screen("M");
    refusing->refusesLandscape = true;
    early->presentEmbedModalViewControllerWithHeightAnimated(refusing, 188, false);
    // Presented before loading, the modal is still asked, and it refuses.
    EXPECT_FALSE(early->shouldAutorotateToInterfaceOrientation(landscape));

    showInWindow();
    EXPECT_TRUE(container->shouldAutorotateToInterfaceOrientation(landscape));
    container->presentEmbedModalViewControllerWithHeightAnimated(refusing, 188, false);
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(landscape));
    EXPECT_TRUE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
    // With the modal gone, the content's own refusal decides.
    container->dismissEmbedModalViewControllerAnimated(false);
    content->refusesLandscape = true;
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(landscape));
    // Loaded without a content: NO.
    container->setContentViewControllerWithTransitionStyle(nullptr, QDTransitionStyleNone);
    // Loaded and without a content, even portrait is refused.
    EXPECT_FALSE(container->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientationPortrait));
}

// Unloading drops the container's views and its children's. Reloading rebuilds the strip, the
// content, the modal at its height, and the mask.
TEST_F(ToolbarControllerTest, AReloadedViewShowsTheModalAgainAtItsHeight) {
    showInWindow();
    auto modal = modalScreen("M");
    container->presentEmbedModalViewControllerWithHeightAnimated(modal, 188, true);
    advance(0.41);
    // The present is animated, and 0.41 s lets the slide end before unloading.
    unloadContainer();
    EXPECT_FALSE(container->toolbar());
    EXPECT_FALSE(container->contentContainerView());
    EXPECT_FALSE(content->isViewLoaded());
    EXPECT_FALSE(modal->isViewLoaded());

    window->setRootViewController(container);
    EXPECT_EQ(container->toolbar()->items(), container->items());
    EXPECT_EQ(content->view()->superview(), container->contentContainerView());
    EXPECT_EQ(modal->view()->superview(), container->rootContainerView());
    EXPECT_EQ(modal->view()->frame(), CGRectMake(0, 0, 768, 188));
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 188, 768, 974));
    ASSERT_TRUE(container->embedMaskButton());
    EXPECT_EQ(container->embedMaskButton()->superview(), container->contentContainerView());
    // The rebuilt mask has tag 123 again, so the lookup by tag finds it.
    EXPECT_EQ(container->contentContainerView()->viewWithTag(123), container->embedMaskButton());

    // The mask still dismisses it; a later reload shows no modal and no mask.
    UITouchInjector::tapAt(window, CGPointMake(400, 600));
    advance(0.41);
    EXPECT_FALSE(container->embedModalViewController());
    unloadContainer();
    window->setRootViewController(container);
    // Dismissed before the reload, the modal leaves no mask behind.
    EXPECT_FALSE(container->embedMaskButton());
    EXPECT_FALSE(container->contentContainerView()->viewWithTag(123));
    EXPECT_EQ(container->contentContainerView()->frame(), CGRectMake(0, 0, 768, 974));

    // A modal presented before the view exists is placed when it loads.
    auto early = makeContainer();
    auto waiting = modalScreen("W");
    early->presentEmbedModalViewControllerTypeWithHeightAnimated(waiting, QDEmbedModalTypeFlashOnTap, 120, true);
    // The animation flag is ignored before the view exists, so nothing is animating.
    EXPECT_FALSE(early->embedAnimating());
    early->view();
    // Placed at load across the root container's width and 120 high, with the content pushed down
    // by the same 120.
    EXPECT_EQ(waiting->view()->frame(), CGRectMake(0, 0, early->rootContainerView()->bounds().size.width, 120));
    EXPECT_EQ(early->contentContainerView()->frame().origin.y, 120);
    EXPECT_TRUE(early->embedMaskButton());
}

// The notice strip exists only once the view does. It sits at the top of the content container,
// grows with its text, and posts a notification each time it closes.
TEST_F(ToolbarControllerTest, TheNoticeStripLiesOverTheContentAndClosesWithANotification) {
    auto early = makeContainer();
    early->showNotice("不显示");
    // Shown before the view exists, the notice makes no view.
    EXPECT_FALSE(early->noticeView());

    std::vector<Value> closes;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
        NOTIFICATION_TOOLBAR_DID_CLOSE_NOTICE, Value(), [&closes](const std::shared_ptr<NSNotification>& note) {
            closes.push_back(note->object());
        });
    showInWindow();
    // Even empty text shows a strip, 30 high.
    container->showNotice("");
    auto notice = container->noticeView();
    ASSERT_TRUE(notice);
    container->view()->layoutIfNeeded();
    EXPECT_EQ(notice->frame(), CGRectMake(0, 0, 768, 30));
    EXPECT_EQ(notice->superview(), container->contentContainerView());
    EXPECT_EQ(notice->closeButton()->frame(), CGRectMake(738, 0, 30, 30));
    // The label is 768 − 10 − 30 = 728 wide and starts 6 below the top, between the left margin
    // and the close button; its height is 18 = 30 − 12.
    EXPECT_EQ(notice->noticeLabel()->frame(), CGRectMake(10, 6, 728, 18));

    // Three lines: the strip grows to the text's height + 12.
    std::string threeLines;
    for (int i = 0; i < 120; ++i) threeLines += "公";  // 52 to a line
    // 120 characters at 52 a line fill 52 + 52 + 16, which is three lines.
    container->showNotice(threeLines);
    EXPECT_EQ(container->noticeView(), notice);  // made once, shown again
    EXPECT_EQ(notice->notice(), threeLines);
    container->view()->layoutIfNeeded();
    const double text = std::ceil(3 * notice->noticeLabel()->font()->lineHeight());  // measured sizes round up
    // 6 above and 6 below the text: ceil(3 × line height) + 12.
    EXPECT_EQ(notice->frame().size.height, text + 12);
    EXPECT_EQ(notice->noticeLabel()->frame().size.height, text);
    RenderedView shot(*container->view());
    shot.save("ToolbarControllerTest_notice");
    // Black at 0.6 over the content, white text on it.
    EXPECT_TRUE(pixelNear(shot.at(760, 95), {97, 96, 92, 255}, 4));
    // Window y 56 is the label's top, 50 + 6; more than 200 pixels there differ from the strip
    // colour, which is the white text.
    EXPECT_GT(shot.countDiffering(CGRectMake(10, 56, 700, 16), {97, 96, 92, 255}, 60), 200);

    ASSERT_TRUE(UITouchInjector::tap(notice->closeButton()));
    EXPECT_FALSE(notice->superview());
    EXPECT_FALSE(container->noticeView());
    ASSERT_EQ(closes.size(), 1u);
    // Closing by the button posts with a nil object.
    EXPECT_TRUE(closes[0].isNil());
    container->closeNotice();
    // closeNotice posts again even with no notice showing.
    EXPECT_EQ(closes.size(), 2u);
    // Removed before closes, which the block captures by reference, goes out of scope.
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}
