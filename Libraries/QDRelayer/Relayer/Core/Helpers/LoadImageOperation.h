// Loads a picture from a URL on an operation queue's thread into a button's normal
// background image. While it loads, the button is disabled and shows a grey spinner
// in its middle; when the picture (or nothing, when the load failed) is set, the
// spinner stops, "LOAD_IMAGE_FINISHED_NOTIFICATION" is posted with the button and the
// button is enabled again. An address that is no URL ends like a failed load; a
// cancelled operation does nothing at all. Create it on the main thread.
#pragma once

#include <memory>
#include <string>

#include "Platform/RunLoop/NSOperation.h"

class UIActivityIndicatorView;
class UIButton;
class UIImage;

inline constexpr const char* kLoadImageFinishedNotification = "LOAD_IMAGE_FINISHED_NOTIFICATION";

class LoadImageOperation : public NSOperation {
    QD_CLASS(LoadImageOperation, NSOperation)
public:
    LoadImageOperation(std::string imageURL, std::shared_ptr<UIButton> button);
    // Views are let go on the main thread, also when the queue drops the operation last.
    ~LoadImageOperation() override;
    static std::shared_ptr<LoadImageOperation> initWithURLWithButton(std::string imageURL, std::shared_ptr<UIButton> button) {
        return std::make_shared<LoadImageOperation>(std::move(imageURL), std::move(button));
    }

    void main() override;
    // On the main thread: the picture (or none) becomes the button's background.
    void didFinishLoading(const std::shared_ptr<UIImage>& image);

    const std::string& imageURL() const { return imageURL_; }
    const std::shared_ptr<UIButton>& imageButton() const { return imageButton_; }
    const std::shared_ptr<UIActivityIndicatorView>& indicatorView() const { return indicatorView_; }

private:
    std::string imageURL_;
    std::shared_ptr<UIButton> imageButton_;
    std::shared_ptr<UIActivityIndicatorView> indicatorView_;
};
