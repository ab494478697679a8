/*
 * Shows a message's preview picture in a rounded remote image view placed at the insets. It starts
 * at the default side with a placeholder. When the message has an http preview address, the
 * picture's size is read from that address's width and height parameters and the bubble is resized
 * around it.
 */
#include "Libraries/QDHollo/MessageBubble/QDMessageImageBubble.h"

#include <cmath>

#include "Libraries/QDHollo/ChatHelper/NSURL+Parameters.h"
#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/QuartzCore/CALayer.h"

QD_IMPLEMENT_CLASS(QDMessageImageBubble)

namespace {

double previewSideFromQuery(const Dictionary& query, const char* key) {
    const Value* v = query.find(key);
    const double side = v ? v->floatValue() : 0;
    // A missing, zero, negative, NaN or infinite side falls back to kDefaultImageSide. A query
    // with width 120 and no height gives 120 x kDefaultImageSide.
    return std::isfinite(side) && side > 0 ? side : QDMessageImageBubble::kDefaultImageSide;
}

}  // namespace

QDMessageImageBubble::QDMessageImageBubble(int style) : QDMessageBubble(style) {
    imageView_ = std::make_shared<RemoteImageView>(
        CGRectMake(leftInset(), vozInset(), kDefaultImageSide, kDefaultImageSide));
    // Taps go to the bubble control, not the image view.
    imageView_->setUserInteractionEnabled(false);
    imageView_->layer()->setCornerRadius(kImageCornerRadius);
    imageView_->setClipsToBounds(true);
    imageView_->setDefaultImage(holloImage(kPlaceholderImage));
    addSubview(imageView_);
    setSizeAroundContent(imageView_->frame().size);
}

CGSize QDMessageImageBubble::bubbleSizeWithImagePreviewURLPath(const std::string& urlPath) {
    auto url = NSURL::URLWithString(urlPath);
    if (!url) return CGSizeMake(kDefaultImageSide, kDefaultImageSide);
    const Dictionary query = NSURLParameters::queryParameyersDictionary(*url);
    return CGSizeMake(previewSideFromQuery(query, "width"), previewSideFromQuery(query, "height"));
}

std::shared_ptr<UIImage> QDMessageImageBubble::image() const { return imageView_->image(); }

void QDMessageImageBubble::setQvMessage(std::shared_ptr<NSManagedObject> message) {
    QDMessageBubble::setQvMessage(std::move(message));
    const auto& m = qvMessage();
    const std::string preview = m ? m->valueForKey("imagePreviewURL").asString().value_or("") : std::string();
    // This is a prefix test, so both http and https addresses pass. Any other value leaves the URL
    // and the sizes as they were.
    if (preview.rfind("http", 0) != 0) return;
    imageView_->setUrlPath(preview);
    CGRect f = imageView_->frame();
    f.size = bubbleSizeWithImagePreviewURLPath(preview);
    imageView_->setFrame(f);
    setSizeAroundContent(f.size);
}
