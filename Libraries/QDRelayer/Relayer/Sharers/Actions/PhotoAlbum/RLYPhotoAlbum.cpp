/*
 * Saves an image item to the photo album and shows the saved text. A non-image item or a missing
 * image returns false silently. A refused save logs its reason and returns false, with no report
 * to the delegate.
 */
#include "Libraries/QDRelayer/Relayer/Sharers/Actions/PhotoAlbum/RLYPhotoAlbum.h"

#include <cstdio>

#include "Libraries/QDRelayer/Relayer/Core/UI/RLYActivityIndicator.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(RLYPhotoAlbum)

bool RLYPhotoAlbum::send() {
    if (item()->shareType() != RLYShareTypeImage || !item()->image()) return false;
    auto saved = UIImageWriteToSavedPhotosAlbum(item()->image().get());
    if (!saved) {
        std::fprintf(stderr, "RLYPhotoAlbum: %s\n", saved.error()->localizedDescription().c_str());
        return false;
    }
    RLYActivityIndicator::currentIndicator()->displayCompleted(kSavedText);
    return true;
}
