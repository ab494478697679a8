// An animated GIF decoded into its frames and total duration: a GIF of the
// messaging bundle by name, a file URL, or downloaded data. It hands out image
// views that play the frames at equal intervals over the total duration, for ever.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSURL.h"
#include "Platform/Runtime/NSObject.h"

class UIImage;
class UIImageView;
class CGImageSource;

class GifImage : public NSObject {
    QD_CLASS(GifImage, NSObject)
public:
    GifImage() = default;

    const std::shared_ptr<NSURL>& imageUrl() const { return imageUrl_; }
    // Stores the URL and decodes the file it names (file URLs only).
    void setUrl(std::shared_ptr<NSURL> url);
    const std::string& localImagName() const { return localImagName_; }
    // A GIF of the messaging bundle: "Hollo.bundle/<name>.gif", where a trailing
    // ".gif" of the name is not repeated ("wave" and "wave.gif" name the same file).
    // Decodes at once.
    void setName(const std::string& name);
    // Decodes GIF data; null data does nothing.
    void setImageData(const Bytes* data);

    const std::vector<std::shared_ptr<UIImage>>& aryImageFrames() const { return aryImageFrames_; }
    // The sum of the frames' delays, in seconds.
    double animateDuration() const { return animateDuration_; }
    // Always 0: the animation repeats for ever.
    int repeatNumber() const { return 0; }

    // A new image view playing the frames, sized to them and already animating;
    // nullptr when there are no frames.
    std::shared_ptr<UIImageView> getAnimationImagView() const;

    // The file URL of a GIF of the messaging bundle by name (see setName).
    static std::shared_ptr<NSURL> bundleURLForName(const std::string& name);

private:
    void decodeGif();
    void decodeGifWithData(const Bytes& data);
    void decodeImageSource(const CGImageSource* source);

    std::shared_ptr<NSURL> imageUrl_;
    std::string localImagName_;
    std::vector<std::shared_ptr<UIImage>> aryImageFrames_;
    double animateDuration_ = 0;
};
