// The chosen SKU's property texts of a cart row as small tags (a colour, a size), each
// a disabled button on the stretchable tag picture, wrapped onto several lines by the
// flow layout.
#pragma once

#include <string>
#include <vector>

#include "Libraries/QDUI/Views/QDViewsLayout.h"

class QDSkuView : public QDViewsLayout {
    QD_CLASS(QDSkuView, QDViewsLayout)
public:
    static constexpr double kTagHeight = 20, kTagMinimumWidth = 40, kTagTextPadding = 6, kTagFontSize = 12;

    QDSkuView() = default;
    // One tag per text, in order: as wide as the text in the system font of 12 plus 6,
    // at least 40, and exactly the view's width when that plus 6 would pass it.
    QDSkuView(const CGRect& frame, const std::vector<std::string>& skus);
    static std::shared_ptr<QDSkuView> initWithFrameSkus(const CGRect& frame, const std::vector<std::string>& skus);
};
