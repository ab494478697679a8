/*
 * Shows a guide picture over a screen and records, in the user defaults, which guide types have
 * been shown for the current short version string. A type's id is its portrait picture name. A
 * type without pictures has no id, so it can always be shown and is never recorded. setType
 * creates the image view below the full-view tap button that viewDidLoad adds, and rotation swaps
 * the picture between portrait and landscape.
 */
#include "QDXUserGuideViewController.h"

#include <algorithm>

#include "Libraries/QDCore/QDOrientation.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDAdditions.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

// The tap button in viewDidLoad calls "hideGuideViewController:" by name, and this registration is
// what binds that name to the method.
QD_REGISTER_CLASS(QDXUserGuideViewController, b) {
    b.property("type", &QDXUserGuideViewController::type, &QDXUserGuideViewController::setType);
    b.selector("hideGuideViewController:", &QDXUserGuideViewController::hideGuideViewController);
}

namespace {

struct UserGuidePictures {
    const char* portrait;
    const char* landscape;
};

// Only kUserGuideTypeSearch has pictures. Every other type returns nullopt, so
// canShowUserGuideForType returns true for it and didShowType records nothing.
std::optional<UserGuidePictures> userGuidePictures(int type) {
    if (type == QDXUserGuideViewController::kUserGuideTypeSearch)
        return UserGuidePictures{"user_guide_search_v", "user_guide_search"};
    return std::nullopt;
}

// Returns empty text when there is no main bundle.
std::string userGuideShortVersion() {
    auto bundle = NSBundle::mainBundle();
    return bundle ? bundle->objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue() : std::string();
}

}  // namespace

std::optional<std::string> QDXUserGuideViewController::keyIdForType(int type) {
    auto pictures = userGuidePictures(type);
    return pictures ? std::optional<std::string>(pictures->portrait) : std::nullopt;
}

std::optional<std::string> QDXUserGuideViewController::userGuidePicNameWithTypeInterfaceOrientation(
    int type, UIInterfaceOrientation orientation) {
    auto pictures = userGuidePictures(type);
    if (!pictures) return std::nullopt;
    // Only the two portrait orientations choose the portrait picture. Every other orientation
    // value chooses the landscape one.
    const bool portrait =
        orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
    return std::string(portrait ? pictures->portrait : pictures->landscape);
}

bool QDXUserGuideViewController::canShowUserGuideForType(int type) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    const std::string version = userGuideShortVersion();
    // If the stored version differs, for example "2.0" stored while "2.1" runs, the code stores
    // "2.1", deletes the list of shown ids and returns true, so every guide shows again after an
    // update. Note that this check writes to the defaults.
    if (defaults->stringForKey(kStateVersionKey).value_or("") == version) {
        auto id = keyIdForType(type);
        if (!id) return true;
        // A missing list counts as empty, so the guide can be shown.
        auto shown = defaults->stringArrayForKey(kStateArrayKey).value_or(std::vector<std::string>{});
        return std::find(shown.begin(), shown.end(), *id) == shown.end();
    }
    defaults->setObjectForKey(Value(version), kStateVersionKey);
    defaults->removeObjectForKey(kStateArrayKey);
    defaults->synchronize();
    return true;
}

// Appends the type's id at most once and leaves the version key alone.
void QDXUserGuideViewController::didShowType(int type) {
    auto id = keyIdForType(type);
    if (!id) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    auto shown = defaults->stringArrayForKey(kStateArrayKey).value_or(std::vector<std::string>{});
    if (std::find(shown.begin(), shown.end(), *id) != shown.end()) return;
    // The list is rebuilt as an Array of Values because the defaults store Values.
    Array list;
    for (const auto& entry : shown) list.push_back(Value(entry));
    list.push_back(Value(*id));
    defaults->setObjectForKey(Value(std::move(list)), kStateArrayKey);
    defaults->synchronize();
}

void QDXUserGuideViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor::clearColor());
    // A clear button covering the whole view and resizing with it catches a tap anywhere and hides
    // the guide.
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setFrame(root->bounds());
    button->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    button->setBackgroundColor(UIColor::clearColor());
    button->addTargetActionForControlEvents(this, "hideGuideViewController:", UIControlEventTouchUpInside);
    root->addSubview(button);
}

// The image view is made only on the first call and inserted at index 0, so it sits below the tap
// button. Later calls reuse it and only change the picture, using the root orientation at the time
// of the call.
void QDXUserGuideViewController::setType(int type) {
    type_ = type;
    if (!guideImageView_) {
        auto root = view();
        guideImageView_ = std::make_shared<UIImageView>();
        guideImageView_->setFrame(root->bounds());
        guideImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        root->insertSubviewAtIndex(guideImageView_, 0);
    }
    showPictureForOrientation(QDOrientation::rootOrientation());
}

void QDXUserGuideViewController::showPictureForOrientation(UIInterfaceOrientation orientation) {
    // Before the first setType there is no image view, so there is nothing to update. A type with
    // no picture clears the image.
    if (!guideImageView_) return;
    auto name = userGuidePicNameWithTypeInterfaceOrientation(type_, orientation);
    guideImageView_->setImage(name ? UIImage::imageNamed(*name) : nullptr);
}

void QDXUserGuideViewController::willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                                                  double duration) {
    UIViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    showPictureForOrientation(orientation);
}

void QDXUserGuideViewController::hideGuideViewController(const std::shared_ptr<NSObject>&) {
    // Holds a strong reference so that removing the view and taking the controller off its
    // container cannot free the controller while this method is still running.
    auto keep = self<QDXUserGuideViewController>();
    if (isViewLoaded()) view()->removeFromSuperview();
    if (auto container = UIViewControllerAdditions::superController(*this))
        UIViewControllerQDAdditions::removeQdChildViewController(*container, keep);
}
