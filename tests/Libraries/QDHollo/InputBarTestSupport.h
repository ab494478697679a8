// A chat screen stand-in for the input bar's tests: a host view filling the window
// with the bar's toolbar at its bottom, the bar registered for the keyboard's
// will-show and will-hide notifications and as the record manager's delegate, the
// bar's pictures in the bundle (each one colour of its own, so a picture can be told
// by a pixel), 48 emoticons, and a delegate that notes what the bar tells.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HolloTestSupport.h"
#include "Libraries/QDHollo/MessageInput/QDMessageInputView.h"

class UIImage;

class InputBarRecorder : public NSObject, public QDMessageInputViewDelegate {
public:
    struct FrameReport {
        CGRect to;      // the frame announced
        CGRect before;  // the bar's frame while it was announced
    };
    void messageInputViewWillChangeToFrame(QDMessageInputView* view, const CGRect& frame) override {
        frames.push_back({frame, view->frame()});
    }
    void messageInputViewTextToSend(QDMessageInputView*, const std::string& text) override { texts.push_back(text); }
    void messageInputViewRecorderToSend(QDMessageInputView*, const std::shared_ptr<QDAudioRecorder>& r) override {
        recorders.push_back(r);
    }

    std::vector<FrameReport> frames;
    std::vector<std::string> texts;
    std::vector<std::shared_ptr<QDAudioRecorder>> recorders;
};

class InputBarTest : public HolloTest {
protected:
    static constexpr double kHostHeight = 1024;
    static constexpr double kToolbar = QDMessageInputView::kToolbarHeight;
    static constexpr double kPicker = QDMessageInputView::kKeyboardAreaHeight;

    void SetUp() override;
    void TearDown() override;

    // A new bar of the width in the host, its toolbar at the bottom.
    void makeBar(double width = 768);
    double bottomVoz() const { return kHostHeight - kToolbar; }
    double keyboardTop() const;
    // The name of a picture written by the fixture; "" for anything else.
    std::string pictureName(const std::shared_ptr<UIImage>& image) const;
    std::string normalImage(const std::shared_ptr<UIButton>& button) const;
    std::string highlightedImage(const std::shared_ptr<UIButton>& button) const;

    bool tap(const std::shared_ptr<UIView>& view);
    // The bar's frame as seen now (animations included).
    CGRect shownFrame() const;
    bool keyboardUp() const;

    std::shared_ptr<UIView> host;
    std::shared_ptr<QDMessageInputView> bar;
    std::shared_ptr<InputBarRecorder> told = std::make_shared<InputBarRecorder>();
    std::map<uint32_t, std::string> picturesByColour;
};
