// The image picker stand-in: a navigation controller over a screen that shows the
// photo album (its images as buttons) or the camera. The device's sources are a
// setting of this layer: the photo library and the saved-photos album are
// available with one generated test image, the camera is not (tests and the runner
// can change both). Picking an album image, or takePicture with the camera, gives
// the delegate the image under UIImagePickerControllerOriginalImage with the media
// type "public.image"; the cancel button (or cancel) tells it that nothing was
// picked. The picker does not dismiss itself: its presenter does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/WeakDelegate.h"

class UIImage;
class UIImagePickerController;

enum UIImagePickerControllerSourceType {
    UIImagePickerControllerSourceTypePhotoLibrary = 0,
    UIImagePickerControllerSourceTypeCamera = 1,
    UIImagePickerControllerSourceTypeSavedPhotosAlbum = 2,
};

enum UIImagePickerControllerCameraDevice {
    UIImagePickerControllerCameraDeviceRear = 0,
    UIImagePickerControllerCameraDeviceFront = 1,
};

inline constexpr const char* UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
inline constexpr const char* UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr const char* UIImagePickerControllerEditedImage = "UIImagePickerControllerEditedImage";
inline constexpr const char* kUTTypeImage = "public.image";

// Optional messages.
class UIImagePickerControllerDelegate {
public:
    virtual ~UIImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController* picker,
                                                                    const Dictionary& info) {}
    virtual void imagePickerControllerDidCancel(UIImagePickerController* picker) {}
};

class UIImagePickerController : public UINavigationController {
    QD_CLASS(UIImagePickerController, UINavigationController)
public:
    UIImagePickerController();

    // ---- the device
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType type);
    static std::vector<std::string> availableMediaTypesForSourceType(UIImagePickerControllerSourceType type);
    static bool isCameraDeviceAvailable(UIImagePickerControllerCameraDevice device);
    static void setSourceTypeAvailable(UIImagePickerControllerSourceType type, bool available);
    // The album's images; one generated test image unless set.
    static const std::vector<std::shared_ptr<UIImage>>& albumImages();
    static void setAlbumImages(std::vector<std::shared_ptr<UIImage>> images);
    // What the camera takes; a generated test image unless set.
    static std::shared_ptr<UIImage> cameraImage();
    static void setCameraImage(std::shared_ptr<UIImage> image);
    static void resetForTesting();

    // ---- the picker
    UIImagePickerControllerSourceType sourceType() const { return sourceType_; }
    // Ignored for a source that is not available.
    void setSourceType(UIImagePickerControllerSourceType type);
    const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
    void setMediaTypes(std::vector<std::string> types) { mediaTypes_ = std::move(types); }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool a) { allowsEditing_ = a; }
    bool showsCameraControls() const { return showsCameraControls_; }
    void setShowsCameraControls(bool s) { showsCameraControls_ = s; buildScreen(); }
    UIImagePickerControllerCameraDevice cameraDevice() const { return cameraDevice_; }
    void setCameraDevice(UIImagePickerControllerCameraDevice d) { cameraDevice_ = d; }
    UIImagePickerControllerDelegate* delegate() const { return pickerDelegate_.get(); }
    void setDelegate(WeakDelegate<UIImagePickerControllerDelegate> d) { pickerDelegate_ = std::move(d); }

    // ---- what the user does
    // The album's image buttons (photo library and saved album), in order.
    std::vector<std::shared_ptr<UIView>> albumImageViews();
    void pickAlbumImageAtIndex(size_t index);
    // The camera's shutter; nothing for another source.
    void takePicture();
    void cancel();

protected:
    // The application's navigation observer never hears a picker.
    bool reportsToNavigationObserver() const override { return false; }

private:
    explicit UIImagePickerController(std::shared_ptr<UIViewController> screen);
    void deliver(const std::shared_ptr<UIImage>& image);
    void buildScreen();

    UIImagePickerControllerSourceType sourceType_ = UIImagePickerControllerSourceTypePhotoLibrary;
    std::vector<std::string> mediaTypes_{kUTTypeImage};
    bool allowsEditing_ = false, showsCameraControls_ = true;
    UIImagePickerControllerCameraDevice cameraDevice_ = UIImagePickerControllerCameraDeviceRear;
    WeakDelegate<UIImagePickerControllerDelegate> pickerDelegate_;
    std::shared_ptr<UIViewController> screen_;
    std::vector<std::shared_ptr<UIView>> imageButtons_;
};
