/*
 * Plays the paper fold between a container's panel and main view: it snapshots both views, lays an
 * LUFoldableView over the container's view, unfolds or folds it, then removes it. A process-wide
 * flag lets only one fold run at a time, and isRunning reports it. When the fold cannot start, the
 * completion gets false at once and nothing is added; otherwise it gets true when the fold ends.
 */
#include "Libraries/QDUI/Controllers/QDExtraViewUnfoldAnimation.h"

#include "Libraries/QDUI/Controllers/QDExtraViewContainerController.h"
#include "Libraries/QDUI/Views/LUFoldableView.h"
#include "Libraries/QDUI/Views/UIView+QDAdditions.h"
#include "Platform/UIKit/UIColor.h"

QD_IMPLEMENT_CLASS(QDExtraViewUnfoldAnimation)

namespace {

// Process-wide: one fold at a time (main thread only).
bool extraViewUnfoldRunning = false;

}  // namespace

std::shared_ptr<UIColor> QDExtraViewUnfoldAnimation::backgroundColor() {
    return UIColor::colorWithRedGreenBlueAlpha(38 / 255.0, 39 / 255.0, 40 / 255.0, 1);
}

bool QDExtraViewUnfoldAnimation::isRunning() { return extraViewUnfoldRunning; }

void QDExtraViewUnfoldAnimation::animateForExtraViewContainerControllerWithUnfoldAnimationTypeCompletion(
    const std::shared_ptr<QDExtraViewContainerController>& container, int32_t type,
    std::function<void(bool finished)> completion) {
    auto cannotRun = [&completion] {
        if (completion) completion(false);
    };
    // Each refusal returns before the flag is set, so a failed start never blocks later folds.
    if (extraViewUnfoldRunning || !container) return cannotRun();
    const auto& panel = container->extraViewController();
    const auto& main = container->mainViewController();
    // viewIfLoaded leaves unloaded views unloaded, and such a view makes the fold refuse.
    std::shared_ptr<UIView> panelView = panel ? panel->viewIfLoaded() : nullptr;
    std::shared_ptr<UIView> mainView = main ? main->viewIfLoaded() : nullptr;
    if (!panelView || !mainView) return cannotRun();
    auto foldView = LUFoldableView::initWithImageTailImageNumberOfFoldsVertical(
        UIViewQDAdditions::capturedImage(*panelView), UIViewQDAdditions::capturedImage(*mainView), 1, false);
    if (!foldView) return cannotRun();

    extraViewUnfoldRunning = true;
    CGRect frame = foldView->frame();
    frame.origin = CGPointZero;
    foldView->setFrame(frame);
    container->view()->addSubview(foldView);
    auto background = std::make_shared<UIView>();
    background->setBackgroundColor(backgroundColor());
    background->setAlpha(1);
    foldView->setBackgroundView(background);

    // The flag is cleared before the completion runs, so the completion may start another fold;
    // the finished value passed in is ignored.
    auto done = [foldView, completion = std::move(completion)](bool) {
        extraViewUnfoldRunning = false;
        foldView->removeFromSuperview();
        if (completion) completion(true);
    };
    // Any type other than kUnfold folds.
    if (type == kUnfold)
        foldView->unfoldWithDurationCompletion(kDuration, std::move(done));
    else
        foldView->foldWithDurationCompletion(kDuration, std::move(done));
}
