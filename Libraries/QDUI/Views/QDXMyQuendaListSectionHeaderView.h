// A grey section header (RGB 244) with a small grey title at (10, 6), for the account
// lists and the filter lists. The frame is the caller's.
#pragma once

#include <memory>
#include <string>

#include "Platform/UIKit/UIImageView.h"

class UILabel;

class QDXMyQuendaListSectionHeaderView : public UIImageView {
    QD_CLASS(QDXMyQuendaListSectionHeaderView, UIImageView)
public:
    static constexpr double kTitleX = 10, kTitleY = 6;

    QDXMyQuendaListSectionHeaderView() : QDXMyQuendaListSectionHeaderView(std::string(), nullptr) {}
    // initWithTitle:backgroundImage: — the image is not used (setBackgroundImage shows one).
    QDXMyQuendaListSectionHeaderView(const std::string& title, const std::shared_ptr<UIImage>& unusedBackgroundImage);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImage>& backgroundImage() const { return backgroundImage_; }
    // Shows the image as the view's own picture (when it is another one than shown).
    void setBackgroundImage(std::shared_ptr<UIImage> image);

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImage> backgroundImage_;
};
