// The placeholder pictures the app's URL image views show until their picture has
// arrived: a named resource picture centred on a background colour, at the view's own
// size (so give the view its frame first).
#pragma once

#include <memory>
#include <string>

class RemoteImageView;
class UIColor;

namespace RemoteImageViewQDXDefaultImage {

// The pictures every list row uses: the large one in big thumbnails, the small one in
// small ones.
inline constexpr const char* kQDXSysDefaultImageName = "qdx_default_image.png";
inline constexpr const char* kQDXSysDefaultImageSmallName = "qdx_default_image_small.png";
// The placeholder of the 130-point item pictures of the result lists: a whole picture
// (130 x 130, the large default picture on white 252/255), shown as it is.
inline constexpr const char* kQDXSysDefaultImage130Name = "qdx_default_image_130.png";
// White 252/255: the background of the system placeholders.
inline constexpr double kQDXSysDefaultBackgroundWhite = 252.0 / 255;

// The default image becomes the view-sized placeholder of the named picture on the colour.
void setQDXDefaultImageBacGroundColor(RemoteImageView& view, const std::string& imageName,
                                      const std::shared_ptr<UIColor>& backGroundColor);
// The named picture on white 252/255.
void setQDXSysDefaultImage(RemoteImageView& view, const std::string& imageName);
// The app's large default picture.
void setQDXSysDefaultImage(RemoteImageView& view);
// The app's small default picture.
void setQDXSysDefaultImageSmall(RemoteImageView& view);
// The 130-point placeholder picture itself (the view's content mode scales it).
void setQDXSysDefaultImage130(RemoteImageView& view);

}  // namespace RemoteImageViewQDXDefaultImage
