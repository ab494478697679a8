/*
 * Builds the small view pieces the trace cells share: colours from 0–255 components, grey border
 * views, the framed or plain look of a content view, separator image views, order picture views
 * and read-only text views. Each helper either returns a new view or restyles the one passed in,
 * and none keeps state between calls.
 */
#include "QDTraceCellParts.h"

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUI/Views/RemoteImageView+QDXDefaultImage.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITextView.h"

namespace QDTraceCellParts {

std::shared_ptr<UIColor> rgb(int red, int green, int blue) {
    // Each component is divided by 255.0, so 68 becomes about 0.267; alpha is always 1.
    return UIColor::colorWithRedGreenBlueAlpha(red / 255.0, green / 255.0, blue / 255.0, 1);
}

std::shared_ptr<UIColor> latestStepColor() { return rgb(255, 68, 0); }

std::shared_ptr<UIView> borderView(const CGRect& frame) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(QDXStyleSheet::globalColor("grayBorderLineColor"));
    return view;
}

void setFramed(UIView& view, bool framed) {
    auto layer = view.layer();
    // Width 0 removes the border, so calling with false undoes an earlier call with true.
    layer->setBorderWidth(framed ? kBorderWidth : 0);
    if (framed)
        if (auto grey = QDXStyleSheet::globalColor("grayBorderLineColor")) layer->setBorderColor(grey->CGColor());
    view.setBackgroundColor(framed ? UIColor::whiteColor() : UIColor::clearColor());
}

std::shared_ptr<UIImageView> lineSeparatorView(const CGRect& frame) {
    auto view = std::make_shared<UIImageView>(UIImage::imageNamed(kLineSeparatorImageName));
    view->setFrame(frame);
    return view;
}

std::string orderPictureURL(const std::string& picturePath) {
    // An empty path stays empty so no bare suffix is requested; "p/a" becomes "p/a_100x100.jpg".
    return picturePath.empty() ? std::string() : picturePath + kOrderPictureSuffix;
}

std::shared_ptr<RemoteImageView> orderPictureView(const CGPoint& origin, const std::string& picturePath) {
    auto view = std::make_shared<RemoteImageView>(CGRectMake(origin.x, origin.y, kOrderPictureSide, kOrderPictureSide));
    // The default image is set before the URL so it shows until the remote picture arrives.
    RemoteImageViewQDXDefaultImage::setQDXSysDefaultImage(*view);
    view->setUrlPath(orderPictureURL(picturePath));
    return view;
}

void makeBlank(UITableViewCell& cell) {
    cell.setBackgroundColor(UIColor::clearColor());
    cell.contentView()->setBackgroundColor(UIColor::clearColor());
    cell.setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell.setAccessoryType(UITableViewCellAccessoryNone);
    // Clears the label so a reused cell shows no leftover text.
    cell.textLabel()->setText("");
}

std::shared_ptr<UITextView> readOnlyTextView(const CGRect& frame, std::shared_ptr<UIFont> font,
                                             std::shared_ptr<UIColor> colour) {
    auto view = std::make_shared<UITextView>(frame);
    view->setEditable(false);
    view->setScrollEnabled(false);
    view->setBackgroundColor(UIColor::clearColor());
    view->setFont(std::move(font));
    view->setTextColor(std::move(colour));
    return view;
}

}  // namespace QDTraceCellParts
