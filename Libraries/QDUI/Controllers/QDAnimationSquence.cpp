/*
 * Plays the steps one after another. run blocks input and makes the sequence hold itself, then
 * runNextStep starts each step from inside the previous step's platform completion. When the index
 * passes the end, input is restored, the self-hold is dropped and the sequence completion runs
 * with true. animationStep_ only grows, so each step plays once.
 */
#include "Libraries/QDUI/Controllers/QDAnimationSquence.h"

#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"

QD_IMPLEMENT_CLASS(QDAnimationSquence)

void QDAnimationSquence::animateWithAnimationsCompletion(std::vector<std::shared_ptr<QDAnimation>> animations,
                                                         Completion completion) {
    // The temporary sequence survives the end of this statement only through the self-hold taken
    // in run.
    std::make_shared<QDAnimationSquence>(std::move(animations), std::move(completion))->run();
}

QDAnimationSquence::QDAnimationSquence(std::vector<std::shared_ptr<QDAnimation>> animations, Completion completion)
    : animations_(std::move(animations)), completion_(std::move(completion)) {}

void QDAnimationSquence::run() {
    UIApplication::sharedApplication()->beginIgnoringInteractionEvents();
    retainSelf();
    runNextStep();
}

void QDAnimationSquence::runNextStep() {
    if (size_t(animationStep_) >= animations_.size()) {
        UIApplication::sharedApplication()->endIgnoringInteractionEvents();
        // keep holds the sequence until this call returns, so completion_ stays valid after the
        // self-hold is released.
        auto keep = releaseSelf();
        if (completion_) completion_(true);
        return;
    }
    // A null step plays as an empty animation with zero duration, delay and options.
    std::shared_ptr<QDAnimation> step = animations_[size_t(animationStep_)];
    ++animationStep_;
    // The sequence holds itself (retainSelf) until its last step has ended.
    UIView::animateWithDurationDelayOptionsAnimationsCompletion(
        step ? step->duration() : 0, step ? step->delay() : 0, step ? step->options() : 0,
        [step] {
            if (step && step->animations()) step->animations()();
        },
        [this, step](bool finished) {
            if (step && step->completion()) step->completion()(finished);
            // The next step starts only after this step's own completion has run, whatever its
            // finished flag says.
            runNextStep();
        });
}
