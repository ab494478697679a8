/*
 * Fills the order form's flight panel. The constructor places the fixed part at fixed positions in
 * a 280-wide column and creates the optional rows with zero frames. setFlightInfo writes every
 * text from the dictionary, then stacks the optional rows from 20 below the aircraft row. Each
 * shown row takes its height plus a 20 gap, a hidden row takes none, and the scroll content height
 * ends where the stack ends. The multi-line rows are measured with their label's font at the row
 * width.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightDetailView.h"

#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderKit.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIStringDrawing.h"

QD_IMPLEMENT_CLASS(QDFlightDetailView)

namespace {

using QDFlightOrderKit::textOf;

// The aircraft row starts at 328 and is 14 high.
constexpr double kDetailAircraftBottom = 328 + 14;
// The height bound is large, so measuring in practice limits only the width.
constexpr double kDetailMaxTextHeight = 10000;

std::shared_ptr<UIColor> detailPanelGround() { return UIColor::colorWithWhiteAlpha(0.988, 1); }
std::shared_ptr<UIColor> detailLineGrey() {
    return UIColor::colorWithRedGreenBlueAlpha(219 / 255.0, 224 / 255.0, 228 / 255.0, 1);
}

// The airport name followed by its terminal without dashes.
std::string airportWithTerminal(const Value& name, const Value& terminal) {
    // There is no space between the parts: "A" with "T-2" gives "AT2".
    return textOf(name) + NSString::stringByReplacingOccurrencesOfString(textOf(terminal), "-", "");
}

std::string cabinClassText(const Value& cabinClass) {
    // Nil, null or any code other than 0, 1 or 2 gives empty text, which hides the row.
    if (cabinClass.isNilOrNull()) return {};
    switch (cabinClass.intValue()) {
    case 0: return "舱位等级：头等舱";
    case 1: return "舱位等级：商务舱";
    case 2: return "舱位等级：经济舱";
    default: return {};
    }
}

}  // namespace

QDFlightDetailView::QDFlightDetailView(const CGRect& frame) : UIScrollView(frame) {
    setBackgroundColor(detailPanelGround());
    cityInfoLabel_ = addLabel(CGRectMake(20, 20, 200, 24), 24);
    arriveCityLabel_ = addLabel(CGRectMake(182, 20, 200, 24), 24);
    timeLabel_ = addLabel(CGRectMake(20, 54, 320, 40), 36);
    auto plane = std::make_shared<UIImageView>(UIImage::imageNamed("fly-icon"));
    plane->setFrame(CGRectMake(130, 52, 37, 37));
    addSubview(plane);
    dateInfoLabel_ = addLabel(CGRectMake(20, 104, 100, 14), 14, true);
    arriceDateLabel_ = addLabel(CGRectMake(182, 104, 100, 14), 14, true);
    departairPortLable_ = addLabel(CGRectMake(20, 126, 120, 14), 14);
    arriveairPortLable_ = addLabel(CGRectMake(182, 126, 160, 14), 14);
    // Two separators sit above the flight number block and above the airline block.
    for (double y : {160.0, 273.0}) {
        auto line = std::make_shared<UIView>(CGRectMake(20, y, 280, 1));
        line->setBackgroundColor(detailLineGrey());
        addSubview(line);
    }
    airLineLabel_ = addLabel(CGRectMake(20, 181, 180, 18), 18);
    priceLabel_ = addLabel(CGRectMake(20, 211, 180, 18), 18);
    priceLabel_->setTextColor(UIColor::colorWithRedGreenBlueAlpha(1, 99 / 255.0, 39 / 255.0, 1));
    priceDetailLabel_ = addLabel(CGRectMake(20, 239, 280, 12), 12, true);
    companyLabel_ = addLabel(CGRectMake(20, 294, 280, 14), 14);
    flightTypeLabel_ = addLabel(CGRectMake(20, 328, 280, 14), 14);
    cabinClassLabel_ = addLabel(CGRectZero, 14);
    shareLabel_ = addLabel(CGRectZero, 14);
    agentLabel_ = addLabel(CGRectZero, 14, true);
    specialLabel_ = addLabel(CGRectZero, 14, true);
    // Zero lines lets the text wrap to as many lines as it needs.
    specialLabel_->setNumberOfLines(0);
    tuigaiqianLabel_ = addLabel(CGRectZero, 14);
    tuigaiqianLabel_->setNumberOfLines(0);
}

std::shared_ptr<UILabel> QDFlightDetailView::addLabel(const CGRect& frame, double fontSize, bool grey) {
    auto label = std::make_shared<UILabel>(frame);
    label->setFont(QDFont::fzltFontOfSize(fontSize));
    label->setBackgroundColor(UIColor::clearColor());
    label->setTextColor(grey ? QDFlightPageKit::textGrey() : UIColor::blackColor());
    addSubview(label);
    return label;
}

void QDFlightDetailView::setFlightInfo(const Value& info) {
    cityInfoLabel_->setText(textOf(info["depart_city_name"]));
    arriveCityLabel_->setText(textOf(info["arrive_city_name"]));
    timeLabel_->setText(textOf(info["depart_hour"]) + "      " + textOf(info["arrive_hour"]));
    dateInfoLabel_->setText(textOf(info["departDate"]));
    arriceDateLabel_->setText(textOf(info["arriveDate"]));
    departairPortLable_->setText(airportWithTerminal(info["depart_airport_name"], info["depart_airport_terminal"]));
    arriveairPortLable_->setText(airportWithTerminal(info["arrive_airport_name"], info["arrive_airport_terminal"]));
    // The sum is taken in 64 bits; price 800, taxes 50 and fees 50 show "价格：￥900".
    const int64_t total = int64_t(info["price"].intValue()) + info["taxes"].intValue() + info["fees"].intValue();
    priceLabel_->setText("价格：￥" + std::to_string(total));
    priceDetailLabel_->setText("(含机票￥" + textOf(info["price"]) + "+机建费￥" + textOf(info["fees"]) + "+燃油￥" +
                               textOf(info["taxes"]) + ")");
    airLineLabel_->setText("航班号：" + textOf(info["flight_name"]));
    companyLabel_->setText("航空公司：" + textOf(info["airline_name"]));
    flightTypeLabel_->setText("机型：" + textOf(info["flight_type"]) + "(" + textOf(info["flight_size"]) + ")");

    // The stack starts at y 362.
    double y = kDetailAircraftBottom + kRowGap;
    // Places a row that is shown, hides one that is not: a hidden row takes no room.
    auto place = [&](const std::shared_ptr<UILabel>& label, bool shown, double height) {
        label->setHidden(!shown);
        if (!shown) return;
        label->setFrame(CGRectMake(20, y, kRowWidth, height));
        y += height + kRowGap;
    };

    const std::string cabinClass = cabinClassText(info["cabin_class"]);
    cabinClassLabel_->setText(cabinClass);
    place(cabinClassLabel_, !cabinClass.empty(), 14);

    const std::string share = textOf(info["share"]);
    std::optional<std::string> partner;
    // The partner airline is looked up by the first two characters of the share number; the row
    // shows only when that gives a name.
    if (!share.empty()) partner = QDTripAirLineHelper::getInstance()->getAirLineNameByCode(NSString::substringToIndex(share, 2));
    shareLabel_->setText(partner ? "共享信息：与" + *partner + share + "共享航班" : std::string());
    place(shareLabel_, partner.has_value(), 14);

    agentLabel_->setText("代理商：" + textOf(info["nick"]));
    // The agent row is always shown, even when nick is empty.
    place(agentLabel_, true, 14);

    // A text row of any number of lines: as high as its text needs at the row width.
    auto placeText = [&](const std::shared_ptr<UILabel>& label, const char* caption, const std::string& value,
                         double extra) {
        // An empty value gets empty text and zero height, and place hides the row.
        label->setText(value.empty() ? std::string() : caption + value);
        const double height = value.empty() ? 0
                                            : sizeWithFontConstrainedToSize(label->text(), *label->font(),
                                                                            CGSizeMake(kRowWidth, kDetailMaxTextHeight))
                                                      .height +
                                                  extra;
        place(label, !value.empty(), height);
    };
    placeText(specialLabel_, "特殊规定：", textOf(info["special_instruction"]), 0);
    // The refund row gets 20 more than its measured height: a measured 34 gives 54, and y then
    // advances by 74.
    placeText(tuigaiqianLabel_, "退改签：", textOf(info["tuigaiqian"]), kRowGap);

    // y already stands 20 below the last row.
    setContentSize(CGSizeMake(frame().size.width, y));
}
