// The item page as a web page (the item detail opens it when the web-detail switch for
// the item's kind is on, on step panels 698 points wide): a grey column 172 points wide
// with the item's main picture, and the item's web page beside it, 506 points wide.
//
// The web page is the configured item page (QDPrefsHelper::detailH5SubstituteURL, else
// the built-in one of QDAppConfiguration) formatted with the item id, in the app's font
// and without native interception (links load inside it). Making the screen deletes
// every cookie of the shared store.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class QDKapiItemDetailModel;
class QDXDetailH5BroswerViewController;
class RemoteImageView;
class UIView;

class QDXH5ItemDetailViewController : public UIViewController {
    QD_CLASS(QDXH5ItemDetailViewController, UIViewController)
public:
    static constexpr double kImageColumnWidth = 172;
    static constexpr double kImageColumnWhite = 242.0 / 255;
    static constexpr double kItemImageInset = 20;
    static constexpr double kItemImageSide = 132;
    static constexpr double kWebPageWidth = 506;
    // Appended to the first picture's address.
    static constexpr const char* kItemImageSuffix = "_160x160.jpg";

    QDXH5ItemDetailViewController() = default;
    ~QDXH5ItemDetailViewController() override;
    static std::shared_ptr<QDXH5ItemDetailViewController> initWithKapiItemDetail(
        std::shared_ptr<QDKapiItemDetailModel> itemDetailModel);

    // The address of the item's web page.
    static std::string itemPageAddress(const std::string& itemId);

    const std::shared_ptr<QDKapiItemDetailModel>& itemDetailModel() const { return itemDetailModel_; }
    const std::shared_ptr<QDXDetailH5BroswerViewController>& h5BroswerViewController() const {
        return h5BroswerViewController_;
    }
    const std::shared_ptr<UIView>& itemImageBackgroundView() const { return itemImageBackgroundView_; }
    const std::shared_ptr<RemoteImageView>& itemImageView() const { return itemImageView_; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(UIInterfaceOrientation orientation,
                                                           double duration) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) const override { return true; }

private:
    void _layoutSubviews();

    std::shared_ptr<QDKapiItemDetailModel> itemDetailModel_;
    std::shared_ptr<QDXDetailH5BroswerViewController> h5BroswerViewController_;
    std::shared_ptr<UIView> itemImageBackgroundView_;
    std::shared_ptr<RemoteImageView> itemImageView_;
};
