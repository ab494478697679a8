// What a web view shows of its page: the HTML read into a small box tree
// (UIWebPageDocument) and laid out at a width (UIWebPageLayout).
//
// Reading never fails: unclosed tags are closed where an enclosing one closes or the
// page ends, a <p>, <li>, <tr> or cell closes the one still open as browsers do,
// stray end tags are dropped, nesting deeper than kMaximumDepth goes on at that depth,
// and comments, <!...> declarations and the contents of <head>, <script>, <style> and
// <title> are left out. A <textarea>'s text is read as it stands up to its end tag (one
// text child, entities decoded, a first line break dropped); an <option> or <optgroup>
// closes the option still open. Entities are decoded in texts and attribute values.
//
// Layout is one column: block elements (html, body, div, p, h1–h4, ul, ol, li, table
// rows, form, center, blockquote, hr, br) stack vertically, inline content (text, a,
// b/strong, em/i, span, font, img, input, button, textarea, select) flows in lines wrapped with the
// installed text measurer (between words, and between any two CJK characters; a word
// wider than the line is broken between characters). Styles read: the tags' own
// (headings, bold, italic, links in blue underlined), `align` attributes, <center>,
// and in `style` attributes only `color` and `text-align`; <font color size>.
// Pictures take their width/height attributes, else their natural size once loaded
// (a square placeholder before that), scaled down to fit the line.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class UIFont;

// The HTML character references pages use, decoded (unknown ones stay as written).
std::string UIWebPageDecodeEntities(std::string_view text);
// Runs of white space as one blank, none at the ends.
std::string UIWebPageCollapseWhiteSpace(std::string_view text);

// One choice of a <select>.
struct UIWebPageOption {
    std::string label;  // its label attribute, else its text
    std::string value;  // its value attribute, else its text
    bool selected = false, disabled = false;
};

struct UIWebPageNode {
    static constexpr size_t kNone = size_t(-1);
    std::string tag;   // lower case; empty for a text node
    std::string text;  // a text node's text, entities decoded
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded
    size_t parent = kNone;
    std::vector<size_t> children;

    bool isText() const { return tag.empty(); }
    // The attribute's value, null when the tag has none.
    const std::string* attribute(std::string_view name) const;
    // The type of an <input> or <button>, trimmed and lower case ("text" or "submit" without one).
    std::string inputType() const;
};

class UIWebPageDocument {
public:
    static constexpr size_t kMaximumDepth = 128;
    static constexpr size_t kMaximumAttributes = 64;

    static UIWebPageDocument parse(std::string_view html);

    // nodes()[0] is the document itself; children come after their parents.
    const std::vector<UIWebPageNode>& nodes() const { return nodes_; }
    const UIWebPageNode& node(size_t index) const { return nodes_[index]; }
    // The nearest ancestor with the tag; kNone without one.
    size_t ancestor(size_t index, std::string_view tag) const;
    // The text inside a node, white space collapsed.
    std::string textContent(size_t index) const;
    // The text inside a node as written (a <textarea>'s initial text).
    std::string rawText(size_t index) const;
    // The options of a <select> in page order (those inside <optgroup>s too, none of a
    // <select> nested in it), at most kMaximumOptions.
    static constexpr size_t kMaximumOptions = 500;
    std::vector<UIWebPageOption> options(size_t select) const;

private:
    std::vector<UIWebPageNode> nodes_;
};

struct UIWebPageTextRun {
    std::string text;
    std::shared_ptr<UIFont> font;
    CGColor color;
    CGRect frame;  // the line box of the run's font
    bool underline = false;
};

struct UIWebPageBox {
    enum Kind { Picture, Rule, TextField, PasswordField, Button, TextArea, CheckBox, RadioButton, Select };
    Kind kind = Picture;
    size_t node = UIWebPageNode::kNone;
    CGRect frame;
    std::string title;  // a button's
};

struct UIWebPageLink {
    std::string href;  // as written
    CGRect frame;
};

struct UIWebPageLayout {
    std::vector<UIWebPageTextRun> runs;
    std::vector<UIWebPageBox> boxes;
    std::vector<UIWebPageLink> links;
    double width = 0, height = 0;  // height 0 when nothing is shown

    static constexpr double kBodyMargin = 8;
    static constexpr double kBaseFontSize = 16;
    static constexpr double kFieldWidth = 240, kFieldHeight = 30, kButtonHeight = 32;
    // A text area: `rows` lines (2 without, at most kMaximumRows), `cols` characters wide.
    static constexpr double kTextAreaLineHeight = 18, kTextAreaInset = 8, kTextAreaColumnWidth = 8;
    static constexpr int kTextAreaRows = 2, kMaximumRows = 50;
    static constexpr double kToggleSide = 20;
    // A select is as wide as its widest option's label set in controlFont, and this
    // for the arrow and the insets.
    static constexpr double kSelectRoom = 36, kSelectMinimumWidth = 60;
    static constexpr double kPlaceholderSide = 60;
    static constexpr double kMaximumPictureSide = 4096;

    // The natural size of a picture node once loaded, nothing before.
    using PictureSize = std::function<std::optional<CGSize>(size_t node)>;
    static UIWebPageLayout layOut(const UIWebPageDocument& document, double width, const PictureSize& pictureSize);
    // The font a button's title is set in (its width follows it).
    static std::shared_ptr<UIFont> buttonFont();
    // The font of text fields, text areas and selects.
    static std::shared_ptr<UIFont> controlFont();
    // The href of the link under a point, if any.
    const UIWebPageLink* linkAt(CGPoint point) const;
};
