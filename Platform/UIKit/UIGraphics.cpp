/*
 * Keeps a process-wide stack of drawing contexts whose top entry is the current context. Pushed
 * plain contexts are borrowed, while image contexts are created here and owned by their entry. Pop
 * removes only a plain context and EndImageContext only an image context, so each must be paired
 * with its own begin.
 */
#include "Platform/UIKit/UIGraphics.h"

#include <vector>

#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

struct Entry {
    CGContext* ctx = nullptr;
    std::shared_ptr<CGContext> owned;  // image contexts
    bool imageContext = false;
};

std::vector<Entry>& stack() {
    static std::vector<Entry> s;
    return s;
}

}  // namespace

CGContext* UIGraphicsGetCurrentContext() { return stack().empty() ? nullptr : stack().back().ctx; }

void UIGraphicsPushContext(CGContext* ctx) {
    if (ctx) stack().push_back({ctx, nullptr, false});
}

void UIGraphicsPopContext() {
    if (!stack().empty() && !stack().back().imageContext) stack().pop_back();
}

void UIGraphicsBeginImageContext(CGSize size) { UIGraphicsBeginImageContextWithOptions(size, false, 1); }

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale) {
    // A scale of 0 or less means the main screen's scale; UIGraphicsBeginImageContext passes 1.
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    auto ctx = CGContext::createBitmap(size, scale, opaque);
    // If the bitmap cannot be created, nothing is pushed and the current context stays as it was.
    if (ctx) stack().push_back({ctx.get(), ctx, true});
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    // An image comes only from an image context on top; a plain context pushed above it makes this
    // return null.
    if (stack().empty() || !stack().back().imageContext) return nullptr;
    auto* ctx = stack().back().ctx;
    return UIImage::imageWithCGImage(ctx->makeImage(), ctx->scale());
}

void UIGraphicsEndImageContext() {
    if (!stack().empty() && stack().back().imageContext) stack().pop_back();
}
