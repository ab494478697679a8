// A response that decodes the answer into an image (PNG, JPEG or GIF). Bytes that
// are no image fail the request with URLRequestErrorBadContent. Decoded images are
// kept in the URL cache's memory, so a later request with the memory bit set gets
// the same image without decoding.
#pragma once

#include "Platform/TableFramework/Network/URLResponse.h"

class UIImage;

class URLImageResponse : public URLResponse {
    QD_CLASS(URLImageResponse, URLResponse)
public:
    URLImageResponse() = default;
    static std::shared_ptr<URLImageResponse> response() { return std::make_shared<URLImageResponse>(); }

    const std::shared_ptr<UIImage>& image() const { return image_; }

    std::shared_ptr<NSError> requestProcessResponseData(URLRequest& request, const Bytes& data) override;
    bool requestProcessMemoryCache(URLRequest& request, URLCache& cache, const std::string& key) override;
    void requestDidStoreResponse(URLRequest& request, URLCache& cache, const std::string& key) override;

    // Installs the UI kit's decoder in the URL cache (done once, on first use of any
    // image response or URL image view).
    static void installImageDecoder();
    // The image of a URL without loading anything: the one the shared URL cache holds
    // in memory, else the file of a "bundle://" or "documents://" URL; nothing for an
    // empty URL or a remote image that has not been loaded.
    static std::shared_ptr<UIImage> cachedImageForURL(const std::string& url);

private:
    std::shared_ptr<UIImage> image_;
};
