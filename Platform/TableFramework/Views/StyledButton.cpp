/*
 * Draws a control through a style chosen per control state, with a title, image URL and font per
 * state, each resolved by the shared lookup fallback. drawRect and sizeThatFits give the style a
 * context with the current font and this button as delegate, and the style asks back for the title
 * and image. A remote image missing from the cache is requested once per URL and tracked in
 * imageRequests_ until it finishes. Its arrival redraws the button.
 */
#include "Platform/TableFramework/Views/StyledButton.h"

#include "Platform/Network/URLCache.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Network/URLRequest.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"

QD_REGISTER_CLASS(StyledButton, b) { b.property("isVertical", &StyledButton::isVertical, &StyledButton::setIsVertical); }

StyledButton::StyledButton() : StyledButton(CGRectZero) {}

// Redraw content mode calls drawRect again when the bounds change, instead of scaling the old
// drawing.
StyledButton::StyledButton(const CGRect& frame) : UIControl(frame) { setContentMode(UIViewContentModeRedraw); }

StyledButton::~StyledButton() {
    for (auto& [url, request] : imageRequests_) {
        request->removeDelegate(this);
        request->cancel();
    }
}

// An exact state entry wins, even one set to null or empty; then selected, then highlighted, then
// normal, else a default T. E.g. Selected|Highlighted with only Highlighted and Normal entries
// gives the Highlighted one.
template <class T>
T StyledButton::lookup(const std::map<unsigned, T>& m, unsigned state) {
    if (auto it = m.find(state); it != m.end()) return it->second;
    // Selected and highlighted together: the selected look, then the highlighted one.
    if (state & UIControlStateSelected)
        if (auto it = m.find(UIControlStateSelected); it != m.end()) return it->second;
    if (state & UIControlStateHighlighted)
        if (auto it = m.find(UIControlStateHighlighted); it != m.end()) return it->second;
    if (auto it = m.find(UIControlStateNormal); it != m.end()) return it->second;
    return T{};
}

std::shared_ptr<Style> StyledButton::styleForState(unsigned state) const { return lookup(styles_, state); }
void StyledButton::setStyleForState(std::shared_ptr<Style> style, unsigned state) {
    styles_[state] = std::move(style);
    setNeedsDisplay();
}
std::string StyledButton::titleForState(unsigned state) const { return lookup(titles_, state); }
void StyledButton::setTitleForState(std::string title, unsigned state) {
    titles_[state] = std::move(title);
    setNeedsDisplay();
}
std::string StyledButton::imageForState(unsigned state) const { return lookup(images_, state); }
void StyledButton::setImageForState(std::string imageURL, unsigned state) {
    images_[state] = std::move(imageURL);
    setNeedsDisplay();
}
std::shared_ptr<UIFont> StyledButton::fontForState(unsigned state) const { return lookup(fonts_, state); }
void StyledButton::setFontForState(std::shared_ptr<UIFont> font, unsigned state) {
    fonts_[state] = std::move(font);
    setNeedsDisplay();
}

// With no font for the state or its fallbacks, the button uses the bold system font at 12 points.
std::shared_ptr<UIFont> StyledButton::currentFont() const {
    if (auto f = fontForState(state())) return f;
    return UIFont::boldSystemFontOfSize(12);
}

std::shared_ptr<UIImage> StyledButton::imageForURL(const std::string& url) {
    if (url.empty()) return nullptr;
    if (auto image = URLImageResponse::cachedImageForURL(url)) return image;
    // Local URLs missing from the cache, and URLs already requested, give null without a new
    // request.
    if (URLCache::isLocalURL(url) || imageRequests_.count(url)) return nullptr;
    auto self = std::dynamic_pointer_cast<StyledButton>(weak_from_this().lock());
    if (!self) return nullptr;
    auto request = URLRequest::requestWithURLDelegate(url, std::shared_ptr<URLRequestDelegate>(self, self.get()));
    request->setResponse(URLImageResponse::response());
    // Stored before send, so a finish during send erases the entry rather than leaving a stale
    // one; the second cache look catches such an answer.
    imageRequests_[url] = request;
    request->send();
    return URLImageResponse::cachedImageForURL(url);
}

std::shared_ptr<UIImage> StyledButton::currentImage() { return imageForURL(imageForState(state())); }

void StyledButton::requestDidFinishLoad(const std::shared_ptr<URLRequest>& request) {
    imageRequests_.erase(request->urlPath());
    setNeedsDisplay();
}

void StyledButton::stateDidChange() {
    UIControl::stateDidChange();
    setNeedsDisplay();
}

void StyledButton::drawRect(const CGRect&) {
    auto style = currentStyle();
    if (!style) return;
    StyleContext context;
    context.ctx = UIGraphicsGetCurrentContext();
    context.frame = context.contentFrame = bounds();
    context.font = currentFont();
    context.delegate = this;
    // Without a current context nothing is drawn.
    if (context.ctx) style->draw(context);
}

CGSize StyledButton::sizeThatFits(CGSize size) const {
    auto style = currentStyle();
    if (!style) return size;
    StyleContext context;
    context.frame = context.contentFrame = CGRectMake(0, 0, size.width, size.height);
    context.font = currentFont();
    // const_cast because the context's delegate is non-const; the style's callbacks may reach
    // currentImage, which can start requests.
    context.delegate = const_cast<StyledButton*>(this);
    return style->addToSize(CGSizeZero, context);
}
