// Text with markup, for the styled-text label: a small XHTML subset.
//
//   <span class="tradeRedPriceText">￥12.00</span>   a run whose font and colour come from
//                                                      the text style the global style sheet
//                                                      answers for the class name
//   <img src="bundle://badge.png" width="16" height="16" class="x"/>
//                                                      an inline image (a blank of that size
//                                                      while it has no picture)
//   <br/>                                              a line break
//
// Other elements are kept for their text. White space runs collapse to one blank as
// in HTML. Markup that does not parse (or declares a document type) is shown as
// plain text. Spans nest at most 64 deep.
//
// Layout breaks lines at blanks and between any two CJK characters, to the width
// given (0: one line per line break); images stand on the baseline. The result is a
// list of frames, each a piece of text in one font and colour, or an image.
// "bundle://" and "documents://" images are read at once; other images are loaded
// through URL requests and the delegate hears when one has arrived.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Runtime/NSObject.h"
#include "Platform/TableFramework/Network/URLRequestDelegate.h"

class StyledText;
class UIColor;
class UIFont;
class UIImage;

class StyledTextDelegate {
public:
    virtual ~StyledTextDelegate() = default;
    // An image of the text has loaded: lay out and draw again.
    virtual void styledTextNeedsDisplay(StyledText* text) {}
};

struct StyledTextRun {
    enum Kind { Text, Image, LineBreak };
    Kind kind = Text;
    std::string text;       // Text
    std::string className;  // style class of the span (or the image)
    std::string imageURL;   // Image
    double width = 0, height = 0;  // Image: the size written (0: the picture's)
};

struct StyledTextFrame {
    StyledTextRun::Kind kind = StyledTextRun::Text;
    std::string text;
    std::string className;
    CGRect frame{};
    std::shared_ptr<UIFont> font;
    std::shared_ptr<UIColor> color;  // null: the label's colour
    std::shared_ptr<UIImage> image;  // null while not loaded
    size_t line = 0;
};

class StyledText : public NSObject, public URLRequestDelegate {
    QD_CLASS(StyledText, NSObject)
public:
    static constexpr int kMaxNesting = 64;

    StyledText() = default;
    static std::shared_ptr<StyledText> textFromXHTML(const std::string& source);
    static std::shared_ptr<StyledText> textWithString(const std::string& text);

    const std::vector<StyledTextRun>& runs() const { return runs_; }
    // The text without markup (images and line breaks left out).
    std::string plainText() const;

    // The font of runs whose class names no text style with a font.
    const std::shared_ptr<UIFont>& font() const { return font_; }
    void setFont(std::shared_ptr<UIFont> font);
    // The width to break lines at; 0 for no limit.
    double width() const { return width_; }
    void setWidth(double width);
    void setNeedsLayout() { needsLayout_ = true; }
    void layoutIfNeeded();

    CGSize size();
    double height() { return size().height; }
    const std::vector<StyledTextFrame>& frames();
    // The width of each line.
    const std::vector<double>& lineWidths();

    StyledTextDelegate* delegate() const { return delegate_; }
    void setDelegate(StyledTextDelegate* delegate) { delegate_ = delegate; }

    // Draws the frames with the origin at the point into the current context; a line
    // is moved right by alignmentFactor × (room - its width) (0 left, 0.5 centre, 1 right).
    void drawAtPoint(CGPoint point, const std::shared_ptr<UIColor>& textColor, double room = 0, double alignmentFactor = 0);

    // Loading of remote images.
    void requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<URLRequest>& request, const std::shared_ptr<NSError>& error) override;

private:
    void layout();
    std::shared_ptr<UIImage> imageForRun(const StyledTextRun& run);

    std::vector<StyledTextRun> runs_;
    std::shared_ptr<UIFont> font_;
    double width_ = 0;
    bool needsLayout_ = true;
    CGSize size_{};
    std::vector<StyledTextFrame> frames_;
    std::vector<double> lineWidths_;
    std::vector<std::shared_ptr<URLRequest>> imageRequests_;
    std::vector<std::string> failedImageURLs_;
    StyledTextDelegate* delegate_ = nullptr;
};
