// The pictures of the messaging screens: files of the app's "Hollo.bundle",
// addressed as "bundle://Hollo.bundle/<name>" and taken from the URL cache (which
// reads the bundle file on first use and keeps the decoded image).
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Network/URLImageResponse.h"

class UIImage;

inline std::string holloImageURL(const std::string& name) { return "bundle://Hollo.bundle/" + name; }

// nullptr when the bundle has no such picture.
inline std::shared_ptr<UIImage> holloImage(const std::string& name) {
    return URLImageResponse::cachedImageForURL(holloImageURL(name));
}
