/*
 * Runs the image picker over a process-wide device record (which sources are available, the album
 * images and the camera image) that is created on first use and reset by resetForTesting. Each
 * picker builds its single screen from that record: a shutter button for the camera source or a
 * grid of thumbnail buttons for the album. The screen is rebuilt whenever the source changes. The
 * buttons hold only weak references and route taps to takePicture or pickAlbumImageAtIndex, which
 * both end in deliver; deliver and cancel are the only places that call the delegate.
 */
#include "Platform/UIKit/UIImagePickerController.h"

#include <algorithm>
#include <map>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"

QD_REGISTER_CLASS(UIImagePickerController, b) {
    b.selector("cancel", &UIImagePickerController::cancel);
    b.selector("takePicture", &UIImagePickerController::takePicture);
}

namespace {

// The thumbnail side and the gap, in points; the grid pitch is their sum, 104.
constexpr double kThumbnail = 100, kGap = 4;

// Device settings: availability keyed by source type as an int (a missing key reads as
// unavailable), the album images, and the image the camera returns.
struct Device {
    std::map<int, bool> available;
    std::vector<std::shared_ptr<UIImage>> album;
    std::shared_ptr<UIImage> camera;
};

std::shared_ptr<UIImage> testImage(int w, int h, CGPixel colour) {
    return UIImage::imageWithCGImage(CGImage::createFilled(w, h, colour));
}

// The initial state, also restored by resetForTesting: photo library and saved album available,
// camera not, one 64x48 album image and a 640x480 camera image.
Device defaults() {
    Device d;
    d.available = {{UIImagePickerControllerSourceTypePhotoLibrary, true},
                   {UIImagePickerControllerSourceTypeCamera, false},
                   {UIImagePickerControllerSourceTypeSavedPhotosAlbum, true}};
    d.album = {testImage(64, 48, {200, 120, 40, 255})};
    d.camera = testImage(640, 480, {40, 120, 200, 255});
    return d;
}

Device& device() {
    // Built on first use and shared by every picker.
    static Device d = defaults();
    return d;
}

}  // namespace

bool UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType type) {
    auto it = device().available.find(int(type));
    return it != device().available.end() && it->second;
}

std::vector<std::string> UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceType type) {
    if (!isSourceTypeAvailable(type)) return {};
    return {kUTTypeImage};
}

bool UIImagePickerController::isCameraDeviceAvailable(UIImagePickerControllerCameraDevice device) {
    // Only the rear camera is ever reported, and only while the camera source is available.
    return isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera) &&
           device == UIImagePickerControllerCameraDeviceRear;
}

void UIImagePickerController::setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available) {
    device().available[int(type)] = available;
}

const std::vector<std::shared_ptr<UIImage>>& UIImagePickerController::albumImages() { return device().album; }
void UIImagePickerController::setAlbumImages(std::vector<std::shared_ptr<UIImage>> images) {
    device().album = std::move(images);
}
std::shared_ptr<UIImage> UIImagePickerController::cameraImage() { return device().camera; }
void UIImagePickerController::setCameraImage(std::shared_ptr<UIImage> image) { device().camera = std::move(image); }
void UIImagePickerController::resetForTesting() { device() = defaults(); }

UIImagePickerController::UIImagePickerController() : UIImagePickerController(std::make_shared<UIViewController>()) {}

UIImagePickerController::UIImagePickerController(std::shared_ptr<UIViewController> screen)
    : UINavigationController(screen), screen_(std::move(screen)) {
    screen_->navigationItem()->setRightBarButtonItem(
        std::make_shared<UIBarButtonItem>("取消", UIBarButtonItemStyleBordered, this, "cancel"));
    // The album's thumbnails on a plain white page (the popover's dark box must not show through).
    screen_->view()->setBackgroundColor(UIColor::whiteColor());
    // Builds the screen for the default photo-library source.
    buildScreen();
}

void UIImagePickerController::setSourceType(UIImagePickerControllerSourceType type) {
    // A source that is not available is ignored and the current screen stays as it is.
    if (!isSourceTypeAvailable(type)) return;
    sourceType_ = type;
    buildScreen();
}

void UIImagePickerController::buildScreen() {
    auto view = screen_->view();
    // Old buttons leave the view first, so a rebuild never stacks duplicates; album images set
    // since the last build appear only now.
    for (auto& b : imageButtons_) b->removeFromSuperview();
    imageButtons_.clear();
    // The buttons capture a weak reference, so a tap after the picker is gone does nothing, and
    // the buttons do not keep the picker alive.
    WeakRef<UIImagePickerController> self(this);
    if (sourceType_ == UIImagePickerControllerSourceTypeCamera) {
        screen_->setTitle("相机");
        // With camera controls hidden the camera screen stays empty, so takePicture must be called
        // directly.
        if (!showsCameraControls_) return;
        auto shutter = UIButton::buttonWithType(UIButtonTypeRoundedRect);
        shutter->setTitleForState("拍照", UIControlStateNormal);
        shutter->setFrame(CGRectMake(kGap, kGap, kThumbnail, 44));
        shutter->addActionForControlEvents(
            [self](UIControl*, UIEvent*) {
                if (auto* p = self.get()) p->takePicture();
            },
            UIControlEventTouchUpInside);
        view->addSubview(shutter);
        imageButtons_.push_back(shutter);
        return;
    }
    screen_->setTitle("照片");
    // The grid fits the view's width and has at least one column: a 320-point view gives
    // int(316/104) = 3 columns, so image 4 sits in column 1, row 1, at (108, 108).
    double width = std::max(kThumbnail + 2 * kGap, view->bounds().size.width);
    int columns = std::max(1, int((width - kGap) / (kThumbnail + kGap)));
    auto& album = albumImages();
    for (size_t i = 0; i < album.size(); ++i) {
        auto b = UIButton::buttonWithType(UIButtonTypeCustom);
        b->setImageForState(album[i], UIControlStateNormal);
        b->setFrame(CGRectMake(kGap + double(int(i) % columns) * (kThumbnail + kGap),
                               kGap + double(int(i) / columns) * (kThumbnail + kGap), kThumbnail, kThumbnail));
        b->addActionForControlEvents(
            [self, i](UIControl*, UIEvent*) {
                if (auto* p = self.get()) p->pickAlbumImageAtIndex(i);
            },
            UIControlEventTouchUpInside);
        view->addSubview(b);
        imageButtons_.push_back(b);
    }
}

std::vector<std::shared_ptr<UIView>> UIImagePickerController::albumImageViews() {
    // The camera's shutter is also kept in imageButtons_, so it is left out here.
    if (sourceType_ == UIImagePickerControllerSourceTypeCamera) return {};
    return imageButtons_;
}

void UIImagePickerController::deliver(const std::shared_ptr<UIImage>& image) {
    if (!image) return;
    // Holds a strong reference while the delegate runs, so the picker stays alive even if the
    // delegate drops its last reference to it.
    auto keep = weak_from_this().lock();
    Dictionary info;
    info.set(UIImagePickerControllerMediaType, Value(kUTTypeImage));
    info.set(UIImagePickerControllerOriginalImage, Value(image));
    // The edited image is the original image itself; no editing is done.
    if (allowsEditing_) info.set(UIImagePickerControllerEditedImage, Value(image));
    if (auto* d = pickerDelegate_.get()) d->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
}

void UIImagePickerController::pickAlbumImageAtIndex(size_t index) {
    if (sourceType_ == UIImagePickerControllerSourceTypeCamera) return;
    auto& album = albumImages();
    if (index < album.size()) deliver(album[index]);
}

void UIImagePickerController::takePicture() {
    // Does nothing outside the camera source; deliver drops a null camera image.
    if (sourceType_ == UIImagePickerControllerSourceTypeCamera) deliver(cameraImage());
}

void UIImagePickerController::cancel() {
    // Keeps the picker alive through the delegate call, for the same reason as deliver.
    auto keep = weak_from_this().lock();
    if (auto* d = pickerDelegate_.get()) d->imagePickerControllerDidCancel(this);
}
