/*
 * Shows the sender's avatar: a RemoteImageView that fills the 32 x 32 view loads the path, with
 * the default avatar as its fallback image.
 */
#include "Libraries/QDHollo/MessageCell/QDMessageAvatarView.h"

#include "Libraries/QDHollo/HolloImages.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"

QD_IMPLEMENT_CLASS(QDMessageAvatarView)

QDMessageAvatarView::QDMessageAvatarView() : UIImageView(CGRectMake(0, 0, kSide, kSide)) {
    avatarImageView_ = std::make_shared<RemoteImageView>(bounds());
    avatarImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    avatarImageView_->setDefaultImage(holloImage(kDefaultAvatarImage));
    addSubview(avatarImageView_);
}

void QDMessageAvatarView::setAvatarURLPath(const std::optional<std::string>& path) {
    // Equal optionals (both empty, or the same text) return early, so a reused cell showing the
    // same sender does not reload the picture.
    if (path == avatarURLPath_) return;
    avatarURLPath_ = path;
    avatarImageView_->setUrlPath(path.value_or(""));
}
