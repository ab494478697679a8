/*
 * Builds the express-company header of a trace: a logo image view and a name label side by side at
 * a fixed height. setCompanyName looks the name up in a company-to-logo dictionary, which is
 * loaded lazily from the resource list and cached in the view. It then sizes the logo by its
 * aspect and moves the name after it.
 */
#include "QDTradeExpressCompanyView.h"

#include <cmath>

#include "Libraries/QDUI/Views/QDXStyleSheet.h"
#include "Libraries/QDUtility/Plist.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

QD_IMPLEMENT_CLASS(QDTradeExpressCompanyView)

namespace {

constexpr double kCompanyLogoX = 10, kCompanyLogoY = 8;
constexpr double kCompanyLogoFrameWidth = 50;
constexpr double kCompanyNameX = 80, kCompanyNameWidth = 240, kCompanyNameGap = 10;
constexpr double kCompanyNameFontSize = 20;

}  // namespace

// Whatever height is passed in, the view is made kHeight (46) high.
QDTradeExpressCompanyView::QDTradeExpressCompanyView(const CGRect& frame)
    : UIView(CGRectMake(frame.origin.x, frame.origin.y, frame.size.width, kHeight)) {
    setBackgroundColor(UIColor::clearColor());
    logoImageView_ = std::make_shared<UIImageView>(CGRectMake(kCompanyLogoX, 0, kCompanyLogoFrameWidth, kHeight));
    logoImageView_->setBackgroundColor(UIColor::clearColor());
    addSubview(logoImageView_);
    nameLabel_ = std::make_shared<UILabel>(CGRectMake(kCompanyNameX, 0, kCompanyNameWidth, kHeight));
    nameLabel_->setBackgroundColor(UIColor::clearColor());
    nameLabel_->setTextColor(QDXStyleSheet::globalColor("blackColor"));
    // The 20-point font comes only from a style sheet that answers fontWithSize:; otherwise the
    // label keeps its default font.
    if (auto sheet = StyleSheet::globalStyleSheet(); sheet && sheet->respondsToSelector("fontWithSize:"))
        if (auto font = sheet->performSelectorWithObject("fontWithSize:", Value(kCompanyNameFontSize)).objectAs<UIFont>())
            nameLabel_->setFont(font);
    nameLabel_->setText("");
    addSubview(nameLabel_);
}

const Value& QDTradeExpressCompanyView::companyDictionary() {
    // Loaded on the first lookup of each view; later calls reuse the cached value.
    if (!companyDictionary_) companyDictionary_ = Plist::instance()->logisticsCompanyDic();
    return *companyDictionary_;
}

void QDTradeExpressCompanyView::setCompanyName(const std::optional<std::string>& name) {
    // A nil name clears only the text; the logo and the frames stay as they were.
    if (!name) {
        nameLabel_->setText("");
        return;
    }
    nameLabel_->setText(*name);
    const Value& logoName = companyDictionary()[*name];
    // A value that is not a string, as for a company missing from the dictionary, falls back to
    // the default logo.
    auto logo = UIImage::imageNamed(logoName.isString() ? logoName.stringValue() : std::string(kDefaultLogoName));
    logoImageView_->setImage(logo);
    const CGSize size = logo ? logo->size() : CGSizeZero;
    // The width keeps the logo's aspect at 30 high, rounded up: a 120×60 picture gives ceil(2 ×
    // 30) = 60. A missing picture, or one of zero height, gives width 0.
    const double width = size.height > 0 ? std::ceil(size.width / size.height * kLogoHeight) : 0;
    logoImageView_->setFrame(CGRectMake(kCompanyLogoX, kCompanyLogoY, width, kLogoHeight));
    // The name starts 10 points after the logo: with that 60-wide logo at x 10, the name starts at
    // x 80.
    nameLabel_->setFrame(CGRectMake(CGRectGetMaxX(logoImageView_->frame()) + kCompanyNameGap, 0, kCompanyNameWidth, kHeight));
}
