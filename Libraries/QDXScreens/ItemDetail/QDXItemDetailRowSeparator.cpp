/*
 * Adds one separator view to a row's content view, sized to its current bounds and kept on the
 * bottom edge by its autoresizing mask.
 */
#include "QDXItemDetailRowSeparator.h"

#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIView.h"

std::shared_ptr<UIView> QDXItemDetailRowSeparator::addToContentView(UIView& contentView) {
    const CGRect bounds = contentView.bounds();
    // For example, a 44-point-high content view gets the separator at y 41.
    auto separator = std::make_shared<UIView>(CGRectMake(0, bounds.size.height - kHeight, bounds.size.width, kHeight));
    separator->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    separator->setBackgroundColor(UIColor::colorWithPatternImage(URLImageResponse::cachedImageForURL(kImageURL)));
    separator->setOpaque(false);
    contentView.addSubview(separator);
    return separator;
}
