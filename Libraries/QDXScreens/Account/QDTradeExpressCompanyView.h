// The express company of a trace: its logo and, 10 points to the right, its name in
// black 20-point main font, on a clear view that is always made 46 high. The logo is
// the picture the "LogisticsCompany" resource list names for the company as the open
// platform writes it, "DefaultIcon" for a company not in the list; it is shown 30 high
// at (10, 8), as wide as its aspect asks (rounded up). A nil name empties the label and
// keeps the logo.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Runtime/Value.h"
#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

class QDTradeExpressCompanyView : public UIView {
    QD_CLASS(QDTradeExpressCompanyView, UIView)
public:
    static constexpr double kHeight = 46;
    static constexpr double kLogoHeight = 30;
    static constexpr const char* kDefaultLogoName = "DefaultIcon";

    QDTradeExpressCompanyView() : QDTradeExpressCompanyView(CGRectZero) {}
    // Any frame: the height becomes 46.
    explicit QDTradeExpressCompanyView(const CGRect& frame);

    const std::shared_ptr<UIImageView>& logoImageView() const { return logoImageView_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    // Company name → logo picture name; read from the resource list on first use.
    const Value& companyDictionary();

    void setCompanyName(const std::optional<std::string>& name);

private:
    std::shared_ptr<UIImageView> logoImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::optional<Value> companyDictionary_;
};
