// The item's web page inside the item web page screen (QDXH5ItemDetailViewController):
// its back-to-the-app link pops the step panel the screen stands on.
#pragma once

#include "Libraries/QDShell/Web/QDH5BroswerViewController.h"

class QDXDetailH5BroswerViewController : public QDH5BroswerViewController {
    QD_CLASS(QDXDetailH5BroswerViewController, QDH5BroswerViewController)
public:
    QDXDetailH5BroswerViewController() = default;
    explicit QDXDetailH5BroswerViewController(std::shared_ptr<NSURL> url)
        : QDH5BroswerViewController(std::move(url)) {}
    static std::shared_ptr<QDXDetailH5BroswerViewController> initWithURL(const std::string& url);

    // Pops the nearest step panel, animated (nothing outside one).
    void goBackToQuenda() override;
};
