/*
 * Finds the kit's pictures in its resource bundle and makes them stretchable. Every loader goes
 * through bundleImageWithName, which turns a name into a path inside the bundle and reads the
 * file. The stretch helpers then set caps from the picture's size, and the named backgrounds pick
 * a file and fixed caps. Five backgrounds pass through cachedBackground, which keeps them in one
 * static table behind a mutex and empties the table whenever the application environment's
 * generation changes.
 */
#include "ResCache.h"

#include <mutex>

#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/ApplicationEnvironment.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(ResCache)

namespace {

// Passes a missing picture through as nil, so callers can chain it without checking.
std::shared_ptr<UIImage> capped(const std::shared_ptr<UIImage>& image, int left, int top) {
    return image ? image->stretchableImageWithLeftCapWidthTopCapHeight(left, top) : nullptr;
}

// The five kept backgrounds. They belong to the resources they were read from:
// when the application's places change (a relaunch in tests), they are read again.
enum CachedBackground { kTextFieldError, kSubmitNormal, kSubmitDisabled, kButtonNormal, kButtonDisabled, kCachedCount };

// A slot is filled on first request and returned after that. A file that fails to load leaves its
// slot empty, so it is tried again on the next call.
std::shared_ptr<UIImage> cachedBackground(CachedBackground which, const char* file) {
    static std::mutex mutex;
    static std::shared_ptr<UIImage> cache[kCachedCount];
    static uint64_t generation = 0;
    std::lock_guard lock(mutex);
    // Generations are compared before any slot is read, so a picture from an earlier set of
    // resources is never returned.
    if (generation != ApplicationEnvironment::generation()) {
        for (auto& c : cache) c.reset();
        generation = ApplicationEnvironment::generation();
    }
    if (!cache[which]) cache[which] = capped(ResCache::bundleImageWithName(std::string(file)), 6, 6);
    return cache[which];
}

}  // namespace

std::optional<std::string> ResCache::bundlePathForName(const std::string& name) {
    // The bundle is looked up again on every call, by joining the main bundle's resource path with
    // the bundle name; the name is passed whole with an empty type.
    auto bundle = NSBundle::bundleWithPath(path::join(NSBundle::mainBundle()->resourcePath(), kBundleName));
    if (!bundle) return std::nullopt;
    return bundle->pathForResourceOfType(name, "");
}

std::shared_ptr<UIImage> ResCache::bundleImageWithName(const std::optional<std::string>& name) {
    if (!name) return nullptr;
    auto path = bundlePathForName(*name);
    return path ? UIImage::imageWithContentsOfFile(*path) : nullptr;
}

std::shared_ptr<UIImage> ResCache::LoadImageResExtendExtendType(const std::string& name, unsigned extendType) {
    auto image = LoadImageRes(name);
    if (!image) return nullptr;
    CGSize size = image->size();
    // A 40 x 30 picture gets caps of 20 and 15 for kind 2, 20 and 0 for kind 0, 0 and 15 for kind
    // 1, and 0 and 0 for any other kind.
    int horizontal = (extendType == kExtendHorizontal || extendType == kExtendBoth) ? int(size.width * 0.5) : 0;
    int vertical = (extendType == kExtendVertical || extendType == kExtendBoth) ? int(size.height * 0.5) : 0;
    // Insets run top, left, bottom, right, so each cap is used on both opposite sides.
    if (SPPub::getOsVersion() >= 5.0f)
        return image->resizableImageWithCapInsets(UIEdgeInsetsMake(vertical, horizontal, vertical, horizontal));
    return image->stretchableImageWithLeftCapWidthTopCapHeight(horizontal, vertical);
}

std::shared_ptr<UIImage> ResCache::LoadImageWithHorizontal(const std::string& name) {
    return LoadImageResExtendExtendType(name, kExtendHorizontal);
}

std::shared_ptr<UIImage> ResCache::LoadImageWithVertical(const std::string& name) {
    return LoadImageResExtendExtendType(name, kExtendVertical);
}

std::shared_ptr<UIImage> ResCache::LoadImageWithVerticalHorizontalAndVertical(const std::string& name) {
    return LoadImageResExtendExtendType(name, kExtendBoth);
}

std::shared_ptr<UIImage> ResCache::LoadImageResWithFullPath(const std::string& path) {
    if (!SPPub::isFileExist(path)) return nullptr;
    // The extension is what follows the last dot of the file name; a name without
    // one is read as it is.
    auto slash = path.find_last_of('/');
    auto dot = path.find_last_of('.');
    // The dot must come after the character that follows the last slash. So "/a/.hidden" and
    // "/a.b/c" have no extension, while "/a/x.PNG" splits into "/a/x" and ".png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    std::string base = hasExtension ? path.substr(0, dot) : path;
    std::string extension = hasExtension ? "." + NSString::lowercaseString(path.substr(dot + 1)) : "";
    if (SPPub::isRetiaScreen())
        if (auto image = UIImage::imageWithContentsOfFile(base + "@2x" + extension)) return image;
    return UIImage::imageWithContentsOfFile(base + extension);
}

std::shared_ptr<UIImage> ResCache::stretchableBackgroundImageWithFileName(const std::string& name) {
    return capped(LoadImageRes(name), 6, 6);
}

std::shared_ptr<UIImage> ResCache::comboBoxBackgroundImage() { return capped(LoadImageRes("combobox_bg.png"), 6, 6); }

std::shared_ptr<UIImage> ResCache::comboBoxArrowImage() {
    return LoadImageWithVerticalHorizontalAndVertical("combobox_arrow.png");
}

std::shared_ptr<UIImage> ResCache::textFieldBackground() {
    return LoadImageWithVerticalHorizontalAndVertical("bank_input.png");
}

std::shared_ptr<UIImage> ResCache::textFieldErrorBackground() {
    return cachedBackground(kTextFieldError, "bank_input_error.png");
}

std::shared_ptr<UIImage> ResCache::submitButtonBackgroundForState(unsigned state) {
    if (state == 0) return cachedBackground(kSubmitNormal, "button.png");
    // The disabled submit background reads the same file as the disabled normal-button background
    // but keeps its own slot.
    if (state == 2) return cachedBackground(kSubmitDisabled, "apbutton_disable.png");
    return nullptr;
}

std::shared_ptr<UIImage> ResCache::normalButtonBackgroundForState(unsigned state) {
    if (state == 0) return cachedBackground(kButtonNormal, "apbutton.png");
    if (state == 2) return cachedBackground(kButtonDisabled, "apbutton_disable.png");
    return nullptr;
}

std::shared_ptr<UIImage> ResCache::whiteBackground() {
    return capped(LoadImageWithVerticalHorizontalAndVertical("white_rounded_bg.png"), 6, 6);
}

std::shared_ptr<UIImage> ResCache::errorBackground(const std::string& name) {
    // The vertically stretched picture is capped again, with a left cap of 2 and a top cap of 15.
    return capped(LoadImageWithVertical(name), 2, 15);
}

std::shared_ptr<UIImage> ResCache::keyboardBackground() {
    return capped(LoadImageWithVerticalHorizontalAndVertical("keyboard_bg.png"), 1, 8);
}
