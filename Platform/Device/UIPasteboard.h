// The general pasteboard: a text and an image (any object the UI kit gives),
// kept in the process. Safe from any thread. When a system clipboard is installed (the
// runner's window installs the desktop's), the text is the clipboard's: a text set here
// is written to it and the text read is what it holds, so that what is copied here can
// be pasted elsewhere and the other way round. The clipboard is used from the thread that
// sets or reads the text (the main thread, for the desktop's).
#pragma once

#include <functional>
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
    // Increases with every change (a text copied elsewhere counts once it is read here).
    int64_t changeCount() const;

    struct SystemClipboard {
        std::function<std::optional<std::string>()> read;  // nothing when it holds no text
        std::function<void(const std::string&)> write;
    };
    // Installs the system clipboard for the general pasteboard; nullptr removes it.
    static void setSystemClipboard(std::shared_ptr<SystemClipboard> clipboard);

private:
    mutable std::mutex mutex_;
    // Mutable: reading the text takes in what was copied elsewhere.
    mutable std::optional<std::string> string_;
    mutable Value image_;
    mutable int64_t changeCount_ = 0;
};
