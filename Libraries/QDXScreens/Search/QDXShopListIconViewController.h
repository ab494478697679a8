// The icon column of the shop search split screen. Its way back (backButtonClicked:,
// also the split screen's swipe) pops the search stack when it holds more than one
// screen, else returns the main toolbar to preContentViewController (not retained).
#pragma once

#include <memory>

#include "Libraries/QDUI/Controllers/QDIconTableViewController.h"

class QDXShopListIconViewController : public QDIconTableViewController {
    QD_CLASS(QDXShopListIconViewController, QDIconTableViewController)
public:
    QDXShopListIconViewController() = default;
    explicit QDXShopListIconViewController(Items items) : QDIconTableViewController(std::move(items)) {}
    static std::shared_ptr<QDXShopListIconViewController> initWithItems(Items items) {
        return std::make_shared<QDXShopListIconViewController>(std::move(items));
    }

    std::shared_ptr<UIViewController> preContentViewController() const { return preContentViewController_.lock(); }
    void setPreContentViewController(const std::shared_ptr<UIViewController>& controller) {
        preContentViewController_ = controller;
    }

    virtual void backButtonClicked(const std::shared_ptr<NSObject>& sender);

private:
    std::weak_ptr<UIViewController> preContentViewController_;
};
