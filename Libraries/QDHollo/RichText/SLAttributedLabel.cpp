/*
 * Draws attributed text through a framesetter, with emoticon pictures drawn over the placeholders
 * the rich-text parser leaves, links found in the text coloured, the pressed link highlighted and
 * tapped links followed. setText parses plain text into attributedText_ and images_, and the style
 * setters restyle attributedText_ in place. Every change ends in setNeedsDisplay, which drops the
 * cached textFrame_. The next drawing or linkAtPoint call then lays out a link-styled copy into
 * drawingRect_, in a flipped (y up) space. Touches and the tap recognizer resolve a point to a
 * link through that same layout, and followLink asks the delegate before opening a URL.
 */
#include "Libraries/QDHollo/RichText/SLAttributedLabel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "Libraries/QDHollo/RichText/NSMutableAttributedString+Constructors.h"
#include "Libraries/QDHollo/RichText/NSMutableAttributedString+StyleModifier.h"
#include "Platform/Device/URLOpener.h"
#include "Platform/Foundation/NSDataDetector.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/CTFrame.h"
#include "Platform/UIKit/CTFramesetter.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"

// "text" reads through UILabel but writes through setText here, so text set by name is parsed for
// emoticons too; the selector string is the one the tap recognizer in setUp targets.
QD_REGISTER_CLASS(SLAttributedLabel, b) {
    b.property("text", &UILabel::text, &SLAttributedLabel::setText);
    b.selector("handleTapGesture:", &SLAttributedLabel::handleTapGesture);
}

namespace {

// Subtracting rather than adding location and length keeps the test from overflowing; {3,2} holds
// 3 and 4 but not 5, and an NSNotFound range holds nothing.
bool labelRangeHoldsIndex(NSRange range, size_t index) {
    return range.location != NSNotFound && index >= range.location && index - range.location < range.length;
}

// Half-open overlap: {0,3} and {3,2} only touch and do not meet, and an empty range meets nothing.
bool labelRangesMeet(NSRange a, NSRange b) {
    return std::max(a.location, b.location) < std::min(a.end(), b.end());
}

// Draws an image upright into a rectangle of the flipped (y up) space.
void labelDrawImageInFlippedRect(CGContext& context, const UIImage& image, const CGRect& rect) {
    context.saveGState();
    // Moving the origin to the rect's top edge and flipping y again undoes the outer flip, so the
    // image drawn at {0,0,size} comes out upright.
    context.translateCTM(rect.origin.x, rect.origin.y + rect.size.height);
    context.scaleCTM(1, -1);
    image.drawInContext(context, CGRect{{0, 0}, rect.size});
    context.restoreGState();
}

// A run's rectangle in the frame's space (y up), from its line's origin.
CGRect labelRunRect(const CTLine& line, const CTRun& run, CGPoint lineOrigin) {
    double ascent = 0, descent = 0;
    // Ascent and descent come back through the out-parameters.
    double width = run.typographicBounds(&ascent, &descent, nullptr);
    // The rect starts descent below the baseline and spans ascent plus descent: origin (10,40),
    // ascent 12, descent 3 gives y 37 and height 15; x adds the offset of the run's first
    // character.
    return CGRectMake(lineOrigin.x + line.offsetForStringIndex(run.stringRange().location), lineOrigin.y - descent,
                      width, ascent + descent);
}

}  // namespace

CTTextAlignment CTTextAlignmentFromUITextAlignment(int alignment) {
    switch (alignment) {
        case 0: return kCTLeftTextAlignment;
        case 1: return kCTCenterTextAlignment;
        case 2: return kCTRightTextAlignment;
        case 3: return kCTJustifiedTextAlignment;
        default: return kCTNaturalTextAlignment;
    }
}

CTLineBreakMode CTLineBreakModeFromUILineBreakMode(int lineBreakMode) {
    // Values 0 to 5 are cast unchanged, so both enums must share those numbers; -1 or 6 become
    // word wrap.
    return lineBreakMode >= 0 && lineBreakMode <= 5 ? CTLineBreakMode(lineBreakMode) : kCTLineBreakByWordWrapping;
}

SLAttributedLabel::SLAttributedLabel() : SLAttributedLabel(CGRectZero) {}

SLAttributedLabel::SLAttributedLabel(const CGRect& frame) : UILabel(frame) { setUp(); }

void SLAttributedLabel::setUp() {
    auto tap = std::make_shared<UITapGestureRecognizer>(this, "handleTapGesture:");
    // Touches are not cancelled, so touchesBegan and touchesEnded still run beside the recognizer,
    // and both paths can reach followLink.
    tap->setCancelsTouchesInView(false);
    addGestureRecognizer(tap);
    linkColor_ = UIColor::blueColor();
    highlightedLinkColor_ = UIColor::colorWithWhiteAlpha(0.4, 0.3);
    // Phone numbers are detected only if a tel: URL could be opened when the label was made;
    // setAutomaticallyAddLinksForType changes this later.
    linkTypes_ = NSTextCheckingTypeLink | (URLOpener::canOpenURL("tel:0") ? uint64_t(NSTextCheckingTypePhoneNumber) : 0);
    setUserInteractionEnabled(true);
    setContentMode(UIViewContentModeRedraw);
    // Built from whatever text UILabel already holds; nullptr when that is empty.
    attributedText_ = attributedTextFromLabel();
}

// ---------------------------------------------------------------- text

void SLAttributedLabel::setText(const std::string& text) {
    std::string shown = NSString::stringByReplacingOccurrencesOfString(text, "\r\n", "\n");
    shown = NSString::stringByTrimmingWhitespaceAndNewlines(shown);
    // UILabel gets the trimmed text, so text() and the parsed string match.
    UILabel::setText(shown);
    // A new parser for each call, so the image list comes only from this text.
    auto parser = std::make_shared<SLRichTextParser>();
    auto parsed = parser->mutableAttributedStringFromString(shown);
    StyleModifier::setFont(*parsed, font());
    // The pictures are stored first; setAttributedText then also drops every custom link.
    setAttStringWithImages(parsed, parser->imageInfos());
    setNeedsDisplay();
}

std::shared_ptr<NSMutableAttributedString> SLAttributedLabel::attributedTextFromLabel() const {
    if (text().empty()) return nullptr;
    auto built = std::make_shared<NSMutableAttributedString>(text());
    StyleModifier::setFont(*built, font());
    StyleModifier::setTextColor(*built, textColor());
    StyleModifier::setTextAlignmentLineBreakMode(*built, CTTextAlignmentFromUITextAlignment(textAlignment()),
                                                 CTLineBreakModeFromUILineBreakMode(lineBreakMode()));
    return built;
}

std::shared_ptr<NSMutableAttributedString> SLAttributedLabel::attributedText() const {
    // A mutable copy lets callers, link styling among them, edit it without touching
    // attributedText_; the fallback is built anew on each call.
    return attributedText_ ? attributedText_->mutableCopy() : attributedTextFromLabel();
}

void SLAttributedLabel::setAttributedText(const std::shared_ptr<const NSAttributedString>& text) {
    attributedText_ = Constructors::attributedStringWithAttributedString(text);
    // Custom link ranges index the old text, so they go with it.
    removeAllCustomLinks();
    setNeedsDisplay();
}

void SLAttributedLabel::setAttStringWithImages(const std::shared_ptr<const NSAttributedString>& text,
                                               std::vector<SLRichTextImageInfo> images) {
    images_ = std::move(images);
    setAttributedText(text);
}

void SLAttributedLabel::setFont(std::shared_ptr<UIFont> font) {
    UILabel::setFont(std::move(font));
    // Reads the font back from UILabel, because the argument has been moved from.
    if (attributedText_) StyleModifier::setFont(*attributedText_, UILabel::font());
    setNeedsDisplay();
}

void SLAttributedLabel::setTextColor(std::shared_ptr<UIColor> colour) {
    UILabel::setTextColor(std::move(colour));
    if (attributedText_) StyleModifier::setTextColor(*attributedText_, textColor());
    setNeedsDisplay();
}

void SLAttributedLabel::setTextAlignment(UITextAlignment alignment) {
    // The new alignment comes from the argument and the current line-break mode from the label,
    // since both are written together.
    if (attributedText_)
        StyleModifier::setTextAlignmentLineBreakMode(*attributedText_, CTTextAlignmentFromUITextAlignment(alignment),
                                                     CTLineBreakModeFromUILineBreakMode(lineBreakMode()));
    UILabel::setTextAlignment(alignment);
    setNeedsDisplay();
}

void SLAttributedLabel::setLineBreakMode(UILineBreakMode mode) {
    if (attributedText_)
        StyleModifier::setTextAlignmentLineBreakMode(*attributedText_, CTTextAlignmentFromUITextAlignment(textAlignment()),
                                                     CTLineBreakModeFromUILineBreakMode(mode));
    UILabel::setLineBreakMode(mode);
    setNeedsDisplay();
}

// ---------------------------------------------------------------- settings

void SLAttributedLabel::setLinkColor(std::shared_ptr<UIColor> colour) {
    linkColor_ = std::move(colour);
    setNeedsDisplay();
}

void SLAttributedLabel::setHighlightedLinkColor(std::shared_ptr<UIColor> colour) {
    highlightedLinkColor_ = std::move(colour);
    setNeedsDisplay();
}

void SLAttributedLabel::setUnderlineLinks(bool underline) {
    underlineLinks_ = underline;
    setNeedsDisplay();
}

void SLAttributedLabel::setAutomaticallyAddLinksForType(uint64_t types) {
    linkTypes_ = types;
    setNeedsDisplay();
}

void SLAttributedLabel::setCenterVertically(bool center) {
    centerVertically_ = center;
    setNeedsDisplay();
}

void SLAttributedLabel::setExtendBottomToFit(bool extend) {
    extendBottomToFit_ = extend;
    setNeedsDisplay();
}

void SLAttributedLabel::addCustomLinkInRange(const std::string& url, NSRange range) {
    customLinks_.push_back(NSTextCheckingResult::linkCheckingResultWithRangeURL(range, url));
    setNeedsDisplay();
}

void SLAttributedLabel::removeAllCustomLinks() {
    customLinks_.clear();
    setNeedsDisplay();
}

void SLAttributedLabel::setNeedsDisplay() {
    // Each change comes through here; dropping the layout makes the next drawing or hit test lay
    // the text out again.
    textFrame_.reset();
    UILabel::setNeedsDisplay();
}

void SLAttributedLabel::setFrame(const CGRect& frame) {
    // A new size changes the line breaks, so the layout is dropped.
    UILabel::setFrame(frame);
    setNeedsDisplay();
}

void SLAttributedLabel::setBounds(const CGRect& bounds) {
    UILabel::setBounds(bounds);
    setNeedsDisplay();
}

// ---------------------------------------------------------------- links

std::vector<NSTextCheckingResult> SLAttributedLabel::detectedLinks(const NSAttributedString& text) const {
    // With no types set, and also when the detector cannot be made, no links are found.
    if (linkTypes_ == 0) return {};
    auto detector = NSDataDetector::dataDetectorWithTypes(linkTypes_);
    if (!detector.ok()) return {};
    return detector.value()->matchesInString(text.string());
}

void SLAttributedLabel::styleLink(NSMutableAttributedString& text, const NSTextCheckingResult& link) const {
    std::shared_ptr<UIColor> colour = linkColor_;
    // The delegate may replace the colour and, through the pointer, the style; a null colour
    // leaves the text colour unchanged, and a style below 1 adds no underline.
    int32_t style = underlineLinks_ ? kCTUnderlineStyleSingle : kCTUnderlineStyleNone;
    if (auto keep = delegate_.lock())
        if (auto chosen = keep->colorForLinkUnderlineStyle(link, &style)) colour = *chosen;
    if (colour) StyleModifier::setTextColorRange(text, colour, link.range());
    if (style >= 1) StyleModifier::setTextUnderlineStyleRange(text, style, link.range());
}

std::shared_ptr<NSMutableAttributedString> SLAttributedLabel::attributedTextWithLinks() const {
    auto text = attributedText();
    if (!text) return nullptr;
    // Custom links are styled after detected ones, so where they overlap the custom styling wins.
    for (const auto& link : detectedLinks(*text)) styleLink(*text, link);
    for (const auto& link : customLinks_) styleLink(*text, link);
    return text;
}

std::optional<NSTextCheckingResult> SLAttributedLabel::linkAtCharacterIndex(size_t index) const {
    // Detection runs on the current text at each call, and detected links are checked before
    // custom ones.
    if (auto text = attributedText())
        for (const auto& link : detectedLinks(*text))
            if (labelRangeHoldsIndex(link.range(), index)) return link;
    for (const auto& link : customLinks_)
        if (labelRangeHoldsIndex(link.range(), index)) return link;
    return std::nullopt;
}

CGRect SLAttributedLabel::flippedToView(const CGRect& rect) const {
    // Mirrors y within the bounds height: in a 100-point-high view, a rect at y 10 with height 20
    // maps to y 70.
    return CGRectMake(rect.origin.x, bounds().size.height - rect.origin.y - rect.size.height, rect.size.width,
                      rect.size.height);
}

CGRect SLAttributedLabel::drawingRectInView() const { return flippedToView(drawingRect_); }

std::optional<NSTextCheckingResult> SLAttributedLabel::linkAtPoint(CGPoint point) const {
    if (!textFrame_) {
        // No drawing since the last change: lay the text out as the next drawing will.
        auto text = attributedTextWithLinks();
        if (!text) return std::nullopt;
        // This fills textFrame_ and drawingRect_ the way drawTextInRect would.
        layOutTextFrame(*text);
    }
    // Quick reject: the laid-out area in view coordinates, widened by the margin above and below.
    if (!CGRectContainsPoint(CGRectInset(drawingRectInView(), 0, -kLinkVerticalMargin), point)) return std::nullopt;
    const auto& lines = textFrame_->lines();
    const auto& origins = textFrame_->lineOrigins();
    for (size_t i = 0; i < lines.size(); ++i) {
        double ascent = 0, descent = 0;
        double width = lines[i]->typographicBounds(&ascent, &descent, nullptr);
        // The line's rect in frame space: drawing origin plus line origin, starting descent below
        // the baseline.
        CGRect lineRect = CGRectMake(drawingRect_.origin.x + origins[i].x, drawingRect_.origin.y + origins[i].y - descent,
                                     width, ascent + descent);
        lineRect = CGRectInset(flippedToView(lineRect), 0, -kLinkVerticalMargin);
        if (!CGRectContainsPoint(lineRect, point)) continue;
        // The point is passed relative to the widened line rect's minimum corner in view
        // coordinates.
        size_t index = lines[i]->stringIndexForPosition({point.x - CGRectGetMinX(lineRect), point.y - CGRectGetMinY(lineRect)});
        if (auto link = linkAtCharacterIndex(index)) return link;
    }
    return std::nullopt;
}

void SLAttributedLabel::followLink(const NSTextCheckingResult& link, bool fromTap) {
    auto keep = delegate_.lock();
    SLAttributedLabelDelegate* delegate = keep ? keep.get() : delegate_.get();
    // A delegate that answers false stops both paths here.
    if (delegate && !delegate->attributedLabelShouldFollowLink(this, link)) return;
    // Only the tap-gesture path lets the delegate take the link itself; the touch path goes on to
    // open it.
    if (fromTap && delegate && delegate->attributedLabelDidFollowLink(this, link)) return;
    std::string url;
    // Phone numbers get a tel: prefix; any other result type opens nothing.
    if (link.resultType == NSTextCheckingTypeLink) url = link.URL;
    else if (link.resultType == NSTextCheckingTypePhoneNumber) url = "tel:" + link.phoneNumber;
    else return;
    // A text that makes no URL opens nothing.
    if (NSURL::URLWithString(url)) URLOpener::openURL(url);
}

// ---------------------------------------------------------------- touches

std::shared_ptr<UIView> SLAttributedLabel::hitTest(CGPoint point, UIEvent* event) {
    auto hit = UILabel::hitTest(point, event);
    // With onlyCatchTouchesOnLinks_, a point on the label but off every link returns nullptr, so
    // the touch goes to the views behind.
    if (hit.get() == this && onlyCatchTouchesOnLinks_ && !linkAtPoint(point)) return nullptr;
    return hit;
}

void SLAttributedLabel::touchesBegan(const UITouchSet& touches, UIEvent*) {
    resignFirstResponder();
    if (touches.empty()) return;
    // Only the first touch counts.
    touchStartPoint_ = touches.front()->locationInView(this);
    activeLink_ = linkAtPoint(touchStartPoint_);
    // The redraw shows the highlight for the new activeLink_.
    setNeedsDisplay();
}

void SLAttributedLabel::touchesEnded(const UITouchSet& touches, UIEvent*) {
    if (!touches.empty() && activeLink_) {
        CGPoint end = touches.front()->locationInView(this);
        auto under = linkAtPoint(end);
        // The int cast truncates: moving from x 5 to 14.9 gives int(9.9) = 9, below 10, so it
        // counts as a tap; a move of exactly 10 does not.
        bool tap = std::abs(int(end.x - touchStartPoint_.x)) < kTapMovement &&
                   std::abs(int(end.y - touchStartPoint_.y)) < kTapMovement;
        // The link is followed if the finger ends on the same link range, or anywhere after barely
        // moving.
        if ((under && under->range() == activeLink_->range()) || tap) {
            auto link = *activeLink_;
            followLink(link, false);
        }
    }
    // Cleared whether or not the link was followed; the redraw removes the highlight.
    activeLink_.reset();
    setNeedsDisplay();
}

void SLAttributedLabel::touchesCancelled(const UITouchSet&, UIEvent*) {
    activeLink_.reset();
    setNeedsDisplay();
}

void SLAttributedLabel::handleTapGesture(std::shared_ptr<UITapGestureRecognizer> recognizer) {
    // Only a recognized (ended) tap follows a link.
    if (!recognizer || recognizer->state() != UIGestureRecognizerStateEnded) return;
    touchStartPoint_ = recognizer->locationInView(this);
    activeLink_ = linkAtPoint(touchStartPoint_);
    if (activeLink_) {
        auto link = *activeLink_;
        followLink(link, true);
    }
    activeLink_.reset();
    setNeedsDisplay();
}

// ---------------------------------------------------------------- measuring and drawing

CGSize SLAttributedLabel::sizeThatFits(CGSize size) const {
    auto text = attributedTextWithLinks();
    if (!text) return CGSizeZero;
    // Measures the link-styled text, so it matches what gets drawn; no text gives a zero size.
    return Constructors::sizeConstrainedToSizeFitRange(text.get(), size, nullptr);
}

void SLAttributedLabel::layOutTextFrame(NSMutableAttributedString& text) const {
    // The placeholders stay clear whatever colours the links or the highlight gave them.
    for (const auto& info : images_) {
        // The pictures are in ascending location, so the first one past the end ends the loop.
        if (info.location >= text.length()) break;
        StyleModifier::setTextColorRange(text, UIColor::clearColor(), NSMakeRange(info.location, info.textFlagLen));
    }
    // Starts as the bounds; from here on it is in the flipped frame space.
    drawingRect_ = bounds();
    auto framesetter = CTFramesetter::createWithAttributedString(text);
    if (centerVertically_ || extendBottomToFit_) {
        CGSize suggested =
            framesetter->suggestFrameSizeWithConstraints(NSMakeRange(0, 0), {drawingRect_.size.width, FLT_MAX}, nullptr);
        if (extendBottomToFit_) {
            // Grows only, rounded up: bounds height 40 and suggested 52.3 give grow 13, so
            // origin.y drops by 13 and the height becomes 53, which in y-up space extends the
            // bottom.
            double grow = std::max(0.0, std::ceil(suggested.height - drawingRect_.size.height));
            drawingRect_.origin.y -= grow;
            drawingRect_.size.height += grow;
        }
        // Shifts by half the spare height: 60 high with 40 of text gives origin.y -10; text taller
        // than the rect gives a negative spare and moves it the other way.
        if (centerVertically_) drawingRect_.origin.y -= (drawingRect_.size.height - suggested.height) / 2;
    }
    // A zero-length range asks for the whole string.
    textFrame_ = framesetter->createFrame(NSMakeRange(0, 0), drawingRect_);
}

void SLAttributedLabel::drawRect(const CGRect& rect) {
    if (!attributedText_) {
        // Without attributed text, plain UILabel drawing is used.
        UILabel::drawRect(rect);
        return;
    }
    drawTextInRect(bounds());
}

void SLAttributedLabel::drawTextInRect(const CGRect& rect) {
    auto text = attributedText_ ? attributedTextWithLinks() : nullptr;
    CGContext* context = UIGraphicsGetCurrentContext();
    if (!text) {
        UILabel::drawTextInRect(rect);
        return;
    }
    if (!context) return;
    context->saveGState();
    // Flips the context to y up, the space of drawingRect_, the highlight, the pictures and the
    // frame.
    context->translateCTM(0, bounds().size.height);
    context->scaleCTM(1, -1);
    if (isHighlighted() && highlightedTextColor()) StyleModifier::setTextColor(*text, highlightedTextColor());
    // The layout is made only when none is cached.
    if (!textFrame_) layOutTextFrame(*text);
    // Drawn before the text so the fill sits behind the glyphs.
    if (activeLink_) drawActiveLinkHighlightForRect(*context, drawingRect_);
    drawEmoticonImages(*context);
    if (shadowColor() && shadowColor()->alpha() > 0) {
        // The shadow: the text once more in the shadow colour, moved by the offset (blur 0).
        auto shadowed = text->mutableCopy();
        StyleModifier::setTextColor(*shadowed, shadowColor());
        context->saveGState();
        context->translateCTM(shadowOffset().width, -shadowOffset().height);
        // The shadow needs its own frame in the same rect, laid out for each drawing; its y offset
        // is negated because the space is flipped, and it is drawn before the main text so it lies
        // beneath it.
        CTFramesetter::createWithAttributedString(*shadowed)->createFrame(NSMakeRange(0, 0), drawingRect_)->draw(*context);
        context->restoreGState();
    }
    textFrame_->draw(*context);
    context->restoreGState();
}

void SLAttributedLabel::drawActiveLinkHighlightForRect(CGContext& context, const CGRect& rect) const {
    if (!textFrame_ || !activeLink_ || !highlightedLinkColor_) return;
    const NSRange linkRange = activeLink_->range();
    context.saveGState();
    // Line origins are relative to the rect, so the context is moved to its origin.
    context.translateCTM(rect.origin.x, rect.origin.y);
    context.setFillColor(highlightedLinkColor_->CGColor());
    const auto& lines = textFrame_->lines();
    const auto& origins = textFrame_->lineOrigins();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines that do not touch the link are skipped.
        if (!labelRangesMeet(lines[i]->stringRange(), linkRange)) continue;
        CGRect highlight = CGRectNull;
        for (const auto& run : lines[i]->glyphRuns()) {
            if (labelRangesMeet(run->stringRange(), linkRange)) {
                // Each run is rounded to whole points and grown by 1 on every side; neighbouring
                // runs inside the link merge into one rect, and a run outside it flushes the rect
                // collected so far.
                CGRect runRect = CGRectInset(CGRectIntegral(labelRunRect(*lines[i], *run, origins[i])), -1, -1);
                highlight = CGRectIsNull(highlight) ? runRect : CGRectUnion(highlight, runRect);
            } else if (!CGRectIsNull(highlight)) {
                context.fillRect(highlight);
                highlight = CGRectNull;
            }
        }
        // Fills the last merged rect of the line.
        if (!CGRectIsNull(highlight)) context.fillRect(highlight);
    }
    context.restoreGState();
}

void SLAttributedLabel::drawEmoticonImages(CGContext& context) const {
    if (!textFrame_ || images_.empty()) return;
    const NSRange visible = textFrame_->visibleStringRange();
    size_t current = 0;
    while (current < images_.size() && images_[current].location < visible.location) ++current;
    std::vector<std::pair<std::shared_ptr<UIImage>, CGRect>> placed;
    const CGPoint pathOrigin = textFrame_->path().origin;
    const auto& lines = textFrame_->lines();
    const auto& origins = textFrame_->lineOrigins();
    // Pictures and runs are walked together in order: each picture takes the first run holding its
    // location, so images_ must be sorted by location.
    for (size_t i = 0; i < lines.size() && current < images_.size(); ++i) {
        for (const auto& run : lines[i]->glyphRuns()) {
            if (current >= images_.size()) break;
            if (!labelRangeHoldsIndex(run->stringRange(), images_[current].location)) continue;
            // Run rects are relative to the frame's path, so the path origin is added.
            CGRect rect = CGRectOffset(labelRunRect(*lines[i], *run, origins[i]), pathOrigin.x, pathOrigin.y);
            placed.emplace_back(images_[current].image, rect);
            ++current;
        }
    }
    for (const auto& [image, rect] : placed)
        if (image) labelDrawImageInFlippedRect(context, *image, rect);
}
