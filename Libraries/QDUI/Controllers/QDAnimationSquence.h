// Plays block animations one after another while the whole application ignores
// touches: step n+1 starts only from inside step n's platform completion, after that
// step's own completion has run. Once the last step has ended, touches come back and
// the sequence completion runs once, always with YES (even when a step reported NO).
// The ignore requests of overlapping sequences pair up, so touches return only when
// every running sequence has ended. All container transitions of the app run here.
//
//   QDAnimationSquence::animateWithAnimationsCompletion({slideIn, settle}, [](bool) { ... });
//
// The caller keeps nothing: a sequence keeps itself alive until it ends; it cannot be
// restarted or cancelled. An empty list ends inside the call (touches blocked and
// restored, completion run before it returns). Missing blocks act as empty ones.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Libraries/QDUI/Controllers/QDAnimation.h"

class QDAnimationSquence : public NSObject {
    QD_CLASS(QDAnimationSquence, NSObject)
public:
    using Completion = std::function<void(bool finished)>;

    // Makes a sequence over the steps and starts it at once.
    static void animateWithAnimationsCompletion(std::vector<std::shared_ptr<QDAnimation>> animations,
                                                Completion completion);
    // initWithAnimations:completion: (not started; animateWithAnimationsCompletion starts it).
    QDAnimationSquence(std::vector<std::shared_ptr<QDAnimation>> animations, Completion completion);

    // Index of the next step to play.
    int32_t animationStep() const { return animationStep_; }

private:
    void run();
    void runNextStep();

    std::vector<std::shared_ptr<QDAnimation>> animations_;
    int32_t animationStep_ = 0;
    Completion completion_;
};
