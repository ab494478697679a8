// Page dots in colours of the caller's choice: round dots (type 0) or square ones
// (any other type), the current page's dot in the current colour. A touch right of
// the current dot moves one page on, left of it one page back (within the pages),
// and sends value-changed; a touch on it does nothing.
#pragma once

#include <memory>

#include "Platform/UIKit/UIControl.h"

class UIColor;

class QDColorPageControl : public UIControl {
    QD_CLASS(QDColorPageControl, UIControl)
public:
    static constexpr int kDefaultDotSize = 8;
    static constexpr int kDefaultGap = 6;

    QDColorPageControl() : QDColorPageControl(CGRectZero) {}
    explicit QDColorPageControl(const CGRect& frame);

    // These three redraw.
    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);

    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    const std::shared_ptr<UIColor>& normalPageColor() const { return normalPageColor_; }
    void setNormalPageColor(std::shared_ptr<UIColor> colour) { normalPageColor_ = std::move(colour); }
    const std::shared_ptr<UIColor>& currentPageColor() const { return currentPageColor_; }
    void setCurrentPageColor(std::shared_ptr<UIColor> colour) { currentPageColor_ = std::move(colour); }
    // The dots' size and the gap between them, in points.
    int width() const { return width_; }
    void setWidth(int width) { width_ = width; }
    int height() const { return height_; }
    void setHeight(int height) { height_ = height; }
    int gap() const { return gap_; }
    void setGap(int gap) { gap_ = gap; }

    void drawRect(const CGRect& rect) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;

private:
    // Left edge of the first dot in a rectangle of the given width.
    double firstDotLeft(double width) const;

    int numberOfPages_ = 0, currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    int type_ = 0;
    std::shared_ptr<UIColor> normalPageColor_, currentPageColor_;
    int width_ = kDefaultDotSize, height_ = kDefaultDotSize, gap_ = kDefaultGap;
};
