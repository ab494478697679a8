/*
 * A button that centres a text label, an icon, or both side by side. The label and icon views are
 * created on first access and added as subviews. Each setter pushes its value into its view and
 * asks for a new layout.
 */
#include "Libraries/QDUI/Views/QDTextIconButton.h"

#include <cmath>

#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTextIconButton)

void QDTextIconButton::setText(const std::string& text) {
    // The label text and layout are refreshed even when the text is unchanged.
    if (text != text_) text_ = text;
    textLabel()->setText(text_);
    setNeedsLayout();
}

void QDTextIconButton::setIconImage(std::shared_ptr<UIImage> image) {
    if (image != iconImage_) iconImage_ = std::move(image);
    iconView()->setImage(iconImage_);
    setNeedsLayout();
}

const std::shared_ptr<UILabel>& QDTextIconButton::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<UILabel>(CGRectZero);
        // Touches pass through the label to the button.
        textLabel_->setUserInteractionEnabled(false);
        textLabel_->setBackgroundColor(UIColor::clearColor());
        addSubview(textLabel_);
    }
    return textLabel_;
}

const std::shared_ptr<UIImageView>& QDTextIconButton::iconView() {
    if (!iconView_) {
        iconView_ = std::make_shared<UIImageView>(CGRectZero);
        addSubview(iconView_);
    }
    return iconView_;
}

void QDTextIconButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const double width = bounds().size.width, height = bounds().size.height;
    auto& label = textLabel();
    auto& icon = iconView();
    const bool hasText = !text_.empty();
    if (hasText) {
        label->sizeToFit();
        const CGSize size = label->frame().size;
        label->setFrame(CGRectMake(std::floor((width - size.width) / 2), std::floor((height - size.height) / 2),
                                   size.width, size.height));
    } else {
        // An empty text gives the label a zero frame, so only the icon is placed.
        label->setFrame(CGRectZero);
    }
    if (!iconImage_) {
        icon->setFrame(CGRectZero);
        return;
    }
    icon->sizeToFit();
    const CGSize iconSize = icon->frame().size;
    if (hasText) {
        CGRect textFrame = label->frame();
        // Text and icon are centred as one group: text x = floor((width - text - space - icon) /
        // 2), and the icon follows after the space; the label keeps its vertical centring from
        // above.
        textFrame.origin.x = std::floor((width - textFrame.size.width - kTextIconSpace - iconSize.width) * 0.5);
        label->setFrame(textFrame);
        icon->setFrame(CGRectMake(textFrame.origin.x + textFrame.size.width + kTextIconSpace,
                                  std::floor((height - iconSize.height) / 2), iconSize.width, iconSize.height));
    } else {
        icon->setFrame(CGRectMake(std::floor((width - iconSize.width) / 2), std::floor((height - iconSize.height) / 2),
                                  iconSize.width, iconSize.height));
    }
}
