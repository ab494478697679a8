#include "UIPasteboard.h"

QD_IMPLEMENT_CLASS(UIPasteboard)

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
    static const auto board = std::make_shared<UIPasteboard>();
    return board;
}

std::optional<std::string> UIPasteboard::string() const {
    std::lock_guard lock(mutex_);
    return string_;
}

void UIPasteboard::setString(std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    string_ = std::move(text);
    image_ = Value();
    ++changeCount_;
}

Value UIPasteboard::image() const {
    std::lock_guard lock(mutex_);
    return image_;
}

void UIPasteboard::setImage(Value image) {
    std::lock_guard lock(mutex_);
    image_ = std::move(image);
    string_.reset();
    ++changeCount_;
}

int64_t UIPasteboard::changeCount() const {
    std::lock_guard lock(mutex_);
    return changeCount_;
}
