/*
 * Builds the preview: the view's own image is the background, and a 42 x 42 child image view at
 * (18, 15) holds the emoticon's picture, which setEmoticonImage swaps.
 */
#include "Libraries/QDHollo/EmoticonPicker/QDEmoticonPreviewView.h"

QD_IMPLEMENT_CLASS(QDEmoticonPreviewView)

namespace {

constexpr CGRect kPreviewEmoticonFrame{{18, 15}, {42, 42}};

}  // namespace

QDEmoticonPreviewView::QDEmoticonPreviewView(const CGRect& frame) : UIImageView(frame) {
    emoticonImageView_ = std::make_shared<UIImageView>(kPreviewEmoticonFrame);
    addSubview(emoticonImageView_);
}

void QDEmoticonPreviewView::setEmoticonImage(std::shared_ptr<UIImage> image) {
    emoticonImageView_->setImage(std::move(image));
}
