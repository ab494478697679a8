// The press-to-talk button of the chat input bar. Its picture follows its own
// width (at most 320: the small one, at least 620: the long one, else the plain
// one) and shows its "_alt" form while touched; the touch's phases go to the
// delegate (any one touch of the set, nil when the set is empty).
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/WeakDelegate.h"

class QDSpeakerTouchView;
class UITouch;

class QDSpeakerTouchViewDelegate {
public:
    virtual ~QDSpeakerTouchViewDelegate() = default;
    virtual void speakerTouchViewDidBeganTouch(QDSpeakerTouchView* view, UITouch* touch) {}
    virtual void speakerTouchViewDidMovedTouch(QDSpeakerTouchView* view, UITouch* touch) {}
    virtual void speakerTouchViewDidEndTouch(QDSpeakerTouchView* view, UITouch* touch) {}
};

class QDSpeakerTouchView : public UIImageView {
    QD_CLASS(QDSpeakerTouchView, UIImageView)
public:
    static constexpr double kSmallImageMaxWidth = 320;
    static constexpr double kLongImageMinWidth = 620;

    explicit QDSpeakerTouchView(const CGRect& frame);

    QDSpeakerTouchViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(WeakDelegate<QDSpeakerTouchViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Picks the normal picture again for the current width.
    void refresh();
    // The picture's name for the current width, normal or touched.
    std::string imageNameForWidth(bool touched) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    void finishTouch(const UITouchSet& touches);

    WeakDelegate<QDSpeakerTouchViewDelegate> delegate_;
};
