/*
 * Turns touches on the press-to-talk button into picture changes and delegate calls. A beginning
 * shows the touched picture, and a move only reports to the delegate. An end and a cancellation
 * both go through finishTouch, which restores the normal picture, so the delegate gets the same
 * end call either way.
 */
#include "Libraries/QDHollo/MessageInput/QDSpeakerTouchView.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITouch.h"

QD_IMPLEMENT_CLASS(QDSpeakerTouchView)

namespace {

// The front of the set stands for the whole touch.
UITouch* anySpeakerTouch(const UITouchSet& touches) { return touches.empty() ? nullptr : touches.front().get(); }

}  // namespace

QDSpeakerTouchView::QDSpeakerTouchView(const CGRect& frame) : UIImageView(frame) {
    setUserInteractionEnabled(true);
    // The picture matches the width at construction only; after a width change, refresh must be
    // called again.
    refresh();
}

std::string QDSpeakerTouchView::imageNameForWidth(bool touched) const {
    double width = bounds().size.width;
    // A width of 320 picks the small picture, 400 the plain one and 620 the long one; a touched
    // button gets "_alt.png" instead of ".png".
    std::string base = width <= kSmallImageMaxWidth  ? "qdxmessage_button_press_speak_small"
                       : width >= kLongImageMinWidth ? "qdxmessage_button_press_speak_long"
                                                     : "qdxmessage_button_press_speak";
    return base + (touched ? "_alt.png" : ".png");
}

void QDSpeakerTouchView::refresh() { setImage(holloImage(imageNameForWidth(false))); }

void QDSpeakerTouchView::touchesBegan(const UITouchSet& touches, UIEvent*) {
    // The strong reference keeps the view alive until the delegate call returns, even if the
    // delegate drops its own reference during the call.
    auto keep = weak_from_this().lock();
    setImage(holloImage(imageNameForWidth(true)));
    if (auto* d = delegate_.get()) d->speakerTouchViewDidBeganTouch(this, anySpeakerTouch(touches));
}

void QDSpeakerTouchView::touchesMoved(const UITouchSet& touches, UIEvent*) {
    auto keep = weak_from_this().lock();
    if (auto* d = delegate_.get()) d->speakerTouchViewDidMovedTouch(this, anySpeakerTouch(touches));
}

void QDSpeakerTouchView::finishTouch(const UITouchSet& touches) {
    auto keep = weak_from_this().lock();
    // The normal picture comes back before the delegate hears of the end.
    refresh();
    if (auto* d = delegate_.get()) d->speakerTouchViewDidEndTouch(this, anySpeakerTouch(touches));
}

void QDSpeakerTouchView::touchesEnded(const UITouchSet& touches, UIEvent*) { finishTouch(touches); }

void QDSpeakerTouchView::touchesCancelled(const UITouchSet& touches, UIEvent*) { finishTouch(touches); }
