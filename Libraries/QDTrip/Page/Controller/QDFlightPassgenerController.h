// The passenger container: a step of the fill-order screen that hosts a page navigator
// whose first page is the add-passenger form, given the container's "enter" data (the
// flight information). The navigator is built once, on the first appearance with
// "enter" data. When a passenger is added ("QDFlightAddPassgenerNotify", from any
// sender) the container pops its step and hands the notification's user information
// ({"passengers": [the passenger]}) to the screen below as its "back" data.
#pragma once

#include <memory>

#include "Libraries/QDTrip/Common/Controller/QDTripViewController.h"

class QDTripInnerNaviController;

class QDFlightPassgenerController : public QDTripViewController {
    QD_CLASS(QDFlightPassgenerController, QDTripViewController)
public:
    // init: observes the add-passenger notification.
    QDFlightPassgenerController();
    ~QDFlightPassgenerController() override;
    void viewWillAppear(bool animated) override;
    void updateLayout(UIInterfaceOrientation orientation) override;
    void onQDFlightAddPassgenerNotify(const std::shared_ptr<NSNotification>& notification);

    const std::shared_ptr<QDTripInnerNaviController>& contentController() const { return contentController_; }

private:
    std::shared_ptr<QDTripInnerNaviController> contentController_;
    std::shared_ptr<NSObject> addObserver_;
};
