// The general pasteboard: a text and an image (any object the UI kit gives),
// kept in the process. Safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class UIPasteboard : public NSObject {
    QD_CLASS(UIPasteboard, NSObject)
public:
    static std::shared_ptr<UIPasteboard> generalPasteboard();

    std::optional<std::string> string() const;
    void setString(std::optional<std::string> text);
    Value image() const;
    void setImage(Value image);
    // Increases with every change.
    int64_t changeCount() const;

private:
    mutable std::mutex mutex_;
    std::optional<std::string> string_;
    Value image_;
    int64_t changeCount_ = 0;
};
