// What the trace rows' cells share: their colours, the 2-point grey borders, the framed
// white look of bordered order rows, the dotted line between rows, the pictures of
// ordered items and the read-only text views of the waybill lines.
#pragma once

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class RemoteImageView;
class UIColor;
class UIFont;
class UIImageView;
class UITableViewCell;
class UITextView;
class UIView;

namespace QDTraceCellParts {

inline constexpr double kBorderWidth = 2;
inline constexpr const char* kLineSeparatorImageName = "trade_image_line_separator";
// What the picture URL of an ordered item gets appended.
inline constexpr const char* kOrderPictureSuffix = "_100x100.jpg";
inline constexpr double kOrderPictureSide = 46;

// A colour of 0-255 components.
std::shared_ptr<UIColor> rgb(int red, int green, int blue);
// The orange-red of the latest step (255, 68, 0).
std::shared_ptr<UIColor> latestStepColor();
// A plain view in the style sheet's grayBorderLineColor.
std::shared_ptr<UIView> borderView(const CGRect& frame);
// A 2-point grey frame and a white background, or no frame and a clear background.
void setFramed(UIView& view, bool framed);
// An image view of the dotted line between rows.
std::shared_ptr<UIImageView> lineSeparatorView(const CGRect& frame);
// The picture to load for an ordered item's picture path ("" for none).
std::string orderPictureURL(const std::string& picturePath);
// A 46 × 46 URL image view at the origin with the app's large default picture, loading
// the item's picture.
std::shared_ptr<RemoteImageView> orderPictureView(const CGPoint& origin, const std::string& picturePath);
// A spacer: clear, no text, never highlighted.
void makeBlank(UITableViewCell& cell);
// A clear text view that can neither be edited nor scrolled.
std::shared_ptr<UITextView> readOnlyTextView(const CGRect& frame, std::shared_ptr<UIFont> font,
                                             std::shared_ptr<UIColor> colour);

}  // namespace QDTraceCellParts
