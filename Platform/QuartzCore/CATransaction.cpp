/*
 * Keeps a stack of transaction frames whose bottom entry is the implicit transaction, and every
 * setting reads or writes the innermost frame. begin pushes a frame with a new completion group.
 * commit pops that frame, turns its completion block into the group's completion and seals the
 * group. Animations join the group through currentGroup, so the block runs when the last pending
 * one ends, or on the next main-loop turn when none joined.
 */
#include "Platform/QuartzCore/CATransaction.h"

#include <vector>

#include "Platform/QuartzCore/CAClock.h"
#include "Platform/QuartzCore/CALayer.h"

namespace {

struct Frame {
    double duration = 0.25;
    std::shared_ptr<CAMediaTimingFunction> timing;
    std::function<void()> completion;
    bool disableActions = false;
    std::shared_ptr<CACompletionGroup> group;  // explicit transactions only
};

std::vector<Frame>& frames() {
    // The stack starts with one default frame that commit never pops, so back() is always valid.
    // That frame's group stays null, so animations added outside begin/commit join no group.
    static std::vector<Frame> stack(1);  // the implicit transaction
    return stack;
}

}  // namespace

void CACompletionGroup::animationEnded(bool finished) {
    if (!finished) allFinished = false;
    // Guarded so that an extra end report cannot push pending below zero.
    if (pending > 0) --pending;
    // Before seal, reaching zero does not fire, because more animations may still be added.
    if (sealed && pending == 0) fire();
}

void CACompletionGroup::seal() {
    sealed = true;
    // Nothing to wait for: the completion still comes asynchronously, as it would
    // after a real animation.
    if (pending == 0) CAPostToMainLoop([self = shared_from_this()] {
        // Checked again because pending may have risen before this posted call runs.
        if (self->pending == 0) self->fire();
    });
}

void CACompletionGroup::fire() {
    // fired makes the completion run at most once, whether the posted call or animationEnded gets
    // here first.
    if (fired) return;
    fired = true;
    if (completion) {
        // Moved out before the call, so the block is released and cannot run a second time if the
        // call re-enters.
        auto done = std::move(completion);
        done(allFinished);
    }
}

void CATransaction::begin() {
    Frame f;
    f.group = std::make_shared<CACompletionGroup>();
    frames().push_back(std::move(f));
}

void CATransaction::commit() {
    auto& st = frames();
    // A size of 1 means only the implicit frame is left.
    if (st.size() <= 1) return;  // an unbalanced commit is ignored
    Frame f = std::move(st.back());
    st.pop_back();
    if (f.completion) {
        auto block = std::move(f.completion);
        // The transaction's block takes no argument, so the finished flag is dropped. Sealing
        // afterwards lets the group fire once its count reaches zero.
        f.group->completion = [block](bool) { block(); };
    }
    f.group->seal();
}

void CATransaction::flush() { CALayer::layoutPendingLayers(); }

double CATransaction::animationDuration() { return frames().back().duration; }
void CATransaction::setAnimationDuration(double d) { frames().back().duration = d; }
std::shared_ptr<CAMediaTimingFunction> CATransaction::animationTimingFunction() { return frames().back().timing; }
void CATransaction::setAnimationTimingFunction(std::shared_ptr<CAMediaTimingFunction> f) {
    frames().back().timing = std::move(f);
}
std::function<void()> CATransaction::completionBlock() { return frames().back().completion; }
void CATransaction::setCompletionBlock(std::function<void()> block) { frames().back().completion = std::move(block); }
bool CATransaction::disableActions() { return frames().back().disableActions; }
void CATransaction::setDisableActions(bool flag) { frames().back().disableActions = flag; }

std::shared_ptr<CACompletionGroup> CATransaction::currentGroup() { return frames().back().group; }
