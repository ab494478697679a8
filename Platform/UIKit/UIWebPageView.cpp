/*
 * Turns a parsed page into a live view: showPage reads the HTML, makes a real subview for each
 * form control it finds and starts fetching the page's pictures, then layOutAtWidth lays the
 * document out and moves each control onto its box. drawRect paints only rules, pictures or their
 * placeholders and the text runs, since the controls draw themselves. Controls, picture addresses
 * and arrived pictures are all keyed by node index, so maps iterate in page order. A generation
 * counter, bumped by every showPage, lets picture replies for an earlier page be dropped. Taps on
 * links and form submissions are handed to the owning web view.
 */
#include "Platform/UIKit/UIWebPageView.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/QuartzCore/CAClock.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIStringDrawing.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWebPageControls.h"
#include "Platform/UIKit/UIWebView.h"

QD_IMPLEMENT_CLASS(UIWebPageView)

namespace {

// Further than this between touch down and up is a drag, not a tap.
constexpr double kWebPageTapSlop = 10;

// A <button> with no type attribute also counts when inputType() gives it the "submit" default.
bool webPageSubmitButton(const UIWebPageNode& node) {
    return (node.tag == "input" || node.tag == "button") && node.inputType() == "submit";
}

// Line breaks as forms send them: CR LF.
std::string webPageFormLineBreaks(std::string_view text) {
    // A lone CR, a lone LF and a CR LF pair each become one CR LF; for example "a\r\nb\nc\r"
    // becomes "a\r\nb\r\nc\r\n".
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            // Skipping the LF that follows a CR keeps a CR LF pair from turning into two line
            // breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// A clear, non-opaque background lets whatever is behind the page show through wherever nothing is
// drawn.
UIWebPageView::UIWebPageView(UIWebView* webView) : UIView(CGRectZero), webView_(webView) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

void UIWebPageView::showPage(const std::string& html, const std::shared_ptr<NSURL>& pageURL) {
    // Bumping the generation first makes any picture still in flight for the previous page be
    // ignored when it arrives.
    ++generation_;
    for (auto& [node, view] : controls_) {
        // A select's options list is dismissed before its view is removed, so none stays open for
        // a page that is gone.
        if (auto select = std::dynamic_pointer_cast<UIWebPageSelect>(view)) select->dismissOptions();
        view->removeFromSuperview();
    }
    controls_.clear();
    pictureURLs_.clear();
    pictures_.clear();
    pageURL_ = pageURL;
    document_ = UIWebPageDocument::parse(html);
    // The layout stays empty, with height 0, until layOutAtWidth is called for the new document.
    layout_ = UIWebPageLayout();

    // Actions capture a weak reference, so a control firing after this view is gone does nothing.
    WeakRef<UIWebPageView> weak(this);
    const auto& nodes = document_.nodes();
    // Each form's first submit button (what the return key presses), and the radio
    // button that is on in each group: the last one marked checked.
    std::map<size_t, size_t> defaultButtons;
    std::map<std::pair<size_t, std::string>, size_t> radiosOn;
    // try_emplace keeps only the first submit button per form. Plain assignment in radiosOn lets a
    // later checked radio replace an earlier one, and the (form, name) key keeps same-named groups
    // in different forms apart. Buttons outside any form are filed under kNone, which the
    // return-key lookup excludes.
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (webPageSubmitButton(nodes[i])) defaultButtons.try_emplace(document_.ancestor(i, "form"), i);
        const std::string* name = nodes[i].attribute("name");
        if (nodes[i].tag == "input" && nodes[i].inputType() == "radio" && nodes[i].attribute("checked") && name &&
            !name->empty())
            radiosOn[{document_.ancestor(i, "form"), *name}] = i;
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const UIWebPageNode& node = nodes[i];
        if (node.tag == "img") {
            const std::string* src = node.attribute("src");
            auto url = src ? NSURL::URLWithStringRelativeToURL(*src, pageURL) : nullptr;
            std::string scheme = url ? NSString::lowercaseString(url->scheme()) : "";
            // Only http and https addresses with a host are recorded; any other picture has no
            // URL, so pictureOf answers null and it keeps its placeholder.
            if (url && (scheme == "http" || scheme == "https") && !url->host().empty())
                pictureURLs_[i] = url->absoluteString();
            continue;
        }
        if (node.tag == "textarea") {
            auto area = std::make_shared<UITextView>(CGRectZero);
            area->setFont(UIWebPageLayout::controlFont());
            area->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
            area->setAutocorrectionType(UITextAutocorrectionTypeNo);
            area->setText(document_.rawText(i));
            area->layer()->setBorderWidth(1);
            area->layer()->setBorderColor(CGColor::white(0.55));
            controls_[i] = area;
            continue;
        }
        if (node.tag == "select") {
            // The select gets the options as read from the document when the page is shown.
            auto select = std::make_shared<UIWebPageSelect>(document_.options(i));
            controls_[i] = select;
            continue;
        }
        if (node.tag != "input" && node.tag != "button") continue;
        // Only what the layout shows as a control gets a view.
        std::string type = node.inputType();
        if (node.tag == "button" || type == "submit" || type == "button" || type == "reset") {
            auto button = UIButton::buttonWithType(UIButtonTypeRoundedRect);
            // A <button>'s title is its text. An input's title is its value attribute, else a
            // fixed default title for a submit input, else empty.
            std::string title = node.tag == "button" ? document_.textContent(i)
                                                     : node.attribute("value") ? *node.attribute("value")
                                                     : type == "submit"       ? "提交"
                                                                              : "";
            button->setTitleForState(title, UIControlStateNormal);
            button->titleLabel()->setFont(UIWebPageLayout::buttonFont());
            // Only submit buttons get an action; reset and plain buttons show but do nothing.
            if (type == "submit")
                button->addActionForControlEvents(
                    [weak, i](UIControl*, UIEvent*) {
                        if (auto* self = weak.get()) self->submitFormOf(i);
                    },
                    UIControlEventTouchUpInside);
            controls_[i] = button;
        } else if (type == "checkbox" || type == "radio") {
            bool radio = type == "radio";
            bool checked = node.attribute("checked") != nullptr;
            if (const std::string* name = node.attribute("name"); radio && checked && name && !name->empty())
                checked = radiosOn[{document_.ancestor(i, "form"), *name}] == i;
            makeToggle(i, radio, checked);
        } else if (type != "hidden" && type != "file" && type != "image") {
            auto field = std::make_shared<UITextField>(CGRectZero);
            field->setBorderStyle(UITextBorderStyleRoundedRect);
            field->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
            field->setFont(UIWebPageLayout::controlFont());
            field->setAutocapitalizationType(UITextAutocapitalizationTypeNone);
            field->setAutocorrectionType(UITextAutocorrectionTypeNo);
            field->setSecureTextEntry(type == "password");
            if (const std::string* placeholder = node.attribute("placeholder")) field->setPlaceholder(*placeholder);
            if (const std::string* value = node.attribute("value")) field->setText(*value);
            // The return key sends a form that has a submit button.
            size_t form = document_.ancestor(i, "form");
            auto button = defaultButtons.find(form);
            // The default button's index is captured when the field is made, but its disabled
            // attribute is checked only when return is pressed.
            if (form != UIWebPageNode::kNone && button != defaultButtons.end())
                field->addActionForControlEvents(
                    [weak, button = button->second](UIControl*, UIEvent*) {
                        if (auto* self = weak.get(); self && !self->document_.node(button).attribute("disabled"))
                            self->submitFormOf(button);
                    },
                    UIControlEventEditingDidEndOnExit);
            controls_[i] = field;
        }
    }
    // A disabled control shows but takes no input; its value is not sent.
    for (auto& [node, view] : controls_) {
        if (!document_.node(node).attribute("disabled")) continue;
        // A text view is not made disabled like a UIControl; it is made read-only instead.
        if (auto control = std::dynamic_pointer_cast<UIControl>(view)) control->setEnabled(false);
        else if (auto area = std::dynamic_pointer_cast<UITextView>(view)) area->setEditable(false);
    }
    // Views are added in node order, so later controls lie above earlier ones.
    for (auto& [node, view] : controls_) addSubview(view);
    fetchPictures();
    setNeedsDisplay();
}

void UIWebPageView::fetchPictures() {
    // Each distinct address is asked for once, even when several picture nodes share it, and at
    // most kMaximumPictures addresses are requested in all.
    std::vector<std::string> wanted;
    for (auto& [node, url] : pictureURLs_)
        if (std::find(wanted.begin(), wanted.end(), url) == wanted.end() && wanted.size() < kMaximumPictures)
            wanted.push_back(url);
    if (wanted.empty()) return;
    auto loader = UIWebView::pageLoader();
    // The weak pointer and the generation let a reply that comes after the view is gone, or after
    // another page is shown, be dropped.
    std::weak_ptr<NSObject> weak = weak_from_this();
    uint64_t generation = generation_;
    for (auto& url : wanted) {
        loader->loadRequest(UIWebViewRequest(url), [weak, url, generation](const Result<UIWebViewResponse>& result) {
            std::shared_ptr<Bytes> body;
            // Only a 2xx response keeps its body. A failed request or any other status leaves the
            // body null, and the picture is then recorded as failed.
            if (result && result->statusCode >= 200 && result->statusCode < 300)
                body = std::make_shared<Bytes>(result->body);
            // The reply is handled in a block posted to the main loop, so the view's maps are
            // touched only there.
            CAPostToMainLoop([weak, url, generation, body] {
                auto self = std::static_pointer_cast<UIWebPageView>(weak.lock());
                if (!self || self->generation_ != generation) return;
                self->pictureArrived(url, body ? UIImage::imageWithData(*body) : nullptr, generation);
            });
        });
    }
}

void UIWebPageView::pictureArrived(const std::string& url, std::shared_ptr<UIImage> image, uint64_t generation) {
    if (generation != generation_) return;
    // A null image is stored too, so a failed picture answers null from pictureOf, just like one
    // still pending.
    pictures_[url] = std::move(image);
    if (!pictures_[url]) return;  // a failed picture keeps its placeholder
    // Its natural size may move what follows: the web view lays the page out again.
    if (auto* web = webView_.get()) web->setNeedsPageLayout();
    setNeedsDisplay();
}

std::shared_ptr<UIImage> UIWebPageView::pictureOf(size_t node) const {
    // The lookup goes from node to address to image; it is null for a picture with no usable
    // address, one still loading, or one that failed.
    auto url = pictureURLs_.find(node);
    if (url == pictureURLs_.end()) return nullptr;
    auto picture = pictures_.find(url->second);
    return picture == pictures_.end() ? nullptr : picture->second;
}

double UIWebPageView::layOutAtWidth(double width) {
    // The layout is told the natural size only of pictures that have arrived; others fall back to
    // their attributes or the placeholder size.
    layout_ = UIWebPageLayout::layOut(document_, width, [this](size_t node) -> std::optional<CGSize> {
        if (auto picture = pictureOf(node)) return picture->size();
        return std::nullopt;
    });
    // Only boxes that belong to a control move a view. Pictures and rules have none, and a control
    // the layout gives no box keeps its earlier frame, which is zero at first.
    for (auto& box : layout_.boxes) {
        auto control = controls_.find(box.node);
        if (control != controls_.end()) control->second->setFrame(box.frame);
    }
    setNeedsDisplay();
    return layout_.height;
}

void UIWebPageView::makeToggle(size_t node, bool radio, bool checked) {
    auto toggle = std::make_shared<UIWebPageCheckBox>(radio);
    toggle->setChecked(checked);
    WeakRef<UIWebPageView> weak(this);
    // Only radio buttons get an action here: turning one on runs radioTurnedOn for its group.
    if (radio)
        toggle->addActionForControlEvents(
            [weak, node](UIControl*, UIEvent*) {
                if (auto* self = weak.get()) self->radioTurnedOn(node);
            },
            UIControlEventValueChanged);
    controls_[node] = toggle;
}

void UIWebPageView::radioTurnedOn(size_t node) {
    const std::string* name = document_.node(node).attribute("name");
    if (!name || name->empty()) return;  // a radio button without a name is a group of its own
    size_t form = document_.ancestor(node, "form");
    // Peers must have the same name and the same form ancestor. Named radios outside any form
    // share kNone, so they form one group across the page.
    for (auto& [other, view] : controls_) {
        if (other == node) continue;
        auto box = std::dynamic_pointer_cast<UIWebPageCheckBox>(view);
        if (!box || !box->isRadio()) continue;
        const std::string* otherName = document_.node(other).attribute("name");
        if (otherName && *otherName == *name && document_.ancestor(other, "form") == form) box->setChecked(false);
    }
}


void UIWebPageView::drawRect(const CGRect& rect) {
    CGContext* ctx = UIGraphicsGetCurrentContext();
    if (!ctx) return;
    // Boxes are painted before runs, so text lies above rules and pictures. Control boxes are
    // skipped here because their subviews draw themselves.
    for (const auto& box : layout_.boxes) {
        if (!CGRectIntersectsRect(box.frame, rect)) continue;
        if (box.kind == UIWebPageBox::Rule) {
            ctx->setFillColor(CGColor::white(0.75));
            ctx->fillRect(box.frame);
        } else if (box.kind == UIWebPageBox::Picture) {
            if (auto picture = pictureOf(box.node)) {
                picture->drawInRect(box.frame);
            } else {
                ctx->setFillColor(CGColor::white(0.93));
                ctx->fillRect(box.frame);
                ctx->setStrokeColor(CGColor::white(0.78));
                ctx->setLineWidth(1);
                // Insetting by half a point keeps the one-point border inside the frame and on
                // whole pixels.
                ctx->strokeRect(CGRectInset(box.frame, 0.5, 0.5));
            }
        }
    }
    for (const auto& run : layout_.runs) {
        if (!CGRectIntersectsRect(run.frame, rect) || !run.font) continue;
        ctx->setFillColor(run.color);
        drawAtPointWithFont(run.text, run.frame.origin, *run.font);
        if (run.underline) {
            // The baseline is the line box's bottom plus the font's descender, which is negative.
            // For example, y 100, height 20 and descender -4 give a baseline of 116 and an
            // underline at y 117.
            double baseline = run.frame.origin.y + run.frame.size.height + run.font->descender();
            ctx->fillRect(CGRectMake(run.frame.origin.x, std::round(baseline) + 1, run.frame.size.width, 1));
        }
    }
}

void UIWebPageView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    // The start point is kept for the tap-or-drag test in touchesEnded.
    if (!touches.empty()) touchStart_ = touches.front()->locationInView(this);
    UIView::touchesBegan(touches, event);
}

void UIWebPageView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty()) return UIView::touchesEnded(touches, event);
    CGPoint end = touches.front()->locationInView(this);
    // For example, a touch from (0,0) to (6,8) moves exactly 10 points, which is not more than the
    // slop, so it still counts as a tap.
    if (std::hypot(end.x - touchStart_.x, end.y - touchStart_.y) > kWebPageTapSlop) return;
    const UIWebPageLink* link = layout_.linkAt(end);
    if (!link) return UIView::touchesEnded(touches, event);
    // The address is copied first, so it stays valid even if the layout is replaced while the web
    // view handles the link.
    std::string href = link->href;
    if (auto web = webView_.lock()) web->clickLink(href);
}

void UIWebPageView::submitFormOf(size_t buttonNode) {
    size_t form = document_.ancestor(buttonNode, "form");
    // A submit button outside any form sends nothing.
    if (form == UIWebPageNode::kNone) return;
    std::vector<std::pair<std::string, std::string>> fields;
    const auto& nodes = document_.nodes();
    // Children come after their parents, so the form's contents follow its index in page order.
    // The ancestor test drops nodes that belong to a nested or later form.
    for (size_t i = form + 1; i < nodes.size(); ++i) {
        const UIWebPageNode& node = nodes[i];
        bool control = node.tag == "input" || node.tag == "button" || node.tag == "textarea" || node.tag == "select";
        if (!control || document_.ancestor(i, "form") != form) continue;
        const std::string* name = node.attribute("name");
        // Unnamed or disabled controls are never sent.
        if (!name || name->empty() || node.attribute("disabled")) continue;
        const std::string* value = node.attribute("value");
        auto made = controls_.find(i);
        std::shared_ptr<UIView> view = made == controls_.end() ? nullptr : made->second;
        if (node.tag == "textarea") {
            auto area = std::dynamic_pointer_cast<UITextView>(view);
            // The text comes from the live text view when there is one, else from the document's
            // initial text.
            fields.emplace_back(*name, webPageFormLineBreaks(area ? area->text() : document_.rawText(i)));
            continue;
        }
        if (node.tag == "select") {
            auto select = std::dynamic_pointer_cast<UIWebPageSelect>(view);
            const UIWebPageOption* chosen = select ? select->selectedOption() : nullptr;
            // A select with no chosen option, or whose chosen option is disabled, sends nothing.
            if (chosen && !chosen->disabled) fields.emplace_back(*name, chosen->value);
            continue;
        }
        std::string type = node.inputType();
        if (type == "submit" || type == "button" || type == "reset" || type == "image") {
            // Of all the buttons, only the one that submitted sends its name and value; the return
            // key passes the form's first submit button here.
            if (i == buttonNode) fields.emplace_back(*name, value ? *value : "");
        } else if (type == "checkbox" || type == "radio") {
            auto box = std::dynamic_pointer_cast<UIWebPageCheckBox>(view);
            // The live toggle's state decides when there is a view, else the checked attribute;
            // the value defaults to "on".
            if (box ? box->isChecked() : node.attribute("checked") != nullptr)
                fields.emplace_back(*name, value ? *value : "on");
        } else if (type == "file") {
            continue;
        } else if (view) {
            auto field = std::dynamic_pointer_cast<UITextField>(view);
            fields.emplace_back(*name, field ? field->text() : "");
        } else {
            fields.emplace_back(*name, value ? *value : "");
        }
    }
    const UIWebPageNode& formNode = document_.node(form);
    std::string action = formNode.attribute("action") ? *formNode.attribute("action") : "";
    std::string method = formNode.attribute("method") ? *formNode.attribute("method") : "GET";
    // An empty or missing action sends the form to the page's own address; a missing method means
    // GET.
    if (action.empty() && pageURL_) action = pageURL_->absoluteString();
    if (auto web = webView_.lock()) web->submitForm(action, method, fields);
}
