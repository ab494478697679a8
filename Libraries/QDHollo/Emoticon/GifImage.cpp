/*
 * Turns a GIF into frame images and a summed delay. setName builds a file URL inside Hollo.bundle,
 * setUrl takes any URL, and both read the file and decode its bytes; setImageData decodes bytes
 * directly. Each decode replaces the frames and the duration together. A missing file or
 * undecodable data leaves no frames and zero duration.
 */
#include "Libraries/QDHollo/Emoticon/GifImage.h"

#include "Platform/CoreGraphics/CGImageSource.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSFileManager.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_REGISTER_CLASS(GifImage, b) {
    b.readonlyProperty("localImagName", &GifImage::localImagName);
    b.readonlyProperty("animateDuration", &GifImage::animateDuration);
    b.readonlyProperty("repeatNumber", &GifImage::repeatNumber);
}

std::shared_ptr<NSURL> GifImage::bundleURLForName(const std::string& name) {
    if (name.empty()) return nullptr;
    // Strips one ".gif" suffix; a name that is only ".gif" leaves an empty base and yields
    // nullptr.
    std::string base = NSString::hasSuffix(name, ".gif") ? name.substr(0, name.size() - 4) : name;
    auto bundle = NSBundle::mainBundle();
    if (!bundle || base.empty()) return nullptr;
    std::string file = path::join(bundle->resourcePath(), "Hollo.bundle/" + base + ".gif");
    // Percent-escaping the path lets spaces and non-ASCII characters survive URL parsing.
    return NSURL::URLWithString("file://" + NSString::stringByAddingPercentEscapesUsingEncoding(file, NSUTF8StringEncoding));
}

void GifImage::setName(const std::string& name) {
    localImagName_ = name;
    // The name decides the file, also when a URL was set before.
    imageUrl_ = bundleURLForName(name);
    decodeGif();
}

void GifImage::setUrl(std::shared_ptr<NSURL> url) {
    imageUrl_ = std::move(url);
    decodeGif();
}

void GifImage::setImageData(const Bytes* data) {
    if (data) decodeGifWithData(*data);
}

void GifImage::decodeGif() {
    // Any URL that isn't a file URL clears the frames instead of keeping the previous ones.
    if (!imageUrl_ || imageUrl_->scheme() != "file") {
        decodeImageSource(nullptr);
        return;
    }
    auto bytes = NSFileManager::defaultManager()->contentsAtPath(imageUrl_->path());
    if (!bytes) {
        decodeImageSource(nullptr);
        return;
    }
    decodeGifWithData(*bytes);
}

void GifImage::decodeGifWithData(const Bytes& data) {
    auto source = CGImageSource::createWithData(data);
    decodeImageSource(source ? source.value().get() : nullptr);
}

void GifImage::decodeImageSource(const CGImageSource* source) {
    std::vector<std::shared_ptr<UIImage>> frames;
    double duration = 0;
    // Delays add up in index order: frames with delays 0.1, 0.1 and 0.2 give 0.4 seconds. The
    // first frame that fails to decode ends the list, keeping the frames before it.
    for (size_t i = 0; source && i < source->count(); ++i) {
        auto image = source->imageAtIndex(i);
        if (!image) break;
        frames.push_back(UIImage::imageWithCGImage(image));
        duration += source->delayAtIndex(i);
    }
    aryImageFrames_ = std::move(frames);
    animateDuration_ = duration;
}

std::shared_ptr<UIImageView> GifImage::getAnimationImagView() const {
    if (aryImageFrames_.empty()) return nullptr;
    auto view = std::make_shared<UIImageView>();
    view->setAnimationImages(aryImageFrames_);
    view->setAnimationDuration(animateDuration_);
    view->setAnimationRepeatCount(0);
    // Sized to the frames (all frames of a GIF share the canvas size).
    view->setFrame(CGRect{{0, 0}, aryImageFrames_.front()->size()});
    view->startAnimating();
    return view;
}
