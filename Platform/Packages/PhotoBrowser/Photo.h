// One photo of a photo browser: the address of its picture and an optional caption.
#pragma once

#include <string>

#include "Platform/Runtime/NSObject.h"

class Photo : public NSObject {
    QD_CLASS(Photo, NSObject)
public:
    Photo() = default;
    explicit Photo(std::string URL) : URL_(std::move(URL)) {}
    static std::shared_ptr<Photo> photoWithURL(std::string URL) { return std::make_shared<Photo>(std::move(URL)); }

    const std::string& URL() const { return URL_; }
    void setURL(std::string url) { URL_ = std::move(url); }
    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption) { caption_ = std::move(caption); }

private:
    std::string URL_;
    std::string caption_;
};
