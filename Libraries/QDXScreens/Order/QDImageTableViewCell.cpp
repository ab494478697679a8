/*
 * Builds the image row's view once and points it at the node's url on each refresh.
 */
#include "QDImageTableViewCell.h"

#include "Libraries/QDXScreens/Order/QDCreateTradeNodeTypeImage.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"

QD_IMPLEMENT_CLASS(QDImageTableViewCell)

QDImageTableViewCell::QDImageTableViewCell() {
    const double height = bounds().size.height;
    // The view is square to the new cell's height and one point shorter: a 44-high cell gives a 44
    // wide by 43 high view at x 20.
    imageView_ = std::make_shared<RemoteImageView>(CGRectMake(kImageX, 0, height, height - 1));
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    contentView()->addSubview(imageView_);
}

void QDImageTableViewCell::refreshDisplay() {
    auto image = std::dynamic_pointer_cast<QDCreateTradeNodeTypeImage>(type());
    // A node that is not an image node, or a missing url, gives an empty path.
    imageView_->setUrlPath(image ? QDDataItem::textOrEmpty(image->url) : std::string());
}
