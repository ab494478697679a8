/*
 * Pins the remote picture to a fixed frame after the base layout.
 */
#include "QDXAuctionImageCell.h"

#include "Platform/TableFramework/Views/RemoteImageView.h"

QD_IMPLEMENT_CLASS(QDXAuctionImageCell)

void QDXAuctionImageCell::layoutSubviews() {
    TableImageItemCell::layoutSubviews();
    remoteImageView()->setFrame(kImageFrame);
}
