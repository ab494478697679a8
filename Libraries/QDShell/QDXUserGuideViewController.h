// The one-time guide over a screen: a full-view picture of the guide type for the root
// orientation (portrait and landscape pictures), hidden by a tap anywhere, which also
// takes the guide off its container. Each type shows once per short version string:
// the user defaults keep the version ("QDXUserGuideViewController_state_version") and
// the ids of the guides already shown ("QDXUserGuideViewController_state_array"); the
// first check after an update clears the list. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/UIViewController.h"

class UIImageView;

class QDXUserGuideViewController : public UIViewController {
    QD_CLASS(QDXUserGuideViewController, UIViewController)
public:
    static constexpr const char* kStateVersionKey = "QDXUserGuideViewController_state_version";
    static constexpr const char* kStateArrayKey = "QDXUserGuideViewController_state_array";
    static constexpr int kUserGuideTypeSearch = 0;

    QDXUserGuideViewController() = default;

    static bool canShowUserGuideForType(int type);
    static void didShowType(int type);
    // The picture of a type for an orientation; nil for a type without pictures.
    static std::optional<std::string> userGuidePicNameWithTypeInterfaceOrientation(int type,
                                                                                  UIInterfaceOrientation orientation);
    // The type's portrait picture name.
    static std::optional<std::string> keyIdForType(int type);

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation, double duration) override;

    int type() const { return type_; }
    void setType(int type);
    const std::shared_ptr<UIImageView>& guideImageView() const { return guideImageView_; }
    void hideGuideViewController(const std::shared_ptr<NSObject>& sender);

private:
    void showPictureForOrientation(UIInterfaceOrientation orientation);

    int type_ = kUserGuideTypeSearch;
    std::shared_ptr<UIImageView> guideImageView_;
};
