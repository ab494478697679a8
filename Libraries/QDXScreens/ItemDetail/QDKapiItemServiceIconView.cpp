/*
 * Rebuilds a row of service icons from an item-detail model and flows them left to right, wrapping
 * into rows. A group buy shows one tag only. Otherwise the mall icon comes first, then one icon
 * per guarantee, then one red tag per distinct promotion name. After layout, the view's height is
 * set to the bottom of the last icon.
 */
#include "QDKapiItemServiceIconView.h"

#include <set>

#include "Libraries/QDUtility/UIDeviceHardware.h"
#include "Libraries/QDXScreens/ItemDetail/QDInsetsLabel.h"
#include "Libraries/QDXScreens/ItemDetail/QDKapiItemDetailModel.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/TableFramework/Views/RemoteImageView.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"

QD_IMPLEMENT_CLASS(QDKapiItemServiceIconView)

std::shared_ptr<QDInsetsLabel> QDKapiItemServiceIconView::promotionIconViewWithName(const std::string& name) {
    // A 2-point inset on each side pads the text, and sizeToFit then sizes the tag to it.
    auto tag = std::make_shared<QDInsetsLabel>(UIEdgeInsetsMake(2, 2, 2, 2));
    tag->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(235.0 / 255, 92.0 / 255, 60.0 / 255, 1));
    tag->setTextColor(UIColor::whiteColor());
    tag->setFont(UIFont::boldSystemFontOfSize(kTagFontSize));
    tag->layer()->setCornerRadius(kTagCornerRadius);
    tag->setText(name);
    tag->sizeToFit();
    return tag;
}

void QDKapiItemServiceIconView::addIcon(std::shared_ptr<UIView> icon) {
    addSubview(icon);
    iconViews_.push_back(std::move(icon));
}

void QDKapiItemServiceIconView::setupIconsFromItemDetail(const std::shared_ptr<QDKapiItemDetailModel>& model) {
    // Old icons are removed first, so repeated calls never stack icons.
    for (const auto& icon : iconViews_) icon->removeFromSuperview();
    iconViews_.clear();
    // A null model leaves the view empty with its frame unchanged.
    if (!model) return;

    // A group buy: one tag, and the view keeps its frame.
    if (model->externalPromotion() || (model->swarmItemInfo && model->swarmItemInfo->activityPrice)) {
        addIcon(promotionIconViewWithName(kSwarmTagText));
        return;
    }

    if (model->item && (model->item->tagValue() & QDKapiItem::kTagMall)) {
        auto mall = std::make_shared<UIImageView>(URLImageResponse::cachedImageForURL(kMallIconURL));
        mall->setFrame(CGRectMake(0, 0, kMallIconSide, kMallIconSide));
        addIcon(mall);
    }
    if (model->guarantees) {
        const bool retina = UIDeviceHardware::isRetinaDisplay();
        for (const auto& guarantee : *model->guarantees) {
            if (!guarantee) continue;
            auto icon = std::make_shared<RemoteImageView>(CGRectMake(0, 0, kGuaranteeIconSide, kGuaranteeIconSide));
            icon->setBackgroundColor(UIColor::whiteColor());
            icon->setDefaultImage(UIImage::imageNamed(kGuaranteeDefaultImageName));
            // The record keeps its address; only the view asks for the smaller picture.
            std::string address = guarantee->icon.value_or("");
            // On a non-retina screen the suffix is added to the view's address only; an empty
            // address stays empty.
            if (!retina && !address.empty()) address += kNonRetinaIconSuffix;
            icon->setUrlPath(address);
            addIcon(icon);
        }
    }
    if (model->promotion) {
        std::set<std::string> named;
        for (const auto& promotion : *model->promotion) {
            if (!promotion || !promotion->name || promotion->name->empty()) continue;
            // A name already seen adds no second tag.
            if (!named.insert(*promotion->name).second) continue;
            addIcon(promotionIconViewWithName(*promotion->name));
        }
    }

    // The layout runs now so the icon frames are final before the height is read.
    layoutSubviews();
    CGRect f = frame();
    // The height is the bottom edge of the last icon, or 0 with no icons.
    f.size.height = iconViews_.empty() ? 0 : CGRectGetMaxY(iconViews_.back()->frame());
    setFrame(f);
}

void QDKapiItemServiceIconView::layoutSubviews() {
    UIView::layoutSubviews();
    const double width = bounds().size.width;
    double x = 0, y = 0;
    for (const auto& icon : iconViews_) {
        CGSize size = icon->frame().size;
        // An icon wraps only if it is not first in its row and would overflow; an icon wider than
        // the view still sits alone at x 0.
        if (x > 0 && x + size.width > width) {
            x = 0;
            // Rows step down by the fixed kRowStep, whatever the icons' heights.
            y += kRowStep;
        }
        icon->setFrame(CGRectMake(x, y, size.width, size.height));
        x += size.width + kIconGap;
    }
}
