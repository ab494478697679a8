/*
 * Makes one highlight image view per cell and adds it to, or removes it from, that cell's content
 * view as highlighting changes.
 */
#include "QDSearchKeywordHighlight.h"

#include "Libraries/QDUI/Views/UIImage+Resizable.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITableViewCell.h"

namespace QDSearchKeywordHighlight {

std::shared_ptr<UIImageView> makeHighlightView() {
    auto view = std::make_shared<UIImageView>(CGRectZero);
    // With no cached picture the view stays empty; zero cap insets stretch the whole image.
    if (auto image = URLImageResponse::cachedImageForURL(kHighlightImageURL))
        view->setImage(UIImageResizable::qdResizableImageWithCapInsets(*image, UIEdgeInsetsMake(0, 0, 0, 0)));
    view->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    return view;
}

void showHighlightView(UITableViewCell& cell, const std::shared_ptr<UIImageView>& view, bool shown) {
    // With a null view, both showing and hiding do nothing.
    if (!view) return;
    if (!shown) {
        view->removeFromSuperview();
        return;
    }
    const auto& content = cell.contentView();
    view->setFrame(content->bounds());
    // Index 0 puts the picture behind the labels; it is resized to the content bounds each time it
    // is shown.
    content->insertSubviewAtIndex(view, 0);
}

}  // namespace QDSearchKeywordHighlight
