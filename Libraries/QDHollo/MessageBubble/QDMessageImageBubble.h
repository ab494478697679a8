// The bubble of a picture message (types 1 and 6): the picture of the message's
// "imagePreviewURL" with rounded corners inside the insets. The picture's size is in
// the URL's query ("width", "height"); until a usable preview URL is given the
// placeholder shows at 80 x 80.
#pragma once

#include <memory>
#include <string>

#include "Libraries/QDHollo/MessageBubble/QDMessageBubble.h"

class RemoteImageView;
class UIImage;

class QDMessageImageBubble : public QDMessageBubble {
    QD_CLASS(QDMessageImageBubble, QDMessageBubble)
public:
    static constexpr double kDefaultImageSide = 80;
    static constexpr double kImageCornerRadius = 6;
    static constexpr const char* kPlaceholderImage = "qdmessage_image_placeholder.png";

    explicit QDMessageImageBubble(int style = kIncomingStyle);

    // The picture's size (without insets) from the URL's query "width" and "height";
    // a value that is missing, not a finite number or not greater than 0 is 80, and a
    // text that is no URL gives 80 x 80.
    static CGSize bubbleSizeWithImagePreviewURLPath(const std::string& urlPath);

    // The picture shown now (the placeholder until the preview has arrived).
    std::shared_ptr<UIImage> image() const;
    const std::shared_ptr<RemoteImageView>& imageView() const { return imageView_; }
    // A preview URL beginning with "http" is loaded and sizes the bubble; any other
    // leaves the placeholder.
    void setQvMessage(std::shared_ptr<NSManagedObject> message) override;

private:
    std::shared_ptr<RemoteImageView> imageView_;
};
