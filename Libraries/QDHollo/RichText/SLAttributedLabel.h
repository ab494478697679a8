// The text view of a chat bubble: a label that draws attributed text through the
// text layout, with the emoticon pictures of the rich-text parser in the room their
// placeholders reserve, web links and phone numbers found in the text and coloured,
// a pressed link highlighted, and a tapped link followed (or handed to the delegate).
//
// Setting plain text trims it (blanks and line ends at both ends; CR LF becomes one
// line feed), parses its emoticons and applies the label's font. The layout is made
// once per change and reused for drawing and hit testing; links are detected anew
// for each drawing, measuring and lookup.
//
// The label's own setters (text, font, colour, alignment, line-break mode) restyle
// the attributed text; call them on the SLAttributedLabel (UILabel's are not virtual).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Libraries/QDHollo/RichText/SLRichTextParser.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/UIKit/CTParagraphStyle.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/WeakDelegate.h"

class CTFrame;
class NSAttributedString;
class NSMutableAttributedString;
class UITapGestureRecognizer;
class SLAttributedLabel;

// Every message is optional.
class SLAttributedLabelDelegate {
public:
    virtual ~SLAttributedLabelDelegate() = default;
    // NO keeps the label from following the link.
    virtual bool attributedLabelShouldFollowLink(SLAttributedLabel* label, const NSTextCheckingResult& link) {
        return true;
    }
    // A delegate that takes tapped links itself answers true: the label then opens
    // nothing. The default answers false (not implemented).
    virtual bool attributedLabelDidFollowLink(SLAttributedLabel* label, const NSTextCheckingResult& link) {
        return false;
    }
    // The colour of a link (null: not coloured); it may change the underline style.
    // Nothing (the default) keeps the label's link colour and underline setting.
    virtual std::optional<std::shared_ptr<UIColor>> colorForLinkUnderlineStyle(const NSTextCheckingResult& link,
                                                                                int32_t* underlineStyle) {
        return std::nullopt;
    }
};

// 0 left -> left, 1 centre -> centre, 2 right -> right, 3 justified -> justified,
// anything else -> natural.
CTTextAlignment CTTextAlignmentFromUITextAlignment(int alignment);
// 0 to 5 keep their numbers; anything else is word wrap.
CTLineBreakMode CTLineBreakModeFromUILineBreakMode(int lineBreakMode);

class SLAttributedLabel : public UILabel {
    QD_CLASS(SLAttributedLabel, UILabel)
public:
    // Points around a line (above and below) that still hit its links.
    static constexpr double kLinkVerticalMargin = 5;
    // A touch that ends nearer than this to where it began (in x and in y) is a tap.
    static constexpr int kTapMovement = 10;

    SLAttributedLabel();
    explicit SLAttributedLabel(const CGRect& frame);

    // ---- text
    void setText(const std::string& text);
    // A copy of the attributed text (built from the label's text when none is stored);
    // nullptr when there is none.
    std::shared_ptr<NSMutableAttributedString> attributedText() const;
    // Stores a copy and removes every custom link.
    void setAttributedText(const std::shared_ptr<const NSAttributedString>& text);
    // The pictures, then the text as setAttributedText.
    void setAttStringWithImages(const std::shared_ptr<const NSAttributedString>& text,
                                std::vector<SLRichTextImageInfo> images);
    const std::vector<SLRichTextImageInfo>& images() const { return images_; }

    // ---- the label's properties, applied to the whole attributed text
    void setFont(std::shared_ptr<UIFont> font);
    void setTextColor(std::shared_ptr<UIColor> colour);
    void setTextAlignment(UITextAlignment alignment);
    void setLineBreakMode(UILineBreakMode mode);

    // ---- links
    const WeakDelegate<SLAttributedLabelDelegate>& delegate() const { return delegate_; }
    void setDelegate(WeakDelegate<SLAttributedLabelDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<UIColor>& linkColor() const { return linkColor_; }
    void setLinkColor(std::shared_ptr<UIColor> colour);
    const std::shared_ptr<UIColor>& highlightedLinkColor() const { return highlightedLinkColor_; }
    void setHighlightedLinkColor(std::shared_ptr<UIColor> colour);
    bool underlineLinks() const { return underlineLinks_; }
    void setUnderlineLinks(bool underline);
    // NSTextCheckingTypeLink, plus NSTextCheckingTypePhoneNumber when "tel:0" could be
    // opened when the label was made.
    uint64_t automaticallyAddLinksForType() const { return linkTypes_; }
    void setAutomaticallyAddLinksForType(uint64_t types);
    bool onlyCatchTouchesOnLinks() const { return onlyCatchTouchesOnLinks_; }
    void setOnlyCatchTouchesOnLinks(bool only) { onlyCatchTouchesOnLinks_ = only; }
    void addCustomLinkInRange(const std::string& url, NSRange range);
    void removeAllCustomLinks();
    const std::vector<NSTextCheckingResult>& customLinks() const { return customLinks_; }
    // The link under a touch in progress.
    const std::optional<NSTextCheckingResult>& activeLink() const { return activeLink_; }

    // ---- layout
    bool centerVertically() const { return centerVertically_; }
    void setCenterVertically(bool center);
    bool extendBottomToFit() const { return extendBottomToFit_; }
    void setExtendBottomToFit(bool extend);

    // The attributed text with its links coloured (and underlined when asked).
    std::shared_ptr<NSMutableAttributedString> attributedTextWithLinks() const;
    // The first detected link holding the index, else the first custom one, else nothing.
    std::optional<NSTextCheckingResult> linkAtCharacterIndex(size_t index) const;
    // The link under a point of the label (lines hit 5 points above and below);
    // nothing before the text has been laid out.
    std::optional<NSTextCheckingResult> linkAtPoint(CGPoint point) const;
    // The laid-out text of the last drawing (dropped by every change).
    const std::shared_ptr<CTFrame>& textFrame() const { return textFrame_; }
    // Where the cached layout lies, in view coordinates.
    CGRect drawingRectInView() const;

    void handleTapGesture(std::shared_ptr<UITapGestureRecognizer> recognizer);

    void setNeedsDisplay() override;
    void setFrame(const CGRect& frame) override;
    void setBounds(const CGRect& bounds) override;
    CGSize sizeThatFits(CGSize size) const override;
    void drawRect(const CGRect& rect) override;
    void drawTextInRect(const CGRect& rect) override;
    std::shared_ptr<UIView> hitTest(CGPoint point, UIEvent* event) override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;

private:
    void setUp();
    // The label's text with its font, colour, alignment and line-break mode; nullptr without text.
    std::shared_ptr<NSMutableAttributedString> attributedTextFromLabel() const;
    std::vector<NSTextCheckingResult> detectedLinks(const NSAttributedString& text) const;
    void styleLink(NSMutableAttributedString& text, const NSTextCheckingResult& link) const;
    void layOutTextFrame(NSMutableAttributedString& text) const;
    void drawActiveLinkHighlightForRect(CGContext& context, const CGRect& rect) const;
    void drawEmoticonImages(CGContext& context) const;
    void followLink(const NSTextCheckingResult& link, bool fromTap);
    CGRect flippedToView(const CGRect& rect) const;

    std::shared_ptr<NSMutableAttributedString> attributedText_;
    std::vector<SLRichTextImageInfo> images_;
    WeakDelegate<SLAttributedLabelDelegate> delegate_;
    std::shared_ptr<UIColor> linkColor_, highlightedLinkColor_;
    bool underlineLinks_ = false;
    uint64_t linkTypes_ = 0;
    bool onlyCatchTouchesOnLinks_ = false;
    bool centerVertically_ = false;
    bool extendBottomToFit_ = false;
    std::vector<NSTextCheckingResult> customLinks_;
    std::optional<NSTextCheckingResult> activeLink_;
    CGPoint touchStartPoint_{};
    // The layout cache: made by the first drawing or hit test after a change.
    mutable std::shared_ptr<CTFrame> textFrame_;
    mutable CGRect drawingRect_{};
};
