/*
 * Turns an HTML string into a flat node tree and lays that tree out as positioned text runs, link
 * areas and boxes for pictures, rules and form controls. WebPageReader walks the markup once with
 * a stack of open elements and appends each node after its parent, so every subtree is a
 * contiguous run of indices, which options() relies on. WebPageLayouter then visits the tree depth
 * first under an inherited style, gathers words and boxes into the current line and, when the line
 * fills or a block ends, gives each item its frame against one shared baseline. Vertical margins
 * between blocks collapse to the largest one and are added only when content follows.
 */
#include "Platform/UIKit/UIWebPageLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/TextMeasurer.h"
#include "Platform/UIKit/UIFont.h"

namespace {

// Lowers byte by byte with std::tolower, so the result has exactly the length of the input.
std::string webPageLower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The HTML white-space characters; vertical tab is not among them, unlike std::isspace used in
// UIWebPageCollapseWhiteSpace.
bool webPageSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view webPageTrim(std::string_view s) {
    while (!s.empty() && webPageSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && webPageSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool webPageOneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// Elements that never take children: the reader adds them but never pushes them on the open stack.
bool webPageVoidTag(std::string_view t) {
    return webPageOneOf(t, {"br", "hr", "img", "input", "meta", "link", "base", "col", "area", "wbr", "source", "param",
                            "embed", "keygen", "track"});
}

// Elements whose contents are never shown (read as raw text up to their end tag).
bool webPageRawTextTag(std::string_view t) { return webPageOneOf(t, {"script", "style", "title"}); }

// Elements that end a paragraph still open.
bool webPageClosesParagraph(std::string_view t) {
    return webPageOneOf(t, {"p", "div", "ul", "ol", "li", "h1", "h2", "h3", "h4", "h5", "h6", "table", "form", "hr",
                            "pre", "blockquote", "dl", "center", "section", "article", "header", "footer", "nav"});
}

bool webPageBlockTag(std::string_view t) {
    return webPageOneOf(t, {"html", "body", "div", "p", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "table",
                            "tbody", "thead", "tfoot", "tr", "form", "center", "blockquote", "pre", "dl", "dt", "dd",
                            "section", "article", "header", "footer", "nav", "caption", "fieldset"});
}

// Only a positive, finite leading number counts, and at most 32 characters are read; a missing,
// empty, percentage or unreadable value gives 0. " 120px" gives 120, "50%" gives 0.
double webPageNumber(const std::string* text) {
    if (!text) return 0;
    std::string_view s = webPageTrim(*text);
    if (s.empty() || s.back() == '%') return 0;
    double v = std::strtod(std::string(s.substr(0, 32)).c_str(), nullptr);
    return std::isfinite(v) && v > 0 ? v : 0;
}

// Reads #rgb, #rrggbb, rgb(r, g, b) and a few names; "#f80" gives 255, 136, 0 over 255, since each
// short digit is repeated by multiplying by 17.
std::optional<CGColor> webPageColour(std::string_view text) {
    std::string s = webPageLower(webPageTrim(text));
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    // Any character that is not a hex digit rejects the colour; only 3 or 6 digits are accepted.
    if (!s.empty() && s[0] == '#') {
        std::vector<int> d;
        for (size_t i = 1; i < s.size(); ++i) {
            if (hex(s[i]) < 0) return std::nullopt;
            d.push_back(hex(s[i]));
        }
        if (d.size() == 3) return CGColor::rgba(d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0);
        if (d.size() == 6)
            return CGColor::rgba((d[0] * 16 + d[1]) / 255.0, (d[2] * 16 + d[3]) / 255.0, (d[4] * 16 + d[5]) / 255.0);
        return std::nullopt;
    }
    // The three components are cut at commas and the closing parenthesis and clamped to 0..255, so
    // "rgb(300, 20, 0)" gives full red.
    if (s.rfind("rgb(", 0) == 0 && s.back() == ')') {
        double c[3] = {0, 0, 0};
        size_t p = 4;
        for (int i = 0; i < 3; ++i) {
            size_t end = s.find_first_of(",)", p);
            // Fewer than three components give no colour.
            if (end == std::string::npos) return std::nullopt;
            c[i] = std::clamp(std::strtod(s.substr(p, end - p).c_str(), nullptr), 0.0, 255.0) / 255.0;
            p = end + 1;
        }
        return CGColor::rgba(c[0], c[1], c[2]);
    }
    // An unknown name gives no colour, so the caller keeps the inherited one.
    static const std::map<std::string, CGColor> named = {
        {"black", CGColor::rgba(0, 0, 0)},       {"white", CGColor::rgba(1, 1, 1)},
        {"red", CGColor::rgba(1, 0, 0)},         {"green", CGColor::rgba(0, 0.5, 0)},
        {"blue", CGColor::rgba(0, 0, 1)},        {"gray", CGColor::rgba(0.5, 0.5, 0.5)},
        {"grey", CGColor::rgba(0.5, 0.5, 0.5)},  {"orange", CGColor::rgba(1, 0.65, 0)},
        {"yellow", CGColor::rgba(1, 1, 0)},      {"purple", CGColor::rgba(0.5, 0, 0.5)},
        {"silver", CGColor::rgba(0.75, 0.75, 0.75)}, {"maroon", CGColor::rgba(0.5, 0, 0)},
        {"navy", CGColor::rgba(0, 0, 0.5)},
    };
    auto it = named.find(s);
    if (it == named.end()) return std::nullopt;
    return it->second;
}

// The value of one property of a style attribute ("color: red; text-align: center").
std::optional<std::string> webPageStyleProperty(const std::string* style, std::string_view property) {
    // Splits the declarations on ';' and answers the first whose name matches; the value comes
    // back trimmed and lowered.
    if (!style) return std::nullopt;
    std::string_view rest = *style;
    while (!rest.empty()) {
        size_t semi = rest.find(';');
        std::string_view item = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        size_t colon = item.find(':');
        // A declaration without ':', such as the empty one after a trailing ';', is skipped.
        if (colon == std::string_view::npos) continue;
        if (webPageLower(webPageTrim(item.substr(0, colon))) == property)
            return webPageLower(webPageTrim(item.substr(colon + 1)));
    }
    return std::nullopt;
}

// Reads tags and texts into the node tree.
class WebPageReader {
public:
    // low_ has the same length as html_, so tags and end markers are matched case-blind in low_
    // while text and values are cut from html_ at the same offsets. Node 0 is the document root
    // and stays at the bottom of the open stack.
    explicit WebPageReader(std::string_view html) : html_(html), low_(webPageLower(html)) {
        nodes_.push_back(UIWebPageNode{"#document", {}, {}, UIWebPageNode::kNone, {}});
        open_.push_back(0);
    }

    // Text gathers in text_ until a tag, so text interrupted only by comments or declarations
    // becomes one node.
    std::vector<UIWebPageNode> read() {
        size_t i = 0, n = html_.size();
        while (i < n) {
            if (html_[i] != '<') {
                size_t next = html_.find('<', i);
                if (next == std::string_view::npos) next = n;
                text_.append(html_.substr(i, next - i));
                i = next;
                continue;
            }
            // A comment with no end swallows the rest of the page.
            if (low_.compare(i, 4, "<!--") == 0) {
                size_t end = low_.find("-->", i + 4);
                i = end == std::string::npos ? n : end + 3;
                continue;
            }
            char next = i + 1 < n ? html_[i + 1] : '\0';
            // Declarations such as a doctype and processing instructions are skipped up to the
            // next '>'.
            if (next == '!' || next == '?') {
                size_t end = html_.find('>', i);
                i = end == std::string_view::npos ? n : end + 1;
                continue;
            }
            // An end tag needs a letter after "</"; its name stops at the first character that is
            // not a letter, digit or '-', and the rest up to '>' is ignored.
            if (next == '/' && i + 2 < n && std::isalpha(static_cast<unsigned char>(html_[i + 2]))) {
                size_t p = i + 2;
                while (p < n && (std::isalnum(static_cast<unsigned char>(html_[p])) || html_[p] == '-')) ++p;
                std::string name = low_.substr(i + 2, p - i - 2);
                size_t end = html_.find('>', p);
                i = end == std::string_view::npos ? n : end + 1;
                flushText();
                close(name);
                continue;
            }
            if (std::isalpha(static_cast<unsigned char>(next))) {
                flushText();
                i = readTag(i);
                continue;
            }
            // A '<' that starts no tag, comment or end tag is kept as text, as in "a < b".
            text_ += '<';
            ++i;
        }
        flushText();
        return std::move(nodes_);
    }

private:
    // Links both ways: the node takes the innermost open element as its parent and that parent
    // lists the new index.
    size_t add(UIWebPageNode node) {
        node.parent = open_.back();
        size_t index = nodes_.size();
        nodes_.push_back(std::move(node));
        nodes_[nodes_[index].parent].children.push_back(index);
        return index;
    }

    void flushText() {
        if (text_.empty()) return;
        UIWebPageNode node;
        // Entities are decoded once over the whole gathered text.
        node.text = UIWebPageDecodeEntities(text_);
        text_.clear();
        add(std::move(node));
    }

    // Closes the innermost open element with the tag, unless one of the stop tags is nearer.
    void closeOpen(std::initializer_list<std::string_view> tags, std::initializer_list<std::string_view> stops) {
        // Walks from the innermost open element down to, not including, the root; a stop tag met
        // first ends the search, so a <div> opening inside a <li> inside a <p> leaves that <p>
        // open.
        for (size_t k = open_.size(); k-- > 1;) {
            const std::string& tag = nodes_[open_[k]].tag;
            if (webPageOneOf(tag, tags)) {
                open_.resize(k);
                return;
            }
            if (webPageOneOf(tag, stops)) return;
        }
    }

    // An end tag with no open element of its name is ignored.
    void close(const std::string& name) {
        if (name == "br") {  // </br> reads as <br>
            add(UIWebPageNode{"br", {}, {}, UIWebPageNode::kNone, {}});
            return;
        }
        // Closing an element also closes every element opened inside it.
        for (size_t k = open_.size(); k-- > 1;)
            if (nodes_[open_[k]].tag == name) {
                open_.resize(k);
                return;
            }
    }

    // Reads the tag starting at i; answers where reading goes on.
    size_t readTag(size_t i) {
        // Tag names take letters, digits, '-' and ':'.
        size_t n = html_.size(), p = i + 1;
        while (p < n && (std::isalnum(static_cast<unsigned char>(html_[p])) || html_[p] == '-' || html_[p] == ':')) ++p;
        UIWebPageNode node;
        node.tag = low_.substr(i + 1, p - i - 1);
        // Slashes between attributes are skipped like white space.
        while (p < n) {
            while (p < n && (webPageSpace(html_[p]) || html_[p] == '/')) ++p;
            if (p >= n) break;
            if (html_[p] == '>') {
                ++p;
                break;
            }
            size_t nameStart = p;
            while (p < n && !webPageSpace(html_[p]) && html_[p] != '=' && html_[p] != '>' && html_[p] != '/') ++p;
            if (p == nameStart) {  // a stray '=' or the like
                ++p;
                continue;
            }
            std::string name = low_.substr(nameStart, p - nameStart);
            std::string value;
            size_t q = p;
            while (q < n && webPageSpace(html_[q])) ++q;
            // A name with no '=' gets an empty value, so its presence can still be tested, as with
            // selected and disabled.
            if (q < n && html_[q] == '=') {
                p = q + 1;
                while (p < n && webPageSpace(html_[p])) ++p;
                if (p < n && (html_[p] == '"' || html_[p] == '\'')) {
                    // A quote left open runs to the end of the page.
                    size_t end = html_.find(html_[p], p + 1);
                    if (end == std::string_view::npos) end = n;
                    value = UIWebPageDecodeEntities(html_.substr(p + 1, end - p - 1));
                    p = std::min(n, end + 1);
                } else {
                    size_t start = p;
                    while (p < n && !webPageSpace(html_[p]) && html_[p] != '>') ++p;
                    value = UIWebPageDecodeEntities(html_.substr(start, p - start));
                }
            }
            // The first of a repeated attribute is kept, and at most kMaximumAttributes are stored
            // per element.
            if (node.attributes.size() < UIWebPageDocument::kMaximumAttributes && !node.attribute(name))
                node.attributes.emplace_back(std::move(name), std::move(value));
        }
        // Copied because node is moved away below.
        const std::string tag = node.tag;
        if (tag == "textarea") return readTextArea(std::move(node), p);
        if (webPageRawTextTag(tag)) {
            // Never shown: skipped up to the end tag (or the end of the page).
            size_t end = low_.find("</" + tag, p);
            if (end == std::string::npos) return n;
            size_t gt = html_.find('>', end);
            return gt == std::string_view::npos ? n : gt + 1;
        }
        // Implied ends: a block that closes paragraphs ends an open <p>, unless a container such
        // as a div, cell or list stands nearer; "<p>a<div>b" makes the p and the div siblings.
        if (webPageClosesParagraph(tag))
            closeOpen({"p"}, {"div", "li", "td", "th", "body", "html", "form", "table", "ul", "ol", "blockquote", "button"});
        // A new <li> closes the previous item of the same list but not an item of an outer list.
        if (tag == "li") closeOpen({"li"}, {"ul", "ol"});
        if (tag == "tr") closeOpen({"tr"}, {"table"});
        if (tag == "td" || tag == "th") closeOpen({"td", "th"}, {"tr", "table"});
        // A new option closes the previous option, and a new optgroup also the previous group,
        // without leaving the select.
        if (tag == "option" || tag == "optgroup") closeOpen({"option"}, {"select", "optgroup"});
        if (tag == "optgroup") closeOpen({"optgroup"}, {"select"});
        // Added under the innermost element still open after those implied ends.
        size_t index = add(std::move(node));
        // Deeper nesting goes on at the deepest level.
        if (!webPageVoidTag(tag) && open_.size() < UIWebPageDocument::kMaximumDepth) open_.push_back(index);
        return p;
    }

    // A text area's text is what stands up to its end tag (or the end of the page):
    // one text child, its first line break dropped as browsers do.
    size_t readTextArea(UIWebPageNode node, size_t p) {
        size_t n = html_.size();
        // Found in the lowered copy, so an upper-case end tag also ends it; entities inside are
        // decoded but no tags are read.
        size_t end = low_.find("</textarea", p);
        if (end == std::string::npos) end = n;
        std::string_view raw = html_.substr(p, end - p);
        // "\r\nhello" keeps "hello"; one lone '\n' or '\r' is dropped the same way.
        if (raw.substr(0, 2) == "\r\n") raw.remove_prefix(2);
        else if (!raw.empty() && (raw.front() == '\n' || raw.front() == '\r')) raw.remove_prefix(1);
        size_t index = add(std::move(node));
        // An empty text area gets no text child.
        if (!raw.empty()) {
            open_.push_back(index);
            UIWebPageNode text;
            text.text = UIWebPageDecodeEntities(raw);
            add(std::move(text));
            open_.pop_back();
        }
        // Without an end tag the text area runs to the end of the page.
        if (end == n) return n;
        size_t gt = html_.find('>', end);
        return gt == std::string_view::npos ? n : gt + 1;
    }

    std::string_view html_;
    std::string low_;
    std::vector<UIWebPageNode> nodes_;
    std::vector<size_t> open_;
    std::string text_;
};

// ---------------------------------------------------------------- layout

enum class WebPageAlign { Left, Center, Right };

// Room kept on each side of and below a form control.
constexpr double kWebPageControlMargin = 3;

// The style passed down the tree; a link carries its href so that runs and boxes inside it become
// link areas.
struct WebPageStyle {
    double size = UIWebPageLayout::kBaseFontSize;
    bool bold = false, italic = false, underline = false;
    CGColor color = CGColor::rgba(0, 0, 0);
    std::string href;
    bool link = false;
};

// A piece of a line: a word, a blank or a box.
struct WebPageItem {
    bool box = false, blank = false;
    std::string text;
    WebPageStyle style;
    std::shared_ptr<UIFont> font;
    double width = 0, ascent = 0, descent = 0;
    double inset = 0;  // a box's room on each side
    UIWebPageBox boxValue;
};

// Length of a UTF-8 sequence from its lead byte; a continuation or invalid byte counts as one, so
// 0xE4 gives 3 and 0x9F gives 1.
size_t webPageCodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Ideographs, kana, hangul and full-width forms break anywhere.
bool webPageBreaksAnywhere(std::string_view s, size_t i, size_t length) {
    // Decodes the three- or four-byte sequence to its code point; one- and two-byte characters
    // never break inside a word.
    if (length < 3) return false;
    unsigned code = length == 3 ? ((s[i] & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)
                                : ((s[i] & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
    return code >= 0x2E80;
}

class WebPageLayouter {
public:
    // Content runs between kBodyMargin on each side, right_ staying at least a point past left_ on
    // very narrow widths. The body margin starts as pending margin, so the first line sits
    // kBodyMargin down.
    WebPageLayouter(const UIWebPageDocument& document, double width, const UIWebPageLayout::PictureSize& pictureSize)
        : doc_(document), pictureSize_(pictureSize) {
        out_.width = width;
        left_ = UIWebPageLayout::kBodyMargin;
        right_ = std::max(left_ + 1, width - UIWebPageLayout::kBodyMargin);
        margin_ = UIWebPageLayout::kBodyMargin;
    }

    UIWebPageLayout run() {
        visitChildren(0, WebPageStyle());
        flushLine(false);
        // Height is the last line's bottom plus the pending margin, at least kBodyMargin, rounded
        // up; a page that placed nothing is 0 high.
        out_.height = placed_ ? std::ceil(y_ + std::max(margin_, UIWebPageLayout::kBodyMargin)) : 0;
        return std::move(out_);
    }

private:
    // Fonts are cached per size, bold and italic; bold wins over italic, so bold italic text is
    // drawn bold.
    std::shared_ptr<UIFont> fontFor(const WebPageStyle& s) {
        auto key = std::make_tuple(s.size, s.bold, s.italic);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        auto font = s.bold ? UIFont::boldSystemFontOfSize(s.size)
                           : s.italic ? UIFont::italicSystemFontOfSize(s.size) : UIFont::systemFontOfSize(s.size);
        fonts_[key] = font;
        return font;
    }

    void visitChildren(size_t index, const WebPageStyle& style) {
        for (size_t child : doc_.node(index).children) visit(child, style);
    }

    // Refines a copy of the inherited style: <h2> gives 22 points bold, <a href> blue and
    // underlined, <font size=3> 16 points. A colour in the style attribute is applied last and
    // overrides a <font> colour.
    WebPageStyle styled(const UIWebPageNode& node, WebPageStyle s) {
        const std::string& tag = node.tag;
        if (tag == "b" || tag == "strong" || tag == "th") s.bold = true;
        if (tag == "em" || tag == "i") s.italic = true;
        if (tag == "u") s.underline = true;
        static const std::map<std::string, double> headings = {{"h1", 26}, {"h2", 22}, {"h3", 18}, {"h4", 16}, {"h5", 14}, {"h6", 12}};
        if (auto h = headings.find(tag); h != headings.end()) {
            s.size = h->second;
            s.bold = true;
        }
        if (tag == "a")
            if (const std::string* href = node.attribute("href")) {
                s.href = *href;
                s.link = true;
                s.underline = true;
                s.color = CGColor::rgba(0, 0, 0.8);
            }
        if (tag == "font") {
            if (auto c = node.attribute("color") ? webPageColour(*node.attribute("color")) : std::nullopt) s.color = *c;
            // Sizes 1 to 7 index the table and anything larger takes the last entry: size=9 gives
            // 48, size=2.5 gives 13.
            if (double size = webPageNumber(node.attribute("size")); size >= 1) {
                static const double sizes[] = {10, 13, 16, 18, 24, 32, 48};
                s.size = sizes[std::min(6, int(size) - 1)];
            }
        }
        if (auto colour = webPageStyleProperty(node.attribute("style"), "color"))
            if (auto c = webPageColour(*colour)) s.color = *c;
        return s;
    }

    // text-align in the style outweighs an align attribute, which outweighs <center>; an unknown
    // value gives none, so the inherited alignment stays.
    std::optional<WebPageAlign> alignOf(const UIWebPageNode& node) {
        std::optional<std::string> value;
        if (node.tag == "center") value = "center";
        if (const std::string* a = node.attribute("align")) value = webPageLower(webPageTrim(*a));
        if (auto t = webPageStyleProperty(node.attribute("style"), "text-align")) value = *t;
        if (!value) return std::nullopt;
        if (*value == "center") return WebPageAlign::Center;
        if (*value == "right") return WebPageAlign::Right;
        if (*value == "left") return WebPageAlign::Left;
        return std::nullopt;
    }

    void visit(size_t index, const WebPageStyle& inherited) {
        const UIWebPageNode& node = doc_.node(index);
        if (node.isText()) return addText(node.text, inherited);
        const std::string& tag = node.tag;
        // Whole subtrees left out: options are shown by their select, and the rest is never drawn.
        if (webPageOneOf(tag, {"head", "script", "style", "title", "template", "option", "optgroup", "noscript",
                               "iframe", "object", "svg", "map"}))
            return;
        WebPageStyle style = styled(node, inherited);
        // A <br> ends the line; on an empty line it still moves down one line of the base font.
        if (tag == "br") return flushLine(true);
        if (tag == "img") return addPicture(index, style);
        if (tag == "input") return addInput(index, style);
        if (tag == "button") return addButton(index, doc_.textContent(index), style);
        if (tag == "textarea") return addTextArea(index, style);
        if (tag == "select") return addSelect(index, style);
        // The line is ended, then a one-point rule across the current content width with 8 points
        // of margin above and below.
        if (tag == "hr") {
            flushLine(false);
            addMargin(8);
            takeMargin();
            UIWebPageBox rule;
            rule.kind = UIWebPageBox::Rule;
            rule.node = index;
            rule.frame = CGRectMake(left_, y_, right_ - left_, 1);
            out_.boxes.push_back(rule);
            y_ += 1;
            placed_ = true;
            addMargin(8);
            return;
        }
        // Cells flow inline: a 16-point spacer parts a cell from what precedes it on the line, so
        // a table row reads as one line.
        if (tag == "td" || tag == "th") {
            if (!line_.empty()) addSpacer(16);
            return visitChildren(index, style);
        }
        // Other inline elements only pass their style down.
        if (!webPageBlockTag(tag)) return visitChildren(index, style);

        // A block starts on a new line; margins merge through addMargin, so two paragraphs of
        // 16-point text stand 12 points apart, not 24.
        flushLine(false);
        double before = 0, after = 0, indent = 0;
        if (tag == "p" || tag == "blockquote" || tag == "dl") before = after = style.size * 0.75;
        if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') before = after = style.size * 0.5;
        if (tag == "ul" || tag == "ol") {
            // A list nested in an <li> gets no vertical margin; every list indents 28 points.
            before = after = doc_.ancestor(index, "li") == UIWebPageNode::kNone ? style.size * 0.5 : 0;
            indent = 28;
        }
        if (tag == "blockquote") indent = 28;
        if (tag == "form") after = style.size * 0.5;
        addMargin(before);
        double savedLeft = left_, savedRight = right_;
        WebPageAlign savedAlign = align_;
        // Indentation never leaves less than one point of line.
        left_ = std::min(left_ + indent, right_ - 1);
        if (tag == "blockquote") right_ = std::max(left_ + 1, right_ - indent);
        if (auto a = alignOf(node)) align_ = *a;
        // Each list keeps its own counter on lists_, so nested lists number separately.
        if (tag == "ul" || tag == "ol") lists_.push_back({tag == "ol", 0});
        if (tag == "li") {
            std::string marker = "•";
            // The third item of an <ol> gets "3."; unordered items get a bullet. The marker waits
            // in marker_ and is drawn with the item's first line.
            if (!lists_.empty() && lists_.back().ordered) marker = std::to_string(++lists_.back().count) + ".";
            marker_ = {marker, style};
        }
        visitChildren(index, style);
        flushLine(false);
        if (tag == "li" && marker_) {  // an empty item still shows its marker
            takeMargin();
            y_ += emitMarker(std::nullopt);
            placed_ = true;
        }
        if (tag == "ul" || tag == "ol") lists_.pop_back();
        // Indentation and alignment are restored, so they hold only inside the block.
        left_ = savedLeft;
        right_ = savedRight;
        align_ = savedAlign;
        addMargin(after);
    }

    // Margins collapse: the pending margin is the largest asked for since the last content, and
    // takeMargin adds it once.
    void addMargin(double m) { margin_ = std::max(margin_, m); }
    void takeMargin() {
        y_ += margin_;
        margin_ = 0;
    }

    // A run of white space becomes one blank, and a character that breaks anywhere becomes a word
    // of its own, so such text can wrap between any two characters.
    void addText(const std::string& text, const WebPageStyle& style) {
        auto font = fontFor(style);
        size_t i = 0, n = text.size();
        std::string word;
        auto flushWord = [&] {
            if (!word.empty()) addWord(word, style, font);
            word.clear();
        };
        while (i < n) {
            if (webPageSpace(text[i])) {
                flushWord();
                while (i < n && webPageSpace(text[i])) ++i;
                addBlank(style, font);
                continue;
            }
            // The length is capped at what is left, so a sequence cut off at the end never reads
            // past the string.
            size_t length = std::min(webPageCodePointLength(static_cast<unsigned char>(text[i])), n - i);
            if (webPageBreaksAnywhere(text, i, length)) {
                flushWord();
                addWord(text.substr(i, length), style, font);
            } else {
                word.append(text, i, length);
            }
            i += length;
        }
        flushWord();
    }

    // Ascent is the line height less the descent, so ascent plus descent equals the font's line
    // height.
    WebPageItem textItem(std::string text, const WebPageStyle& style, const std::shared_ptr<UIFont>& font) {
        WebPageItem item;
        FontMetrics m = TextMeasurer::shared().metrics(*font);
        item.text = std::move(text);
        item.style = style;
        item.font = font;
        item.width = TextMeasurer::shared().lineWidth(item.text, *font);
        item.descent = -m.descender;
        item.ascent = m.lineHeight - item.descent;
        return item;
    }

    void addBlank(const WebPageStyle& style, const std::shared_ptr<UIFont>& font) {
        // No blank starts a line and two blanks never follow each other, even across elements.
        if (line_.empty() || line_.back().blank) return;
        WebPageItem item = textItem(" ", style, font);
        item.blank = true;
        line_.push_back(std::move(item));
        // A blank never wraps the line; one left at its end is trimmed when the line is flushed.
        x_ += line_.back().width;
    }

    // A spacer has no font, which is how flushLine tells it from a blank word.
    void addSpacer(double width) {
        WebPageItem item;
        item.blank = true;
        item.width = width;
        line_.push_back(std::move(item));
        x_ += width;
    }

    void addWord(const std::string& word, const WebPageStyle& style, const std::shared_ptr<UIFont>& font) {
        WebPageItem item = textItem(word, style, font);
        double room = right_ - left_;
        // A word wider than the whole line is cut into the longest prefixes that fit, each
        // measured anew; every piece holds at least one character, so even a very narrow line
        // makes progress.
        if (item.width > room) {
            // Wider than the line: broken between characters.
            size_t start = 0;
            while (start < word.size()) {
                size_t end = start + std::min(webPageCodePointLength(static_cast<unsigned char>(word[start])), word.size() - start);
                while (end < word.size()) {
                    size_t next = end + std::min(webPageCodePointLength(static_cast<unsigned char>(word[end])), word.size() - end);
                    if (TextMeasurer::shared().lineWidth(std::string_view(word).substr(start, next - start), *font) > room) break;
                    end = next;
                }
                place(textItem(word.substr(start, end - start), style, font));
                start = end;
            }
            return;
        }
        place(std::move(item));
    }

    void place(WebPageItem item) {
        // Wraps before the item when it would pass the right edge, unless the line so far holds
        // only blanks; an item wider than the line still takes a line of its own.
        if (x_ + item.width > right_ - left_ && hasContent()) flushLine(false);
        x_ += item.width;
        line_.push_back(std::move(item));
    }

    bool hasContent() const {
        // Blanks and spacers alone do not count as content.
        return std::any_of(line_.begin(), line_.end(), [](const WebPageItem& i) { return !i.blank; });
    }

    // Form controls keep a little room around them, as browsers draw them.
    void addBox(UIWebPageBox box, const WebPageStyle& style) {
        WebPageItem item;
        item.box = true;
        item.style = style;
        // Pictures get no room; controls get kWebPageControlMargin on each side and below, and
        // their ascent is their height plus that room, so their bottom sits on the baseline.
        const double room = box.kind == UIWebPageBox::Picture ? 0 : kWebPageControlMargin;
        item.inset = room;
        item.width = box.frame.size.width + 2 * room;
        item.ascent = box.frame.size.height + room;
        item.descent = room;
        item.boxValue = std::move(box);
        place(std::move(item));
    }

    void addPicture(size_t index, const WebPageStyle& style) {
        const UIWebPageNode& node = doc_.node(index);
        const double cap = UIWebPageLayout::kMaximumPictureSide;
        // Attribute sizes are capped at kMaximumPictureSide; width alone keeps the natural ratio,
        // so width=200 on a 400×300 picture gives 200×150, and without a natural size it gives a
        // square.
        double w = std::min(cap, webPageNumber(node.attribute("width")));
        double h = std::min(cap, webPageNumber(node.attribute("height")));
        std::optional<CGSize> natural = pictureSize_ ? pictureSize_(index) : std::nullopt;
        // A natural size that is zero or negative in either side is not used.
        if (natural && (natural->width <= 0 || natural->height <= 0)) natural.reset();
        if (w > 0 && h <= 0) h = natural ? w * natural->height / natural->width : w;
        else if (h > 0 && w <= 0) w = natural ? h * natural->width / natural->height : h;
        else if (w <= 0 && h <= 0) {
            w = natural ? std::min(cap, natural->width) : UIWebPageLayout::kPlaceholderSide;
            h = natural ? std::min(cap, natural->height) : UIWebPageLayout::kPlaceholderSide;
        }
        double room = right_ - left_;
        // Too wide for the line: scaled down keeping the ratio, so 600×300 in 400 points of room
        // becomes 400×200.
        if (w > room) {
            h = h * room / w;
            w = room;
        }
        UIWebPageBox box;
        box.kind = UIWebPageBox::Picture;
        box.node = index;
        // Rounded, and at least 1×1.
        box.frame = CGRectMake(0, 0, std::max(1.0, std::round(w)), std::max(1.0, std::round(h)));
        addBox(std::move(box), style);
    }

    void addInput(size_t index, const WebPageStyle& style) {
        const UIWebPageNode& node = doc_.node(index);
        std::string type = node.inputType();
        if (type == "checkbox" || type == "radio") {
            UIWebPageBox box;
            box.kind = type == "radio" ? UIWebPageBox::RadioButton : UIWebPageBox::CheckBox;
            box.node = index;
            box.frame = CGRectMake(0, 0, UIWebPageLayout::kToggleSide, UIWebPageLayout::kToggleSide);
            return addBox(std::move(box), style);
        }
        // These inputs take no space on the page.
        if (type == "hidden" || type == "file" || type == "image") return;
        if (type == "submit" || type == "button" || type == "reset") {
            const std::string* value = node.attribute("value");
            // A submit button without a value gets a fixed default title; the other buttons get an
            // empty one.
            return addButton(index, value ? *value : (type == "submit" ? "提交" : ""), style);
        }
        UIWebPageBox box;
        // Every other type, unknown ones included, is laid out as a text field.
        box.kind = type == "password" ? UIWebPageBox::PasswordField : UIWebPageBox::TextField;
        box.node = index;
        box.frame = CGRectMake(0, 0, std::min(UIWebPageLayout::kFieldWidth, right_ - left_ - 2 * kWebPageControlMargin), UIWebPageLayout::kFieldHeight);
        addBox(std::move(box), style);
    }

    // A control as wide as asked, no wider than the line.
    double controlWidth(double wanted) const {
        // Wanted 150.2 on a 100-point line with 3-point margins gives min(151, 94) = 94, and never
        // less than 1.
        return std::max(1.0, std::min(std::ceil(wanted), right_ - left_ - 2 * kWebPageControlMargin));
    }

    void addTextArea(size_t index, const WebPageStyle& style) {
        const UIWebPageNode& node = doc_.node(index);
        double rows = std::floor(webPageNumber(node.attribute("rows")));
        double cols = std::floor(webPageNumber(node.attribute("cols")));
        // rows defaults to kTextAreaRows and is capped at kMaximumRows; cols is capped at 1000 and
        // sets the width from the column width plus the inset on both sides, else the field width.
        rows = rows >= 1 ? std::min(rows, double(UIWebPageLayout::kMaximumRows)) : UIWebPageLayout::kTextAreaRows;
        double width = cols >= 1 ? std::min(cols, 1000.0) * UIWebPageLayout::kTextAreaColumnWidth + 2 * UIWebPageLayout::kTextAreaInset
                                 : UIWebPageLayout::kFieldWidth;
        UIWebPageBox box;
        box.kind = UIWebPageBox::TextArea;
        box.node = index;
        box.frame = CGRectMake(0, 0, controlWidth(width),
                               rows * UIWebPageLayout::kTextAreaLineHeight + 2 * UIWebPageLayout::kTextAreaInset);
        addBox(std::move(box), style);
    }

    void addSelect(size_t index, const WebPageStyle& style) {
        // As wide as the widest option label plus kSelectRoom, at least kSelectMinimumWidth and no
        // wider than the line.
        double widest = 0;
        auto font = UIWebPageLayout::controlFont();
        for (auto& option : doc_.options(index))
            widest = std::max(widest, TextMeasurer::shared().lineWidth(option.label, *font));
        UIWebPageBox box;
        box.kind = UIWebPageBox::Select;
        box.node = index;
        box.frame = CGRectMake(0, 0, controlWidth(std::max(UIWebPageLayout::kSelectMinimumWidth, widest + UIWebPageLayout::kSelectRoom)),
                               UIWebPageLayout::kFieldHeight);
        addBox(std::move(box), style);
    }

    void addButton(size_t index, std::string title, const WebPageStyle& style) {
        UIWebPageBox box;
        box.kind = UIWebPageBox::Button;
        box.node = index;
        // The title's width plus 32 points, rounded up and no wider than the line less the control
        // margins.
        double width = TextMeasurer::shared().lineWidth(title, *UIWebPageLayout::buttonFont()) + 32;
        box.frame = CGRectMake(0, 0, std::min(std::ceil(width), right_ - left_ - 2 * kWebPageControlMargin), UIWebPageLayout::kButtonHeight);
        box.title = std::move(title);
        addBox(std::move(box), style);
    }

    // The list item's marker left of the line, on its baseline (at the top of an empty
    // item); answers its height.
    double emitMarker(std::optional<double> baseline) {
        WebPageItem m = textItem(marker_->first, marker_->second, fontFor(marker_->second));
        double height = m.ascent + m.descent;
        // With a baseline the marker's baseline matches the line's; without one its top sits at
        // the current y.
        double top = baseline ? *baseline - m.ascent : y_;
        // Placed 8 points left of the content edge, in the indentation the list made.
        out_.runs.push_back({m.text, m.font, m.style.color, CGRectMake(left_ - m.width - 8, top, m.width, height), false});
        marker_.reset();
        return height;
    }

    // Ends the line; a forced break of an empty line still takes a line's height.
    void flushLine(bool forced) {
        while (!line_.empty() && line_.back().blank) line_.pop_back();
        // With trailing blanks dropped first, an empty line only resets x unless forced; its
        // pending margin stays pending.
        if (line_.empty()) {
            if (forced) {
                takeMargin();
                y_ += TextMeasurer::shared().metrics(*fontFor(WebPageStyle())).lineHeight;
                placed_ = true;
            }
            x_ = 0;
            return;
        }
        // The pending margin goes above the line; the line is as tall as its tallest ascent plus
        // its deepest descent.
        takeMargin();
        double ascent = 0, descent = 0, width = 0;
        for (auto& item : line_) {
            ascent = std::max(ascent, item.ascent);
            descent = std::max(descent, item.descent);
            width += item.width;
        }
        double x = left_;
        // Centring splits the free room: 100 points of content in 300 of room start 100 in; an
        // overfull line starts at the left.
        if (align_ == WebPageAlign::Center) x += std::max(0.0, (right_ - left_ - width) / 2);
        if (align_ == WebPageAlign::Right) x += std::max(0.0, right_ - left_ - width);
        double baseline = y_ + ascent;
        // The list marker is drawn beside the item's first line, on its baseline.
        if (marker_) emitMarker(baseline);
        for (size_t i = 0; i < line_.size();) {
            WebPageItem& item = line_[i];
            if (item.box) {
                // The inset puts the control inside its room and its bottom on the baseline; a box
                // inside a link is also a link area.
                item.boxValue.frame.origin = CGPointMake(x + item.inset, baseline - item.ascent + item.inset);
                if (item.style.link) out_.links.push_back({item.style.href, item.boxValue.frame});
                out_.boxes.push_back(item.boxValue);
                x += item.width;
                ++i;
                continue;
            }
            if (!item.font) {  // a spacer
                x += item.width;
                ++i;
                continue;
            }
            // Words of one style in a row are one run.
            std::string text;
            double runWidth = 0;
            size_t j = i;
            // Neighbouring words with the same font, colour, link and underline join into one run,
            // blanks included, so the blank between two linked words is drawn and tapped with
            // them.
            for (; j < line_.size() && !line_[j].box && line_[j].font && line_[j].font == item.font &&
                   line_[j].style.color == item.style.color && line_[j].style.href == item.style.href &&
                   line_[j].style.underline == item.style.underline;
                 ++j) {
                text += line_[j].text;
                runWidth += line_[j].width;
            }
            // The run's top puts its first item's ascent on the shared baseline, so runs in
            // smaller fonts start lower on the line.
            CGRect frame = CGRectMake(x, baseline - item.ascent, runWidth, item.ascent + item.descent);
            out_.runs.push_back({std::move(text), item.font, item.style.color, frame, item.style.underline});
            if (item.style.link) out_.links.push_back({item.style.href, frame});
            x += runWidth;
            i = j;
        }
        // The next line starts below the deepest descent.
        y_ = baseline + descent;
        placed_ = true;
        line_.clear();
        x_ = 0;
    }

    struct List {
        bool ordered;
        int count;
    };

    const UIWebPageDocument& doc_;
    // Held by reference: the caller's PictureSize must outlive the layouter, which layOut meets by
    // running it at once.
    const UIWebPageLayout::PictureSize& pictureSize_;
    UIWebPageLayout out_;
    std::map<std::tuple<double, bool, bool>, std::shared_ptr<UIFont>> fonts_;
    std::vector<WebPageItem> line_;
    std::vector<List> lists_;
    // The pending list marker and the style it was made in.
    std::optional<std::pair<std::string, WebPageStyle>> marker_;
    // x_ is the width used on the current line, measured from left_; y_ is where the next line's
    // top goes before margin.
    double left_ = 0, right_ = 0, x_ = 0, y_ = 0, margin_ = 0;
    WebPageAlign align_ = WebPageAlign::Left;
    bool placed_ = false;
};

}  // namespace

std::string UIWebPageDecodeEntities(std::string_view s) {
    // The named entities read here; any other name, or a '&' with no ';' within 10 characters,
    // stays as written.
    static const std::map<std::string, std::string, std::less<>> named = {
        {"amp", "&"},    {"lt", "<"},      {"gt", ">"},      {"quot", "\""},  {"apos", "'"},   {"nbsp", " "},
        {"yen", "¥"},    {"copy", "©"},    {"reg", "®"},     {"middot", "·"}, {"hellip", "…"}, {"mdash", "—"},
        {"ndash", "–"},  {"laquo", "«"},   {"raquo", "»"},   {"times", "×"},  {"ldquo", "“"},  {"rdquo", "”"},
    };
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        size_t end = s.find(';', i);
        // "AT&T rocks" has no ';' near the '&', so the '&' is copied and reading goes on.
        if (end == std::string_view::npos || end - i > 10) {
            out += s[i];
            continue;
        }
        std::string_view name = s.substr(i + 1, end - i - 1);
        if (auto it = named.find(name); it != named.end()) {
            out += it->second;
        } else if (name.size() > 1 && name[0] == '#') {
            std::string digits(name.substr(1));
            // Numeric references are decimal or x-prefixed hexadecimal, so "&#65;" and "&#x41;"
            // both give "A"; zero, negatives, surrogates and values past U+10FFFF stay as written.
            long code = digits[0] == 'x' || digits[0] == 'X' ? std::strtol(digits.c_str() + 1, nullptr, 16)
                                                             : std::strtol(digits.c_str(), nullptr, 10);
            if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
                out += s.substr(i, end - i + 1);
            } else if (code < 0x10000) {
                // Converted to UTF-8 through a UTF-16 string.
                out += NSString::fromUTF16(std::u16string(1, char16_t(code)));
            } else {
                // Beyond the basic plane a surrogate pair is built: 0x1F600 gives 0xD83D, 0xDE00.
                code -= 0x10000;
                out += NSString::fromUTF16(std::u16string{char16_t(0xD800 + (code >> 10)), char16_t(0xDC00 + (code & 0x3FF))});
            }
        } else {
            out += s.substr(i, end - i + 1);
        }
        // Reading goes on after the ';'.
        i = end;
    }
    return out;
}

// Names match exactly; the reader stores them lowered.
const std::string* UIWebPageNode::attribute(std::string_view name) const {
    for (auto& [k, v] : attributes)
        if (k == name) return &v;
    return nullptr;
}

std::string UIWebPageNode::inputType() const {
    if (const std::string* type = attribute("type")) return webPageLower(webPageTrim(*type));
    // With no type a <button> counts as submit and anything else as text.
    return tag == "button" ? "submit" : "text";
}

UIWebPageDocument UIWebPageDocument::parse(std::string_view html) {
    UIWebPageDocument document;
    document.nodes_ = WebPageReader(html).read();
    return document;
}

// The nearest enclosing element with the tag, not counting the node itself; kNone when there is
// none.
size_t UIWebPageDocument::ancestor(size_t index, std::string_view tag) const {
    for (size_t p = nodes_[index].parent; p != UIWebPageNode::kNone; p = nodes_[p].parent)
        if (nodes_[p].tag == tag) return p;
    return UIWebPageNode::kNone;
}

std::string UIWebPageDocument::textContent(size_t index) const { return UIWebPageCollapseWhiteSpace(rawText(index)); }

std::string UIWebPageDocument::rawText(size_t index) const {
    std::string text;
    // Depth first without recursion: children come after their parents.
    std::vector<size_t> stack{index};
    while (!stack.empty()) {
        size_t i = stack.back();
        stack.pop_back();
        if (nodes_[i].isText()) text += nodes_[i].text;
        // Children are pushed in reverse, so the first child is popped first and text comes out in
        // document order.
        for (auto it = nodes_[i].children.rbegin(); it != nodes_[i].children.rend(); ++it) stack.push_back(*it);
    }
    return text;
}

// Scans forward from the select while nodes stay in its subtree, which is a contiguous run of
// indices, reading at most kMaximumOptions.
std::vector<UIWebPageOption> UIWebPageDocument::options(size_t select) const {
    std::vector<UIWebPageOption> out;
    // A node's descendants follow it in a row.
    for (size_t i = select + 1; i < nodes_.size() && out.size() < kMaximumOptions; ++i) {
        // Parents always have smaller indices, so climbing stops at the first parent at or below
        // the select; reaching it means the node is inside, anything else ends the scan.
        size_t p = nodes_[i].parent;
        while (p != UIWebPageNode::kNone && p > select) p = nodes_[p].parent;
        if (p != select) break;
        const UIWebPageNode& node = nodes_[i];
        // Options inside a nested select belong to that select and are skipped here.
        if (node.tag != "option" || ancestor(i, "select") != select) continue;
        UIWebPageOption option;
        const std::string* label = node.attribute("label");
        const std::string* value = node.attribute("value");
        // The text is read only when needed: <option value="2">Two</option> gives label "Two" and
        // value "2"; without a value both are "Two".
        std::string text = label && !label->empty() && value ? "" : textContent(i);
        option.label = label && !label->empty() ? *label : text;
        option.value = value ? *value : text;
        option.selected = node.attribute("selected") != nullptr;
        size_t group = ancestor(i, "optgroup");
        // An option is also disabled by a disabled optgroup inside this select.
        option.disabled = node.attribute("disabled") || (group != UIWebPageNode::kNone && group > select &&
                                                         nodes_[group].attribute("disabled"));
        out.push_back(std::move(option));
    }
    return out;
}

// Leading and trailing white space is dropped and inner runs become one space: "  a \n b " gives
// "a b".
std::string UIWebPageCollapseWhiteSpace(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

UIWebPageLayout UIWebPageLayout::layOut(const UIWebPageDocument& document, double width, const PictureSize& pictureSize) {
    return WebPageLayouter(document, width, pictureSize).run();
}

std::shared_ptr<UIFont> UIWebPageLayout::buttonFont() { return UIFont::boldSystemFontOfSize(15); }

std::shared_ptr<UIFont> UIWebPageLayout::controlFont() { return UIFont::systemFontOfSize(15); }

const UIWebPageLink* UIWebPageLayout::linkAt(CGPoint point) const {
    // Searched from the last link added with 2 points of slack on each side, so where areas
    // overlap the later one wins.
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (CGRectContainsPoint(CGRectInset(it->frame, -2, -2), point)) return &*it;
    return nullptr;
}
