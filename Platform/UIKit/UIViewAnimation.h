// How view animations run. Between begin and commit (or inside an animation
// block) every animatable change of a view (frame, bounds, center, alpha,
// transform, background colour) takes effect at once in the model and adds a
// basic animation from the old to the new value to the view's layer, keyed by its
// layer key path, with the block's duration, delay and curve. The block's
// completion and did-stop selector run once every one of its animations has ended
// on the main run loop's clock (virtual in tests); finished is false when one was
// replaced or removed first. Tests read part-way values with the layer's
// presentationLayer().
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIView.h"

struct CACompletionGroup;

class UIViewAnimation {
public:
    struct Settings {
        std::string animationID;
        Value context;
        double duration = 0.2;
        double delay = 0;
        UIViewAnimationCurve curve = UIViewAnimationCurveEaseInOut;
        bool beginsFromCurrentState = false;
        std::weak_ptr<NSObject> delegate;
        std::string willStartSelector, didStopSelector;
        std::function<void(bool)> completion;
        // Changes run at once without animations (transitions animate the whole view).
        bool recordChanges = true;
    };

    static void begin(Settings settings);
    static Settings* current();
    static void commit();
    static void setEnabled(bool enabled);
    static bool isEnabled();
    // An animation is open, enabled and records changes.
    static bool isRecording();
    static void record(CALayer& layer, const std::string& keyPath, const CAValue& from, const CAValue& to);
    static std::shared_ptr<CAMediaTimingFunction> timingFunctionForCurve(UIViewAnimationCurve curve);
};
