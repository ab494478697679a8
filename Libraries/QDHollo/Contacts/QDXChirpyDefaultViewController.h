// The messaging tab's detail pane while no chat is open: the module's emblem centred
// on a dark background.
#pragma once

#include <memory>

#include "Platform/UIKit/UIViewController.h"

class UIImageView;

class QDXChirpyDefaultViewController : public UIViewController {
    QD_CLASS(QDXChirpyDefaultViewController, UIViewController)
public:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation fromOrientation) override;
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation orientation) const override { return true; }

    const std::shared_ptr<UIImageView>& emblemView() const { return emblemView_; }
    // Puts the emblem in the middle of the view (whole points).
    void layoutEmblem();

private:
    std::shared_ptr<UIImageView> emblemView_;
};
