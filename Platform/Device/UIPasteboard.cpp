/*
 * Guards the installed clipboard with its own mutex, apart from each pasteboard's, and consults it
 * only for the general pasteboard. Each change of text or image clears the other and raises
 * changeCount.
 */
#include "UIPasteboard.h"

QD_IMPLEMENT_CLASS(UIPasteboard)

namespace {

std::mutex& pasteboardClipboardMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<UIPasteboard::SystemClipboard>& pasteboardClipboardSlot() {
    static std::shared_ptr<UIPasteboard::SystemClipboard> clipboard;
    return clipboard;
}

std::shared_ptr<UIPasteboard::SystemClipboard> pasteboardClipboard() {
    std::lock_guard lock(pasteboardClipboardMutex());
    // A copy of the pointer, so the clipboard stays alive while used even if replaced meanwhile.
    return pasteboardClipboardSlot();
}

}  // namespace

void UIPasteboard::setSystemClipboard(std::shared_ptr<SystemClipboard> clipboard) {
    std::lock_guard lock(pasteboardClipboardMutex());
    pasteboardClipboardSlot() = std::move(clipboard);
}

std::shared_ptr<UIPasteboard> UIPasteboard::generalPasteboard() {
    static const auto board = std::make_shared<UIPasteboard>();
    return board;
}

std::optional<std::string> UIPasteboard::string() const {
    auto clipboard = this == generalPasteboard().get() ? pasteboardClipboard() : nullptr;
    std::optional<std::string> outside;
    // Read before taking mutex_, so the clipboard call never runs with the pasteboard locked; a
    // clipboard holding no text leaves the kept text alone.
    if (clipboard && clipboard->read) outside = clipboard->read();
    std::lock_guard lock(mutex_);
    if (outside && outside != string_) {
        // Copied elsewhere since: that text replaces what was kept here.
        string_ = outside;
        image_ = Value();
        ++changeCount_;
    }
    return string_;
}

void UIPasteboard::setString(std::optional<std::string> text) {
    // Clearing the text (nullopt) does not touch the clipboard.
    if (auto clipboard = this == generalPasteboard().get() ? pasteboardClipboard() : nullptr;
        clipboard && clipboard->write && text)
        clipboard->write(*text);
    std::lock_guard lock(mutex_);
    string_ = std::move(text);
    image_ = Value();
    ++changeCount_;
}

Value UIPasteboard::image() const {
    std::lock_guard lock(mutex_);
    return image_;
}

// The clipboard is not written, so while it holds text the next string() read takes that text in
// and drops this image.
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
