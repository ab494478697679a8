#include "Platform/TableFramework/Network/URLImageResponse.h"

#include <mutex>

#include "Platform/Network/URLCache.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(URLImageResponse)

namespace {

size_t pixelsOf(const UIImage& image) {
    const auto& cg = image.CGImage();
    return cg ? static_cast<size_t>(cg->width()) * static_cast<size_t>(cg->height()) : 0;
}

// Installed at start-up too, so that "bundle://" images resolve before any response is made.
const bool installedAtStart = (URLImageResponse::installImageDecoder(), true);

}  // namespace

void URLImageResponse::installImageDecoder() {
    static std::once_flag once;
    std::call_once(once, [] {
        URLCache::setImageDecoder([](const Bytes& data, size_t* pixelCount) -> std::shared_ptr<NSObject> {
            auto image = UIImage::imageWithData(data);
            if (image && pixelCount) *pixelCount = pixelsOf(*image);
            return image;
        });
    });
}

std::shared_ptr<UIImage> URLImageResponse::cachedImageForURL(const std::string& url) {
    if (url.empty()) return nullptr;
    installImageDecoder();
    // Local files are read whatever fromDisk says; remote bytes on disk are left to requests.
    return std::dynamic_pointer_cast<UIImage>(URLCache::sharedCache()->imageForURL(url, false));
}

std::shared_ptr<NSError> URLImageResponse::requestProcessResponseData(URLRequest&, const Bytes& data) {
    installImageDecoder();
    auto image = UIImage::imageWithData(data);
    if (!image) return NSError::make(URLRequestErrorDomain, URLRequestErrorBadContent, "The answer is not an image");
    image_ = std::move(image);
    return nullptr;
}

bool URLImageResponse::requestProcessMemoryCache(URLRequest&, URLCache& cache, const std::string& key) {
    installImageDecoder();
    // Memory only: bytes on disk go through the age test of the request.
    auto image = std::dynamic_pointer_cast<UIImage>(cache.imageForURL(key, false));
    if (!image) return false;
    image_ = std::move(image);
    return true;
}

void URLImageResponse::requestDidStoreResponse(URLRequest&, URLCache& cache, const std::string& key) {
    if (image_) cache.storeImageForURL(image_, pixelsOf(*image_), key);
}
