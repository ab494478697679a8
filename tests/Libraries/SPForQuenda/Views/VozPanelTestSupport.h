// VozPanelTest: PaymentScreenTest with the pictures of the voz panels in the
// kit's bundle, each in a colour of its own, so a rendering and backgroundOf tell
// which one a field shows. PanelCallRecorder is a target whose registered
// selectors note what the panels hand over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/SPForQuenda/Service/PaymentKitTestSupport.h"
#include "Libraries/SPForQuenda/Widgets/SPErrorImageView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIKeyboard.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

// Notes each call as "<selector> <argument> ..." (nil for a missing argument).
class PanelCallRecorder : public NSObject {
    QD_CLASS(PanelCallRecorder, NSObject)
public:
    static constexpr const char* kOne = "codeDone:";
    static constexpr const char* kTwo = "pairDone:with:";
    static constexpr const char* kNone = "cancelled";

    void codeDone(const Value& text) { calls.push_back(std::string(kOne) + " " + shown(text)); }
    void pairDoneWith(const Value& first, const Value& second) {
        calls.push_back(std::string(kTwo) + " " + shown(first) + " " + shown(second));
    }
    void cancelled() { calls.push_back(kNone); }

    std::vector<std::string> calls;

private:
    static std::string shown(const Value& value) { return value.isNil() ? "nil" : value.asString().value_or("?"); }
};

class VozPanelTest : public PaymentScreenTest {
protected:
    static constexpr CGPixel kBandColour{53, 54, 56, 255};
    static constexpr CGPixel kFieldColour{70, 90, 140, 255};
    static constexpr CGPixel kFieldErrorColour{190, 40, 40, 255};
    static constexpr CGPixel kBackColour{240, 200, 30, 255};
    static constexpr CGPixel kButtonColour{30, 150, 90, 255};
    static constexpr CGPixel kTickColour{20, 230, 20, 255};
    static constexpr CGPixel kTipIconColour{120, 200, 240, 255};
    static constexpr CGPixel kRowColour{235, 235, 235, 255};
    static constexpr CGPixel kBubbleColour{150, 20, 20, 255};
    static constexpr CGPixel kIconColour{250, 120, 0, 255};

    void SetUp() override {
        PaymentScreenTest::SetUp();
        addPicture("verifybg.png", 21, 43, kFieldColour);
        addPicture("verifyerrred.png", 21, 43, kFieldErrorColour);
        addPicture("verifyup.png", 40, 40, kBackColour);
        addPicture("buttonbackground.png", 21, 21, kButtonColour);
        addPicture("righttip.png", 16, 16, kTickColour);
        addPicture("Veritfytip.png", 16, 16, kTipIconColour);
        addPicture("nopasswordbg.png", 21, 45, kRowColour);
        addPicture("error_popup.png", 21, 26, kBubbleColour);
        addPicture("error_popdown.png", 21, 26, kBubbleColour);
        addPicture("error_icon.png", 16, 16, kIconColour);
        recorder = std::make_shared<PanelCallRecorder>();
    }

    // The view of that tag (first found, depth first) as a T; nothing otherwise.
    template <class T = UIView>
    static std::shared_ptr<T> tagged(const std::shared_ptr<UIView>& root, int64_t tag) {
        return std::dynamic_pointer_cast<T>(root->viewWithTag(tag));
    }
    // Every view of class T below root, depth first.
    template <class T>
    static std::vector<std::shared_ptr<T>> allOf(const std::shared_ptr<UIView>& root) {
        std::vector<std::shared_ptr<T>> found;
        std::function<void(const std::shared_ptr<UIView>&)> walk = [&](const std::shared_ptr<UIView>& view) {
            for (const auto& child : view->subviews()) {
                if (auto t = std::dynamic_pointer_cast<T>(child)) found.push_back(t);
                walk(child);
            }
        };
        walk(root);
        return found;
    }
    // The button of that title below root.
    static std::shared_ptr<UIButton> buttonTitled(const std::shared_ptr<UIView>& root, const std::string& title) {
        for (const auto& button : allOf<UIButton>(root))
            if (button->titleForState(UIControlStateNormal) == title) return button;
        return nullptr;
    }
    // The messages of the error tips below root.
    static std::vector<std::string> tips(const std::shared_ptr<UIView>& root) {
        std::vector<std::string> out;
        for (const auto& tip : allOf<SPErrorImageView>(root)) out.push_back(tip->message());
        return out;
    }
    // Which panel picture a field shows: "verifybg", "verifyerrred" or "".
    static std::string backgroundOf(const std::shared_ptr<UITextField>& field) {
        if (!field || !field->background()) return "";
        CGPixel p = field->background()->CGImage()->pixelAt(5, 5);
        if (pixelNear(p, kFieldColour)) return "verifybg";
        if (pixelNear(p, kFieldErrorColour)) return "verifyerrred";
        return "?";
    }
    // Taps the field and types the text on the keyboard.
    static void typeInto(const std::shared_ptr<UITextField>& field, const std::string& text) {
        if (!field->isFirstResponder()) UITouchInjector::tap(field);
        UIKeyboard::sharedKeyboard()->typeText(text);
    }
    static bool tap(const std::shared_ptr<UIView>& view) { return view && UITouchInjector::tap(view); }
    // Moves virtual time and runs what fell due.
    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    // The title of the last tip dialog the host was given; "" for none.
    std::string lastDialogTitle() const {
        auto dialog = host->last<SPTipdialogViewController>();
        return dialog ? dialog->dialoginfo()->title() : "";
    }

    std::shared_ptr<PanelCallRecorder> recorder;
};
