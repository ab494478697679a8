/*
 * Draws one flight row as a tappable control. The constructor creates every label, badge and image
 * once, gives the left-hand column fixed frames, and turns off touch on each part before adding
 * it. layoutSubviews places the parts anchored to the right edge and the bottom from the current
 * bounds. setFlightInfo copies the dictionary, fills each part, shows or hides the share note and
 * both badges, then lays out at once because the stop badge's place depends on the few-seats
 * badge. setHighlighted swaps the ground grey while the finger is down.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightCell.h"

#include "Libraries/QDTrip/Common/API/QDTripAirLineHelper.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightListStyle.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

#include <optional>

QD_IMPLEMENT_CLASS(QDFlightCell)

namespace {

// These are grey levels for QDFlightListStyle::grey: the ground, the pressed ground, the text, the
// bottom line and the share note's ground.
constexpr int kFlightCellGround = 252;
constexpr int kFlightCellPressed = 235;
constexpr int kFlightCellText = 136;
constexpr int kFlightCellLine = 225;
constexpr int kFlightCellShareGround = 180;

// "name terminal" with every "-" taken out of the terminal; the name alone without one.
std::string flightAirportText(const Value& flight, const char* nameKey, const char* terminalKey) {
    // A missing name becomes an empty string.
    const std::string name = flight[nameKey].asString().value_or("");
    const Value terminal = flight[terminalKey];
    // A nil or null terminal gives the name alone; a name A with terminal "T-2" gives "A T2".
    if (terminal.isNil() || terminal.isNull()) return name;
    return NSString::stringWithFormat("%@ %@", name,
                                      NSString::stringByReplacingOccurrencesOfString(
                                          terminal.asString().value_or(""), "-", ""));
}

}  // namespace

QDFlightCell::QDFlightCell(const CGRect& frame) : UIControl(frame) {
    using namespace QDFlightListStyle;
    setBackgroundColor(grey(kFlightCellGround));
    logoImage_ = std::make_shared<UIImageView>(CGRectMake(20, 20, 20, 20));
    airLineLable_ = label(CGRectMake(40, 20, 200, 20), UIFont::systemFontOfSize(14), grey(kFlightCellText));
    gongxiangLabel_ = label(CGRectMake(200, 20, 160, 20), UIFont::systemFontOfSize(12), UIColor::whiteColor());
    gongxiangLabel_->setTextAlignment(UITextAlignmentCenter);
    gongxiangLabel_->setBackgroundColor(grey(kFlightCellShareGround));
    gongxiangLabel_->layer()->setCornerRadius(2);
    gongxiangLabel_->setHidden(true);
    departTimeLabel_ = label(CGRectMake(20, 54, 60, 18), UIFont::systemFontOfSize(18), timeColor());
    arriveTimeLabel_ = label(CGRectMake(20, 80, 60, 18), UIFont::systemFontOfSize(18), timeColor());
    departAirportLabel_ = label(CGRectMake(80, 54, 150, 18), UIFont::systemFontOfSize(18), grey(kFlightCellText));
    arriveAirportLabel_ = label(CGRectMake(80, 80, 150, 18), UIFont::systemFontOfSize(18), grey(kFlightCellText));
    priceLabel_ = label(CGRectZero, UIFont::systemFontOfSize(18), priceColor());
    discountLabel_ = label(CGRectZero, UIFont::systemFontOfSize(12), grey(kFlightCellText));
    lessLable_ = badge(CGRectZero);
    lessLable_->setHidden(true);
    jingtingLabel_ = badge(CGRectZero);
    jingtingLabel_->setHidden(true);
    // The arrow's size is set through its bounds in layoutSubviews, not here.
    arrorImage_ = std::make_shared<UIImageView>(UIImage::imageNamed("arrow_gray.png"));
    arrowDown_ = std::make_shared<UIImageView>(UIImage::imageNamed("arrowdown.png"));
    arrowDown_->setHidden(true);
    lineView_ = std::make_shared<UIView>(CGRectZero);
    lineView_->setBackgroundColor(grey(kFlightCellLine));
    for (const std::shared_ptr<UIView>& view :
         {std::shared_ptr<UIView>(logoImage_), std::shared_ptr<UIView>(airLineLable_),
          std::shared_ptr<UIView>(gongxiangLabel_), std::shared_ptr<UIView>(departTimeLabel_),
          std::shared_ptr<UIView>(arriveTimeLabel_), std::shared_ptr<UIView>(departAirportLabel_),
          std::shared_ptr<UIView>(arriveAirportLabel_), std::shared_ptr<UIView>(priceLabel_),
          std::shared_ptr<UIView>(discountLabel_), std::shared_ptr<UIView>(lessLable_),
          std::shared_ptr<UIView>(jingtingLabel_), std::shared_ptr<UIView>(arrorImage_),
          std::shared_ptr<UIView>(arrowDown_), lineView_}) {
        // With the parts not taking touches, every touch reaches the control, so highlighting and
        // touch-up-inside come from the cell itself.
        view->setUserInteractionEnabled(false);
        addSubview(view);
    }
    // Laid out once here so the right-anchored parts have frames before the first layout pass.
    layoutSubviews();
}

void QDFlightCell::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    setBackgroundColor(QDFlightListStyle::grey(highlighted ? kFlightCellPressed : kFlightCellGround));
}

void QDFlightCell::layoutSubviews() {
    UIControl::layoutSubviews();
    const CGSize size = bounds().size;
    const double w = size.width, h = size.height;
    // For a width of 320, the price sits at x 160, the discount at 220 and the few-seats badge at
    // 160.
    priceLabel_->setFrame(CGRectMake(w - 160, 46, 60, 20));
    discountLabel_->setFrame(CGRectMake(w - 100, 46, 60, 20));
    lessLable_->setFrame(CGRectMake(w - 160, 71, 35, 18));
    // The stop badge takes the few-seats slot when that badge is hidden, else sits 40 to its
    // right, so the hidden flags must be set before this runs.
    jingtingLabel_->setFrame(CGRectMake(lessLable_->isHidden() ? w - 160 : w - 120, 71, 35, 18));
    // The list turns the arrow: its frame is set through bounds and centre, which a turn keeps.
    arrorImage_->setBounds(CGRectMake(0, 0, 16, 16));
    // A centre of (w - 32, 56) with 16 by 16 bounds matches a frame at (w - 40, 48).
    arrorImage_->setCenter(CGPointMake(w - 40 + 8, 48 + 8));
    arrowDown_->setFrame(CGRectMake(w - 100, h - 9, 17, 10));
    // This is a one-point line along the bottom edge.
    lineView_->setFrame(CGRectMake(0, h - 1, w, 1));
}

void QDFlightCell::setFlightInfo(const Value& flightInfo) {
    flightInfo_ = flightInfo;
    const Value& f = flightInfo_;
    const std::string airline = f["airline_code"].asString().value_or("");
    // An empty airline code clears the logo instead of loading an image.
    logoImage_->setImage(airline.empty() ? nullptr : UIImage::imageNamed(airline));
    airLineLable_->setText(
        NSString::stringWithFormat("%@ %@ (%@)", f["airline_name"], f["flight_name"], f["flight_size"]));
    departTimeLabel_->setText(f["depart_hour"].asString().value_or(""));
    arriveTimeLabel_->setText(f["arrive_hour"].asString().value_or(""));
    departAirportLabel_->setText(flightAirportText(f, "depart_airport_name", "depart_airport_terminal"));
    arriveAirportLabel_->setText(flightAirportText(f, "arrive_airport_name", "arrive_airport_terminal"));
    priceLabel_->setText(QDFlightListStyle::priceText(f["price"]));
    discountLabel_->setText(QDFlightListStyle::discountText(f["discount"]));

    // Any nonzero is_stop shows the badge; its title is written only when it is shown.
    const bool stop = f["is_stop"].integerValue() != 0;
    jingtingLabel_->setHidden(!stop);
    if (stop) jingtingLabel_->setTitleForState("经停", UIControlStateNormal);

    // The operating flight's airline is its first two characters; a number shorter than
    // that names no airline and hides the note.
    std::optional<std::string> partner;
    const std::string share = f["share"].asString().value_or("");
    // For a share number "XY123", "XY" is looked up; the note shows only when that yields a
    // partner name.
    if (NSString::length(share) >= 2)
        partner = QDTripAirLineHelper::getInstance()->getAirLineNameByCode(NSString::substringToIndex(share, 2));
    gongxiangLabel_->setHidden(!partner);
    // The text is cleared when hidden, so the previous flight's note does not stay in the label.
    gongxiangLabel_->setText(partner ? NSString::stringWithFormat("与%@%@共享航班", *partner, share) : "");

    const bool few = QDFlightListStyle::fewSeatsLeft(f["left_number"]);
    lessLable_->setHidden(!few);
    if (few) lessLable_->setTitleForState("少量", UIControlStateNormal);
    // The layout runs now, not on the next pass, so the stop badge moves at once when the
    // few-seats badge toggles.
    setNeedsLayout();
    layoutSubviews();
}
