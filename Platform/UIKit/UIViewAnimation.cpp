/*
 * Keeps a stack of open view animation blocks, each pairing its Settings with the CATransaction
 * completion group that begin opened. While the top block records changes, record turns each model
 * change into a CABasicAnimation on the layer. commit pops that block, schedules the will-start
 * selector for its start time, and attaches the did-stop selector and completion to the group
 * before committing the transaction. Blocks nest, so begin and commit must be paired innermost
 * first.
 */
#include "Platform/UIKit/UIViewAnimation.h"

#include <cstdio>

#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/QuartzCore/CATransaction.h"

namespace {

struct Open {
    UIViewAnimation::Settings settings;
    std::shared_ptr<CACompletionGroup> group;
};

std::vector<Open>& stack() {
    static std::vector<Open> s;
    return s;
}

bool enabled = true;

// The selector runs only while the delegate is still alive. An empty selector or a released
// delegate is skipped silently, and a selector the object does not answer is reported on stderr.
void performByName(const std::weak_ptr<NSObject>& target, const std::string& selector, std::vector<Value> args) {
    if (selector.empty()) return;
    auto t = target.lock();
    if (!t) return;
    bool ok = false;
    t->performSelector(selector, args, &ok);
    if (!ok) std::fprintf(stderr, "UIView animation: %s does not answer %s\n", t->className().c_str(), selector.c_str());
}

}  // namespace

// Any curve outside the three named cases, EaseInOut included, maps to ease-in-ease-out.
std::shared_ptr<CAMediaTimingFunction> UIViewAnimation::timingFunctionForCurve(UIViewAnimationCurve curve) {
    switch (curve) {
        case UIViewAnimationCurveEaseIn: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
        case UIViewAnimationCurveEaseOut: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
        case UIViewAnimationCurveLinear: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
        default: return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    }
}

void UIViewAnimation::begin(Settings settings) {
    CATransaction::begin();
    stack().push_back({std::move(settings), CATransaction::currentGroup()});
}

UIViewAnimation::Settings* UIViewAnimation::current() { return stack().empty() ? nullptr : &stack().back().settings; }

void UIViewAnimation::commit() {
    if (stack().empty()) return;
    // The entry is moved out before the transaction commits, so any record call made after this
    // point sees the enclosing block, or none.
    Open open = std::move(stack().back());
    stack().pop_back();
    Settings s = open.settings;
    // A negative delay counts as zero, so will-start never fires earlier than now.
    double start = CACurrentMediaTime() + std::max(0.0, s.delay);
    if (!s.willStartSelector.empty()) {
        auto delegate = s.delegate;
        auto id = s.animationID;
        auto ctx = s.context;
        auto sel = s.willStartSelector;
        CAScheduleAtTime(start, [delegate, id, ctx, sel] { performByName(delegate, sel, {Value(id), ctx}); });
    }
    auto delegate = s.delegate;
    auto completion = s.completion;
    auto id = s.animationID;
    auto ctx = s.context;
    auto didStop = s.didStopSelector;
    // The values are captured by copy because the Open entry is gone once commit returns. The
    // did-stop selector runs before the completion block, and both get the group's finished flag.
    open.group->completion = [delegate, completion, id, ctx, didStop](bool finished) {
        performByName(delegate, didStop, {Value(id), Value(finished), ctx});
        if (completion) completion(finished);
    };
    CATransaction::commit();
}

void UIViewAnimation::setEnabled(bool e) { enabled = e; }
bool UIViewAnimation::isEnabled() { return enabled; }

bool UIViewAnimation::isRecording() { return enabled && !stack().empty() && stack().back().settings.recordChanges; }

void UIViewAnimation::record(CALayer& layer, const std::string& keyPath, const CAValue& from, const CAValue& to) {
    // Equal values add no animation, so a change to the current value leaves any running animation
    // of that key path in place.
    if (!isRecording() || from == to) return;
    const Settings& s = stack().back().settings;
    // With a zero or negative duration the change stays immediate, with no animation.
    if (s.duration <= 0) return;
    auto anim = CABasicAnimation::animationWithKeyPath(keyPath);
    CAValue start = from;
    // Without "begins from current state" a running animation of the key path is
    // replaced and the new one starts from the old model value.
    if (s.beginsFromCurrentState && layer.animationForKey(keyPath)) start = layer.presentationValue(keyPath);
    anim->setFromValue(start);
    anim->setToValue(to);
    anim->setDuration(s.duration);
    anim->setTimingFunction(timingFunctionForCurve(s.curve));
    // A delayed animation begins later. Backwards fill shows the from value until then, instead of
    // showing the new model value early.
    if (s.delay > 0) {
        anim->setBeginTime(CACurrentMediaTime() + s.delay);
        anim->setFillMode(kCAFillModeBackwards);
    }
    layer.addAnimation(anim, keyPath);
}
