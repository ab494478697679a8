// The payment kit's modal loading overlay: one clear view over the application's
// first window with the "sp_loading_bg" picture (100 x 100) and a white-large
// spinner in its middle. While shown it takes every touch that lands on it.
// Showing it again while it shows adds nothing, and one dismissal takes it away.
// Main thread only.
#pragma once

#include <memory>

#include "Platform/UIKit/UIView.h"

class UIActivityIndicatorView;
class UIImageView;

class SPLoadingView : public UIView {
    QD_CLASS(SPLoadingView, UIView)
public:
    static constexpr double kBackgroundSize = 100;

    // The single overlay, made on first use with the key window's bounds.
    static std::shared_ptr<SPLoadingView> share();

    void showLoading();
    void dismissLoading();
    bool isShown() const { return superview() != nullptr; }

    const std::shared_ptr<UIActivityIndicatorView>& loadingActivityView() const { return loadingActivityView_; }
    const std::shared_ptr<UIImageView>& backgroundView() const { return background_; }

private:
    SPLoadingView();

    std::shared_ptr<UIActivityIndicatorView> loadingActivityView_;
    std::shared_ptr<UIImageView> background_;
};
