/*
 * Runs the flight order form: a flight detail panel on the left, and on the right a grouped table
 * of passengers, contact fields and an optional invoice address, with a footer holding the totals
 * and the submit button. On first appearance the flight info arrives as "enter" metadata; the
 * screen then requests the refund and change rules (tuigaiqian) and, once it is visible, the
 * ticket prices. Steps pushed from the form send passengers or a contact back as "back" metadata,
 * which viewWillAppear merges in. Submitting validates the form, sends the order once, and hands
 * the created order ids to payment. After that, each later submit tap or payment-list notification
 * looks the order up in the paged order list, so a paid order is never paid or created twice.
 * flightInfoDic_, ticketInfo_, passengerArray_ and the order flags are the state the table, the
 * totals and the requests all share.
 */
#include "Libraries/QDTrip/Page/Controller/QDFlightFillOrderViewController.h"

#include <algorithm>
#include <cstdio>

#include "Libraries/QDSDK/Classes/UserTrack/QDUserTrack.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDTrip/Common/API/QDFlightHelper.h"
#include "Libraries/QDTrip/Common/Controller/QDTripStepNavigationController.h"
#include "Libraries/QDTrip/EasyCore/EasyAction.h"
#include "Libraries/QDTrip/EasyCore/EasyCore.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightDetailView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderKit.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightOrderViewController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPageKit.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectPassgenerController.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectRelationController.h"
#include "Libraries/QDTrip/Page/Controller/QDSplitLineView.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationContentInfo.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDXScreens/Coinwell/QDXCoinwellUtility.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Libraries/QDUI/Views/QDFont.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectItem.h"
#include "Libraries/QDXScreens/Order/QDXCreateOrderAddressSelectViewController.h"
#include "Platform/Foundation/NSString.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISwitch.h"

// Maps selector strings to member functions, so string-based target/action calls reach them: the
// submit button, the header buttons, the invoice switch and the address chooser's right button.
// Any selector string passed to addTargetActionForControlEvents or setRightButtonSelector must
// have a matching entry here.
QD_REGISTER_CLASS(QDFlightFillOrderViewController, b) {
    using T = QDFlightFillOrderViewController;
    b.selector("confirmOrder:", &T::confirmOrder);
    b.selector("addPassgener:", &T::addPassgener);
    b.selector("selectPassgener:", &T::selectPassgener);
    b.selector("selectRelation:", &T::selectRelation);
    b.selector("fapiaoChanged:", &T::fapiaoChanged);
    b.selector("addAddressBtnClicked:", &T::addAddressBtnClicked);
    b.selector("gotoShowAddress", &T::gotoShowAddress);
}

namespace {

using QDFlightOrderKit::textOf;

// Section indices of the table. kFillOrderInvoice exists only while hasInvoiceSection() holds, so
// the table has either 2 or 3 sections.
enum FillOrderSection : int64_t { kFillOrderPassengers = 0, kFillOrderContact = 1, kFillOrderInvoice = 2 };

std::shared_ptr<UIColor> fillOrderGround() { return UIColor::colorWithWhiteAlpha(0.988, 1); }

// Copies the flight information's value of a key into the parameters when it has one.
void copyFlightKey(Value& parameters, const Value& info, const std::string& from, const std::string& to) {
    const Value value = info[from];
    // Nil and null values are skipped, so the parameters never carry an empty key. The target key
    // may differ from the source, e.g. "depart_time" is sent as "depart_date".
    if (!value.isNilOrNull()) parameters.setObjectForKey(value, to);
}

// The listed keys of the flight information that it holds, with "sp_id" and "op_id" when present.
Value flightParameters(const Value& info, std::initializer_list<const char*> keys) {
    Value parameters = Value::dictionary();
    // Each listed key keeps its own name; "sp_id" and "op_id" are always tried after the listed
    // ones.
    for (const char* key : keys) copyFlightKey(parameters, info, key, key);
    copyFlightKey(parameters, info, "sp_id", "sp_id");
    copyFlightKey(parameters, info, "op_id", "op_id");
    return parameters;
}

// The format must take exactly one double, e.g. "%.2f" with 1170 gives "1170.00". snprintf
// truncates anything longer than the 64-byte buffer.
std::string fillOrderMoney(const char* format, double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, amount);
    return buffer;
}

// "成人(含机票￥1000+机建￥50+燃油￥120)x2": one kind of passenger with its price parts.
std::string priceBreakdown(const char* kind, const Value& price, int64_t count) {
    char buffer[256];
    // The parts are printed without decimals, while the totals use two. Output longer than 256
    // bytes is cut off by snprintf.
    std::snprintf(buffer, sizeof buffer, "%s(含机票￥%.0f+机建￥%.0f+燃油￥%.0f)x%lld", kind, price["price"].doubleValue(),
                  price["fees"].doubleValue(), price["taxes"].doubleValue(), static_cast<long long>(count));
    return buffer;
}

// One passenger's price is ticket + airport fee + fuel, e.g. 1000 + 50 + 120 = 1170.
double unitPrice(const Value& price) {
    return price["price"].doubleValue() + price["fees"].doubleValue() + price["taxes"].doubleValue();
}

void showFillOrderAlert(const std::string& title, const std::string& message, const std::string& button) {
    // The alert has no delegate and no extra buttons, so its single button only dismisses it.
    auto alert = std::make_shared<UIAlertView>(title, message, WeakDelegate<UIAlertViewDelegate>(), button,
                                               std::vector<std::string>{});
    alert->show();
}

void trackFillOrderClick(const char* control) {
    // Every click on the form is tracked under the same page name, kPageName.
    QDUserTrack::trackPageControlClicked(Value(QDFlightFillOrderViewController::kPageName), control);
}

}  // namespace

QDFlightFillOrderViewController::~QDFlightFillOrderViewController() {
    // The observer exists only if onOrderFinish registered it.
    if (observingPayments_) NSNotificationCenter::defaultCenter()->removeObserver(this);
    // Pending ticket, rules and order-state requests are cancelled so their handlers never run on
    // a dead form. The order request itself is not held in a slot; its handlers own a strong
    // reference to the form.
    for (auto* action : {&ticketAction_, &tuigaiqianAction_, &stateAction_})
        if (*action) EasyCore::getInstace()->cancelEasyActionAsync(std::move(*action));
}

// ---------------------------------------------------------------- building

void QDFlightFillOrderViewController::viewDidLoad() {
    QDTripViewController::viewDidLoad();
    // The height starts at 0; updateLayout sets the real panel height.
    detailView_ = std::make_shared<QDFlightDetailView>(CGRectMake(20, 50, kStepWidth, 0));
    detailView_->layer()->setCornerRadius(5);
    view()->addSubview(detailView_);

    fillInfoTableView_ = std::make_shared<UITableView>(CGRectZero, UITableViewStyleGrouped);
    fillInfoTableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    fillInfoTableView_->setBackgroundView(nullptr);
    fillInfoTableView_->setBackgroundColor(fillOrderGround());
    fillInfoTableView_->layer()->setCornerRadius(5);
    // Editing mode shows delete controls on passenger rows. Allowing selection while editing keeps
    // the invoice address row tappable.
    fillInfoTableView_->setEditing(true);
    fillInfoTableView_->setAllowsSelectionDuringEditing(true);
    fillInfoTableView_->setDataSource(this);
    fillInfoTableView_->setDelegate(this);
    // The footer creates the labels that updateOrderInfo writes to, so totals cannot be drawn
    // before viewDidLoad.
    fillInfoTableView_->setTableFooterView(footerViewForTableView());
    view()->addSubview(fillInfoTableView_);

    splitLine_ = std::make_shared<QDSplitLineView>(CGRectZero);
    view()->addSubview(splitLine_);

    // Both contact fields share this style and this form as delegate. They are placed later, by
    // the contact cells and updateLayout.
    auto field = [this](const std::string& placeholder) {
        auto textField = std::make_shared<UITextField>(CGRectZero);
        textField->setPlaceholder(placeholder);
        textField->setTextAlignment(UITextAlignmentLeft);
        textField->setContentVerticalAlignment(UIControlContentVerticalAlignmentCenter);
        textField->setFont(QDFont::fzltFontOfSize(14));
        textField->setDelegate(this);
        return textField;
    };
    contactNameField_ = field("请输入联系人姓名");
    contactPhoneField_ = field("请输入联系人电话");
}

std::shared_ptr<UIView> QDFlightFillOrderViewController::footerViewForTableView() {
    // A fixed 400x150 footer: the count label, the total, a two-line breakdown and the submit
    // button at y=110.
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, 400, 150));
    footer->setBackgroundColor(UIColor::clearColor());
    auto label = [&](const CGRect& frame, double size) {
        auto made = std::make_shared<UILabel>(frame);
        made->setFont(QDFont::fzltFontOfSize(size));
        made->setBackgroundColor(UIColor::clearColor());
        footer->addSubview(made);
        return made;
    };
    orderInfoLabel_ = label(CGRectMake(20, 20, 80, 20), 13);
    priceInfoLabel_ = label(CGRectMake(100, 20, 300, 20), 18);
    priceInfoLabel_->setTextColor(UIColor::colorWithRedGreenBlueAlpha(1, 99 / 255.0, 39 / 255.0, 1));
    adultInfoLabel_ = label(CGRectMake(20, 50, 300, 40), 12);
    // Two lines: the adult breakdown, then the child one after "\r\n" (see updateOrderInfo).
    adultInfoLabel_->setNumberOfLines(2);
    adultInfoLabel_->setTextColor(QDFlightPageKit::textGrey());
    submitButton_ = std::make_shared<UIButton>(CGRectMake(20, 110, 134, 40));
    submitButton_->setBackgroundImageForState(UIImage::imageNamed("trip_submit_normal.png"), UIControlStateNormal);
    submitButton_->setBackgroundImageForState(UIImage::imageNamed("trip_submit_highlight.png"),
                                              UIControlStateHighlighted);
    // The words of the button: our pictures are plain plates.
    submitButton_->setTitleForState("提交订单", UIControlStateNormal);
    submitButton_->setTitleColorForState(UIColor::whiteColor(), UIControlStateNormal);
    submitButton_->titleLabel()->setFont(QDFont::fzltFontOfSize(16));
    // The tap reaches confirmOrder through the registered "confirmOrder:" selector.
    submitButton_->addTargetActionForControlEvents(this, "confirmOrder:", UIControlEventTouchUpInside);
    footer->addSubview(submitButton_);
    return footer;
}

std::shared_ptr<UIButton> QDFlightFillOrderViewController::headerButton(const std::string& title,
                                                                        const std::string& selector) {
    // Only the size matters here; the header methods and updateLayout position the button relative
    // to the table width.
    auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 110, 32));
    button->setBackgroundImageForState(UIImage::imageNamed("trip_form_button_normal.png"), UIControlStateNormal);
    button->setBackgroundImageForState(UIImage::imageNamed("trip_form_button_select.png"), UIControlStateHighlighted);
    button->setTitleForState(title, UIControlStateNormal);
    button->setTitleColorForState(QDFlightPageKit::textGrey(), UIControlStateNormal);
    button->titleLabel()->setFont(QDFont::fzltFontOfSize(14));
    button->addTargetActionForControlEvents(this, selector, UIControlEventTouchUpInside);
    return button;
}

std::shared_ptr<UIView> QDFlightFillOrderViewController::headerView(const std::string& title) {
    const double width = fillInfoTableView_->bounds().size.width;
    // The height is kHeaderHeight, matching tableViewHeightForHeaderInSection. The title sits at
    // y=30, level with the header buttons.
    auto header = std::make_shared<UIView>(CGRectMake(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(UIColor::clearColor());
    auto label = std::make_shared<UILabel>(CGRectMake(20, 30, 200, 32));
    label->setFont(QDFont::fzltFontOfSize(18));
    label->setBackgroundColor(UIColor::clearColor());
    label->setText(title);
    header->addSubview(label);
    return header;
}

// ---------------------------------------------------------------- lifecycle

void QDFlightFillOrderViewController::viewWillAppear(bool animated) {
    QDUserTrack::trackPageEnter(Value(kPageName));
    QDTripViewController::viewWillAppear(animated);
    // "enter" holds the flight info on first arrival. Deleting it means a later reappearance, such
    // as a return from a pushed step, keeps the form and its passengers. A non-dictionary value
    // becomes an empty dictionary, so every key lookup finds nothing.
    if (Value enter = getMetadataWithKey("enter"); !enter.isNil()) {
        flightInfoDic_ = enter.isDictionary() ? enter : Value::dictionary();
        detailView_->setFlightInfo(flightInfoDic_);
        delMetadataWithKey("enter");
        // The rules request starts here; the prices wait for viewDidAppear.
        getTuiGaiQian();
        fillInfoTableView_->reloadData();
    } else if (Value back = getMetadataWithKey("back"); !back.isNil()) {
        // A return carries either passengers or a contact; when both are present, passengers win
        // and the contact is dropped.
        if (Value passengers = back["passengers"]; !passengers.isNil())
            processaAddPassengerBack(passengers);
        else if (Value relation = back["relations"]; !relation.isNil())
            processSelectRelationBack(relation);
        delMetadataWithKey("back");
    }
    // Layout runs on every appearance, so the form fits the current orientation.
    updateLayout(getUIInterfaceOrientation());
}

void QDFlightFillOrderViewController::viewDidAppear(bool animated) {
    QDTripViewController::viewDidAppear(animated);
    // Prices are requested while none have arrived. A success always sets ticketInfo_, so a later
    // appearance does not ask again.
    if (ticketInfo_.isNil()) getTicketInfo();
}

void QDFlightFillOrderViewController::updateLayout(UIInterfaceOrientation orientation) {
    // Before viewDidLoad there are no subviews to place, so only the base layout runs.
    if (!detailView_) return QDTripViewController::updateLayout(orientation);  // no view yet
    const CGSize size = view()->bounds().size;
    // A 1024x748 landscape view gives panels 648 high, a table 664 wide and fields 420 wide. A
    // 768x1004 portrait view gives 904, 408 and 200.
    const double panelHeight = std::max(0.0, size.height - 100);
    detailView_->setFrame(CGRectMake(20, 50, kStepWidth, panelHeight));
    detailView_->setContentSize(CGSizeMake(kStepWidth, detailView_->contentSize().height));
    splitLine_->setFrame(CGRectMake(340, 55, 1, std::max(0.0, size.height - 110)));
    const double tableWidth = std::max(0.0, size.width - 360);
    fillInfoTableView_->setFrame(CGRectMake(340, 50, tableWidth, panelHeight));
    const double fieldWidth = UIInterfaceOrientationIsLandscape(orientation) ? 420 : 200;
    for (const auto& field : {contactNameField_, contactPhoneField_})
        field->setFrame(CGRectMake(170, 0, fieldWidth, kRowHeight));
    // The buttons hug the table's right edge: with width 664, the add button sits at x=404 and the
    // select and contact buttons at x=534. These offsets must match the header method.
    if (addPassengerBtn_) addPassengerBtn_->setFrame(CGRectMake(tableWidth - 260, 30, 110, 32));
    if (selectedPassengerBtn_) selectedPassengerBtn_->setFrame(CGRectMake(tableWidth - 130, 30, 110, 32));
    if (contactButton_) contactButton_->setFrame(CGRectMake(tableWidth - 130, 30, 110, 32));
    // The sections reloaded must match numberOfSectionsInTableView, so the invoice section is
    // listed only when it exists.
    std::vector<int64_t> sections{kFillOrderPassengers, kFillOrderContact};
    if (hasInvoiceSection()) sections.push_back(kFillOrderInvoice);
    fillInfoTableView_->reloadSectionsWithRowAnimation(sections, UITableViewRowAnimationAutomatic);
    QDTripViewController::updateLayout(orientation);
}

// ---------------------------------------------------------------- requests

void QDFlightFillOrderViewController::startFlightAction(std::shared_ptr<EasyAction>& slot, uint32_t actionID,
                                                        const Value& parameters, ActionHandler finish,
                                                        ActionHandler failed) {
    // A pending request of the same kind is cancelled and replaced. Each handler compares its
    // action with the slot, so only the newest answer is used.
    if (slot) EasyCore::getInstace()->cancelEasyActionAsync(std::move(slot));
    slot = QDFlightPageKit::flightAction(actionID, parameters);
    QDFlightPageKit::pushObserved(this, slot, finish, failed);
}

void QDFlightFillOrderViewController::getTicketInfo() {
    // "cabin_id" defaults to "0". A null value is skipped by copyFlightKey, so it gets the default
    // as well.
    Value parameters = flightParameters(flightInfoDic_, {"flight_id", "cabin_id", "cabin_type", "cabin_class", "seller_id", "qijian"});
    if (parameters["cabin_id"].isNil()) parameters.setObjectForKey(Value("0"), "cabin_id");
    startFlightAction(ticketAction_, 300004, parameters, &QDFlightFillOrderViewController::onTicketInfoFinish,
                      &QDFlightFillOrderViewController::onTicketInfoFailed);
}

void QDFlightFillOrderViewController::onTicketInfoFinish(const std::shared_ptr<EasyAction>& action) {
    // Stale answers are ignored. The slot is cleared before use, so a new request can start from
    // here.
    if (action != ticketAction_) return;
    ticketAction_.reset();
    ticketInfo_ = action->metaTable()["results"];
    // Missing results become an empty dictionary, which stops viewDidAppear from asking again;
    // prices then read as empty entries.
    if (ticketInfo_.isNil()) ticketInfo_ = Value::dictionary();
    // Passengers added before the prices came get their totals now.
    updateOrderInfo();
}

void QDFlightFillOrderViewController::onTicketInfoFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != ticketAction_) return;
    ticketAction_.reset();
    // Holds the form alive while the failure is shown and the navigation pops it.
    auto keep = shared_from_this();
    // Told in every case, an unreadable reply in the message table's words: the form closes
    // back to the fares, whose 在线支付 opens it again once the prices can be read.
    QDFlightOrderKit::showActionFailure(*this, action, true);
    QDFlightOrderKit::popPortalNavigation();
}

void QDFlightFillOrderViewController::getTuiGaiQian() {
    Value parameters = flightParameters(
        flightInfoDic_, {"seller_id", "depart_airport_code", "arrive_airport_code", "airline_code", "cabin", "cabin_type"});
    // The rules request expects the departure time under the name "depart_date".
    copyFlightKey(parameters, flightInfoDic_, "depart_time", "depart_date");
    startFlightAction(tuigaiqianAction_, 300016, parameters, &QDFlightFillOrderViewController::onTuiGaiQianFinish,
                      &QDFlightFillOrderViewController::onTuiGaiQianFailed);
}

void QDFlightFillOrderViewController::onTuiGaiQianFinish(const std::shared_ptr<EasyAction>& action) {
    if (action != tuigaiqianAction_) return;
    tuigaiqianAction_.reset();
    // The rules are kept in flightInfoDic_ for the detail view; orderParameters does not send
    // them.
    flightInfoDic_.setObjectForKey(action->metaTable()["results"]["tuigaiqian"], "tuigaiqian");
    detailView_->setFlightInfo(flightInfoDic_);
}

void QDFlightFillOrderViewController::onTuiGaiQianFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != tuigaiqianAction_) return;
    tuigaiqianAction_.reset();
    // A failure is only reported. The form stays, and the detail view has no rules.
    processEasyActionErrorInfo(action->metaTable()["errorInfo"]);
}

// ---------------------------------------------------------------- totals

void QDFlightFillOrderViewController::updateOrderInfo() {
    // With no passengers, all three footer texts are emptied.
    if (passengerArray_.count() == 0) {
        orderInfoLabel_->setText("");
        priceInfoLabel_->setText("");
        adultInfoLabel_->setText("");
        return;
    }
    orderInfoLabel_->setTextColor(UIColor::blackColor());
    // E.g. "共2人 价格:" for two passengers.
    orderInfoLabel_->setText("共" + std::to_string(passengerArray_.count()) + "人 价格:");
    const Value counts =
        QDFlightHelper::getPassengerTypeInfoDepartDate(passengerArray_, textOf(flightInfoDic_["depart_dates"]));
    const int64_t adults = counts["adult"].integerValue(), children = counts["child"].integerValue();
    const Value adultPrice = ticketInfo_["adultPrice"], childPrice = ticketInfo_["childPrice"];
    double total = 0;
    // Without prices the total stays 0. With units 1170 and 600, 2 adults and 1 child give 2940,
    // shown as "2940.00", or with kInvoiceFee added and the delivery note when the invoice is on.
    if (!ticketInfo_.isNil()) total = unitPrice(adultPrice) * double(adults) + unitPrice(childPrice) * double(children);
    priceInfoLabel_->setText(isInvoiceOn() ? fillOrderMoney("%.2f (含发票快递费用10元)", total + kInvoiceFee)
                                           : fillOrderMoney("%.2f", total));
    std::string breakdown;
    // The adult line ends with "\r\n", so the child line takes the label's second line.
    if (adults > 0) breakdown = priceBreakdown("成人", adultPrice, adults) + "\r\n";
    if (children > 0) breakdown += priceBreakdown("儿童", childPrice, children);
    adultInfoLabel_->setText(breakdown);
}

// ---------------------------------------------------------------- submitting

bool QDFlightFillOrderViewController::hasInvoiceSection() const {
    // The invoice section appears only when "qijian" is not 1 and "support_itinerary" is 1.
    return flightInfoDic_["qijian"].intValue() != 1 && flightInfoDic_["support_itinerary"].intValue() == 1;
}

bool QDFlightFillOrderViewController::isInvoiceOn() const {
    // The switch is created lazily with the invoice header, so before that header exists the
    // invoice counts as off.
    return hasInvoiceSection() && fapiaoSwitch_ && fapiaoSwitch_->isOn();
}

// Checks run in a fixed order and the first failing one is returned: contact phone, contact name,
// name length, passenger count, child support, child without adult, seats left, then invoice
// address.
std::optional<QDFlightFillOrderViewController::FormProblem> QDFlightFillOrderViewController::firstFormProblem() const {
    const std::string notice = "温馨提示", cancel = "取消";
    if (contactPhoneField_->text().empty()) return FormProblem{notice, "亲，请添加联系方式", cancel};
    if (contactNameField_->text().empty()) return FormProblem{notice, "亲，请添加联系人姓名", cancel};
    // The length is measured with NSString::length, not the byte size of the std::string.
    if (NSString::length(contactNameField_->text()) > size_t(kMaxContactNameLength))
        return FormProblem{notice, "亲，添加的联系人姓名太长了", cancel};
    const int64_t count = int64_t(passengerArray_.count());
    if (count == 0) return FormProblem{notice, "亲，请选择登机人", cancel};
    if (count > kMaxPassengers) return FormProblem{"购票张数限制", "亲！每个用户最多购买9张票", cancel};
    const Value counts =
        QDFlightHelper::getPassengerTypeInfoDepartDate(passengerArray_, textOf(flightInfoDic_["depart_dates"]));
    const int64_t adults = counts["adult"].integerValue(), children = counts["child"].integerValue();
    if (children > 0 && flightInfoDic_["isSupport_child"].intValue() == 0)
        return FormProblem{"此商家不售儿童票", "亲！此商家暂不支持儿童票在线购买，您可以选择其他商家购买。", cancel};
    if (children > 0 && adults == 0) return FormProblem{"儿童票不能单独购买", "亲！儿童票必须跟成人票一起购买", cancel};
    const Value leftValue = flightInfoDic_["left_number"];
    // A "A" seat count stands for kLeftNumberForA seats. E.g. left_number 3 with 4 passengers
    // returns the "only 3" message with an "OK" button.
    const int64_t left = textOf(leftValue) == "A" ? kLeftNumberForA : leftValue.intValue();
    if (count > left) {
        const std::string n = std::to_string(left);
        return FormProblem{"票不够了", "亲，此价格剩余" + n + "张机票，只支持" + n + "位乘客购买", "OK"};
    }
    // An address is required only while the invoice switch is on.
    if (isInvoiceOn() && !currentSelectAddress_) return FormProblem{notice, "亲，请选择行程单地址", cancel};
    return std::nullopt;
}

Value QDFlightFillOrderViewController::orderParameters() const {
    const Value& info = flightInfoDic_;
    Value parameters = Value::dictionary();
    // Most flight keys are renamed with a "depart_" prefix. "cabin_type" is sent twice, as
    // "depart_cabin_type" and "cabin_type".
    copyFlightKey(parameters, info, "depart_dates", "depart_date");
    copyFlightKey(parameters, info, "flight_id", "depart_flight_id");
    // Same "0" default as the price request.
    parameters.setObjectForKey(info["cabin_id"].isNilOrNull() ? Value("0") : info["cabin_id"], "depart_cabin_id");
    copyFlightKey(parameters, info, "cabin_type", "depart_cabin_type");
    copyFlightKey(parameters, info, "cabin_class", "depart_cabin_class");
    copyFlightKey(parameters, info, "seller_id", "depart_seller_id");
    copyFlightKey(parameters, info, "cabin_type", "cabin_type");
    parameters.setObjectForKey(Value(contactNameField_->text()), "depart_contact_name");
    parameters.setObjectForKey(Value(contactPhoneField_->text()), "depart_contact_phone");
    parameters.setObjectForKey(Value(VOX::wapSID()), "token");
    parameters.setObjectForKey(Value(QDFlightHelper::passengerStringFromArray(passengerArray_)), "depart_passengers");
    // sp_id and op_id are sent only when their integer value is nonzero.
    if (info["sp_id"].intValue() != 0) parameters.setObjectForKey(info["sp_id"], "depart_sp_id");
    if (info["op_id"].intValue() != 0) parameters.setObjectForKey(info["op_id"], "depart_op_id");
    if (isInvoiceOn() && currentSelectAddress_ && currentSelectAddress_->address()) {
        const QDShippingAddress& address = *currentSelectAddress_->address();
        // Hyphens in the detail become spaces because "-" joins the parts. E.g. parts P, C, A and
        // detail "Road-5" give "P-C-A-Road 5".
        const std::string detail = NSString::stringByReplacingOccurrencesOfString(address.addressDetail.value_or(""), "-", " ");
        parameters.setObjectForKey(Value(address.province.value_or("") + "-" + address.city.value_or("") + "-" +
                                         address.area.value_or("") + "-" + detail),
                                   "traffic_address");
        // Optional address fields are sent only when present.
        if (address.deliverId) parameters.setObjectForKey(Value(*address.deliverId), "traffic_address_id");
        if (address.mobile) parameters.setObjectForKey(Value(*address.mobile), "traffic_phone");
        if (address.post) parameters.setObjectForKey(Value(*address.post), "traffic_postcode");
        if (address.fullName) parameters.setObjectForKey(Value(*address.fullName), "traffic_receiver");
    }
    return parameters;
}

void QDFlightFillOrderViewController::confirmOrder(const std::shared_ptr<NSObject>&) {
    trackFillOrderClick("Button_FlightPayConfirm");
    if (orderCreated_) {
        // The order exists already: pay for it again unless it is paid, never create it twice.
        if (orderPaid_) showOrderPaid();
        else askWhetherOrderIsPaid(true);
        return;
    }
    if (orderSending_) return;  // the order is on its way
    // A form problem shows an alert and sends nothing.
    if (auto problem = firstFormProblem()) {
        showFillOrderAlert(problem->title, problem->message, problem->button);
        return;
    }
    // The order request is not kept in a slot, so nothing cancels or replaces it; orderSending_
    // alone blocks repeated taps until it answers.
    auto action = QDFlightPageKit::flightAction(300005, orderParameters());
    // The screen stays until the order has answered: it hands the order to the payment.
    auto self = std::static_pointer_cast<QDFlightFillOrderViewController>(shared_from_this());
    orderSending_ = true;
    EasyCore::getInstace()->pushEasyActionAsyncFinishFailed(
        action, [self](const std::shared_ptr<EasyAction>& done) { self->onOrderFinish(done); },
        [self](const std::shared_ptr<EasyAction>& done) { self->onOrderFailed(done); });
    // The loading HUD is hidden by both onOrderFinish and onOrderFailed.
    QDProgressHUDHelper::sharedHUDHelper()->showLoadingInViewWithText(view(), "提交订单中");
}

void QDFlightFillOrderViewController::onOrderFinish(const std::shared_ptr<EasyAction>& action) {
    // No stale check is needed because only one order request can be pending at a time.
    orderSending_ = false;
    orderCreated_ = true;
    // The payment ids come from "coinwell_ids"; "order_id" is what askWhetherOrderIsPaid looks for
    // in the order list.
    createdOrderIds_ = QDFlightOrderKit::paymentOrderIds(action->metaTable()["results"]["coinwell_ids"]);
    createdOrderId_ = textOf(action->metaTable()["results"]["order_id"]);
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
    // The observer is added once and removed in the destructor. The weak reference keeps
    // notifications from holding the form alive.
    if (!observingPayments_) {
        observingPayments_ = true;
        NSNotificationCenter::defaultCenter()->addObserver(
            self(), QDXCoinwellUtility::kRefreshTradeListNotification, Value(),
            [weak = WeakRef<QDFlightFillOrderViewController>(this)](const std::shared_ptr<NSNotification>& note) {
                if (auto form = weak.lock()) form->paymentScreensMayHaveLeft(note);
            });
    }
    // The new order goes straight to payment.
    handOverCreatedOrder();
}

void QDFlightFillOrderViewController::paymentScreensMayHaveLeft(const std::shared_ptr<NSNotification>& notification) {
    // Only a created, unpaid order is checked.
    if (!orderCreated_ || orderPaid_) return;
    // A number names bought-trades lists; the hand-off's own refresh carries none.
    if (notification && notification->object().isNumber()) return;
    // Only once the payment screens over the form have gone.
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // The check runs only when the step navigation's vozViewController is this form. It only looks
    // for payment; it never hands the order over again.
    if (!steps || steps->vozViewController().get() != this) return;
    askWhetherOrderIsPaid(false);
}

// Submit taps pass true and notifications pass false. Without an order id nothing can be looked
// up, so the order is handed over directly if asked.
void QDFlightFillOrderViewController::askWhetherOrderIsPaid(bool handOverWhenNotPaid) {
    if (createdOrderId_.empty()) {
        if (handOverWhenNotPaid) handOverCreatedOrder();
        return;
    }
    if (stateAction_) {  // asked already: its answer decides, and hands over when asked to now
        // Once any caller has asked for hand-over, the pending answer hands the order over.
        handOverWhenNotPaid_ = handOverWhenNotPaid_ || handOverWhenNotPaid;
        return;
    }
    handOverWhenNotPaid_ = handOverWhenNotPaid;
    askOrderStatePage(1);
}

void QDFlightFillOrderViewController::askOrderStatePage(int64_t page) {
    // The page is remembered so onOrderStateFinish can ask for the next one.
    statePage_ = page;
    startFlightAction(stateAction_, 300007,
                      Value::dictionary({{"page_number", Value(page)},
                                         {"rows_per_number", Value(int64_t(QDFlightOrderViewController::kRowsPerPage))},
                                         {"token", Value(VOX::wapSID())}}),
                      &QDFlightFillOrderViewController::onOrderStateFinish,
                      &QDFlightFillOrderViewController::onOrderStateFailed);
}

void QDFlightFillOrderViewController::onOrderStateFinish(const std::shared_ptr<EasyAction>& action) {
    if (action != stateAction_) return;
    stateAction_.reset();
    const Value results = action->metaTable()["results"];
    // The page is scanned for the created id. When found, a paid order shows the paid notice, an
    // unpaid one is handed over if asked, and the scan stops either way.
    if (const Value orders = results["orders"]; orders.isArray())
        for (const Value& order : *orders.arrayPtr()) {
            if (textOf(order["id"]) != createdOrderId_) continue;
            if (QDFlightOrderKit::isPaidStatus(order["status"])) showOrderPaid();
            else if (handOverWhenNotPaid_) handOverCreatedOrder();
            return;
        }
    // Not on this page: the next page is asked for, up to kMaxStatePages. After that the order is
    // treated as unpaid.
    if (results["next_page"].boolValue() && statePage_ < kMaxStatePages) {
        askOrderStatePage(statePage_ + 1);
        return;
    }
    if (handOverWhenNotPaid_) handOverCreatedOrder();
}

void QDFlightFillOrderViewController::onOrderStateFailed(const std::shared_ptr<EasyAction>& action) {
    if (action != stateAction_) return;
    // The slot is cleared, so a later check can start afresh.
    stateAction_.reset();
    // Not known to be paid: the payment tells.
    if (handOverWhenNotPaid_) handOverCreatedOrder();
}

void QDFlightFillOrderViewController::showOrderPaid() {
    // orderPaid_ makes later submit taps show this notice again and stops notification checks; the
    // submit button is also disabled.
    orderPaid_ = true;
    if (submitButton_) submitButton_->setEnabled(false);
    showFillOrderAlert(kPaidTitle, kPaidMessage, kPaidButton);
    // The order list replaces the form.
    QDFlightOrderKit::openOrderListInPlaceOf(std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void QDFlightFillOrderViewController::handOverCreatedOrder() {
    // With no payment ids and "paytype" 2, the user is told to pay later from the order list;
    // payOrders still runs with the empty list.
    if (createdOrderIds_.empty() && flightInfoDic_["paytype"].intValue() == 2)
        showFillOrderAlert("机票特别提醒",
                           "收到商家通知后请到“我的订单-机票订单”中完成付款，申请期间一小时内请保持手机畅通！",
                           "我知道了");
    QDFlightOrderKit::payOrders(std::static_pointer_cast<UIViewController>(shared_from_this()), createdOrderIds_);
}

void QDFlightFillOrderViewController::onOrderFailed(const std::shared_ptr<EasyAction>& action) {
    // Clearing the flag allows a retry. orderCreated_ stays false, so the next submit sends a new
    // order.
    orderSending_ = false;
    // An answer that could not be read (a gateway's error page) carries nothing to tell: the
    // submit still ends with words, the message table's, and the form stays for another try.
    QDFlightOrderKit::showActionFailure(*this, action, true);
    QDProgressHUDHelper::sharedHUDHelper()->hideAfterDelay(0);
}

// ---------------------------------------------------------------- passengers, contact, invoice

void QDFlightFillOrderViewController::processaAddPassengerBack(const Value& incoming) {
    // Anything but an array is ignored.
    if (!incoming.isArray()) return;
    const std::string departDate = textOf(flightInfoDic_["depart_dates"]);
    // When "support_children" is 0, one non-adult passenger rejects the whole batch and nothing is
    // added.
    if (flightInfoDic_["support_children"].intValue() == 0) {
        for (const Value& passenger : *incoming.arrayPtr())
            if (QDFlightHelper::getPassengerTypeDepartDate(passenger, departDate) != QDFlightHelper::kAdult) {
                showFillOrderAlert("不支持儿童票", "亲，本航班不支持儿童票", "ok");
                return;
            }
    }
    // One certificate is one traveller, kept or new: a passenger whose certificate type and
    // number (however typed) are those of one already listed, or added just before from the
    // same list, is not added again, whatever his "id" (a new one has none).
    auto certificateOf = [](const Value& passenger) { return QDFlightHelper::certificateKeyOf(passenger); };
    // An empty certificate key never matches, so such passengers are matched by "id" alone.
    auto listedCertificate = [&](const std::string& certificate, const Array& added) {
        auto same = [&](const Value& present) { return certificateOf(present) == certificate; };
        return !certificate.empty() &&
               (std::any_of(passengerArray_.arrayPtr()->begin(), passengerArray_.arrayPtr()->end(), same) ||
                std::any_of(added.begin(), added.end(), same));
    };
    Array added;
    for (const Value& passenger : *incoming.arrayPtr()) {
        const Value id = passenger["id"];
        bool known = listedCertificate(certificateOf(passenger), added);
        // Ids are compared by doubleValue. Two incoming passengers with the same certificate keep
        // only the first, because the second finds it in added.
        if (!id.isNilOrNull())
            for (const Value& present : *passengerArray_.arrayPtr())
                if (const Value other = present["id"]; !other.isNilOrNull() && other.doubleValue() == id.doubleValue())
                    known = true;
        if (!known) added.push_back(passenger);
    }
    // The batch is appended in incoming order only after the scan, so every check saw the earlier
    // list plus the accepted passengers.
    for (auto& passenger : added) passengerArray_.addObject(std::move(passenger));
    fillInfoTableView_->reloadData();
    updateOrderInfo();
}

void QDFlightFillOrderViewController::processSelectRelationBack(const Value& relation) {
    // Both contact fields are overwritten, even with empty text.
    contactNameField_->setText(textOf(relation["relation_name"]));
    contactPhoneField_->setText(textOf(relation["relation_phone"]));
}

void QDFlightFillOrderViewController::pushStep(const std::shared_ptr<QDTripViewController>& step, const Value& data) {
    // Nothing is pushed unless the form sits in a QDTripStepNavigationController. The step is
    // kStepWidth wide in both orientations.
    auto steps = std::dynamic_pointer_cast<QDTripStepNavigationController>(
        UIViewControllerQDStepNavigationController::stepNavigationController(*this));
    if (!steps) return;
    auto info = std::make_shared<QDStepNavigationContentInfo>(kStepWidth, kStepWidth, UIEdgeInsetsZero);
    steps->pushViewControllerWithDataWithContentInfoAnimated(step, data, info, true);
}

void QDFlightFillOrderViewController::addPassgener(const std::shared_ptr<NSObject>&) {
    // Ending editing first runs textFieldDidEndEditing, which restores the table offset before the
    // step opens.
    view()->endEditing(true);
    trackFillOrderClick("Button_AddFromMaillist");
    // The passenger screen gets the flight info; its result returns as "back" metadata to
    // viewWillAppear.
    pushStep(std::make_shared<QDFlightPassgenerController>(), flightInfoDic_);
}

void QDFlightFillOrderViewController::selectPassgener(const std::shared_ptr<NSObject>&) {
    view()->endEditing(true);
    trackFillOrderClick("Button_SelectFromMaillist");
    pushStep(std::make_shared<QDFlightSelectPassgenerController>(), Value());
}

void QDFlightFillOrderViewController::selectRelation(const std::shared_ptr<NSObject>&) {
    view()->endEditing(true);
    trackFillOrderClick("Button_FlightDetail_StockUser");
    pushStep(std::make_shared<QDFlightSelectRelationController>(), Value());
}

void QDFlightFillOrderViewController::fapiaoChanged(const std::shared_ptr<NSObject>&) {
    trackFillOrderClick("Button_IfInvoice");
    // The address row count depends on the switch, so the table reloads along with the total.
    updateOrderInfo();
    fillInfoTableView_->reloadData();
}

// A pick returns through didSelectCreateOrderObjectAtIndexPath. The right button calls
// addAddressBtnClicked through its registered selector.
void QDFlightFillOrderViewController::gotoShowAddress() {
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    if (!steps) return;
    auto chooser = QDXCreateOrderAddressSelectViewController::initWithStyle(UITableViewStylePlain);
    chooser->setSelectDelegate(WeakDelegate<QDXCreateOrderSelectDelegate>(this));
    chooser->setTitle("收货地址");
    chooser->setRightButtonTitle("添加收货地址");
    chooser->setRightButtonDelegate(WeakRef<NSObject>(this));
    chooser->setRightButtonSelector("addAddressBtnClicked:");
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(kAddressChooserWidth);
    info->setWidthForPortrait(kAddressChooserWidth);
    steps->pushViewControllerWithContentInfoAnimated(chooser, info, true);
}

void QDFlightFillOrderViewController::addAddressBtnClicked(const std::shared_ptr<NSObject>&) {
    auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this);
    // The new-address form belongs to the account screens: reached by name.
    auto form = std::dynamic_pointer_cast<UIViewController>(NSObjectCreateByNameWithInitializer(
        "QDXAddNewAddressViewController", "init", {}, UIViewController::staticClass()));
    // Nothing is pushed without a step navigation, or when the named class does not yield a view
    // controller.
    if (!steps || !form) return;
    auto info = QDStepNavigationContentInfo::defaultContentInfo();
    info->setWidthForLandscape(kNewAddressWidth);
    info->setWidthForPortrait(kNewAddressWidth);
    steps->pushViewControllerWithContentInfoAnimated(form, info, true);
}

void QDFlightFillOrderViewController::didSelectCreateOrderObjectAtIndexPath(const std::shared_ptr<NSObject>& object,
                                                                            const NSIndexPath&) {
    auto item = std::dynamic_pointer_cast<QDXCreateOrderAddressSelectItem>(object);
    // Only address items are accepted; anything else leaves the current address.
    if (!item) return;
    currentSelectAddress_ = item;
    fillInfoTableView_->reloadData();
    // The chooser closes once an address is picked.
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(*this))
        steps->popViewControllerAnimated(true);
}

// ---------------------------------------------------------------- table

int64_t QDFlightFillOrderViewController::numberOfSectionsInTableView(UITableView*) {
    return hasInvoiceSection() ? 3 : 2;
}

int64_t QDFlightFillOrderViewController::tableViewNumberOfRowsInSection(UITableView*, int64_t section) {
    switch (section) {
    case kFillOrderPassengers: return int64_t(passengerArray_.count());
    // Row 0 is the name and row 1 the phone.
    case kFillOrderContact: return 2;
    // The invoice header with its switch shows even when the switch is off; the address row shows
    // only when it is on.
    case kFillOrderInvoice: return isInvoiceOn() ? 1 : 0;
    default: return 0;
    }
}

std::shared_ptr<UITableViewCell> QDFlightFillOrderViewController::tableViewCellForRowAtIndexPath(
    UITableView* tableView, const NSIndexPath& indexPath) {
    const auto row = size_t(indexPath.row());
    // Fonts and colours are set only when a cell is new; reused cells keep them.
    auto cellWith = [&](const char* identifier, UITableViewCellStyle style) {
        auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(style, identifier);
            cell->textLabel()->setFont(QDFont::fzltFontOfSize(16));
            cell->textLabel()->setTextColor(QDFlightPageKit::textGrey());
            if (cell->detailTextLabel()) cell->detailTextLabel()->setFont(QDFont::fzltFontOfSize(14));
            cell->setBackgroundColor(UIColor::whiteColor());
        }
        return cell;
    };
    switch (indexPath.section()) {
    case kFillOrderPassengers: {
        auto cell = cellWith("loadingCell", UITableViewCellStyleValue1);
        const Value passenger = passengerArray_[row];
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->textLabel()->setText(textOf(passenger["name"]));
        cell->detailTextLabel()->setTextColor(UIColor::colorWithRedGreenBlueAlpha(40 / 255.0, 128 / 255.0, 214 / 255.0, 1));
        cell->detailTextLabel()->setText(textOf(passenger["certificate_id"]));
        return cell;
    }
    case kFillOrderContact: {
        auto cell = cellWith("loadingCell1", UITableViewCellStyleDefault);
        cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
        cell->textLabel()->setText(row == 0 ? "联系人姓名" : "联系人电话");
        // Each field is a single view moved into whichever cell shows its row. A reused cell may
        // still hold the other field, so that field is removed first and each cell shows one
        // field.
        const auto& field = row == 0 ? contactNameField_ : contactPhoneField_;
        const auto& other = row == 0 ? contactPhoneField_ : contactNameField_;
        if (other->superview() == cell->contentView()) other->removeFromSuperview();
        cell->contentView()->addSubview(field);
        return cell;
    }
    // This case serves the invoice section: the chosen address's title and subtitle, or a prompt.
    default: {
        auto cell = cellWith("loadingCell2", UITableViewCellStyleSubtitle);
        cell->textLabel()->setText(currentSelectAddress_ ? currentSelectAddress_->title() : "请选择行程单地址");
        cell->detailTextLabel()->setText(currentSelectAddress_ ? currentSelectAddress_->subtitle() : "");
        return cell;
    }
    }
}

std::shared_ptr<UIView> QDFlightFillOrderViewController::tableViewViewForHeaderInSection(UITableView*,
                                                                                       int64_t section) {
    const double tableWidth = fillInfoTableView_->bounds().size.width;
    switch (section) {
    case kFillOrderPassengers: {
        auto header = headerView("乘机人信息");
        // The buttons are made once and kept, so updateLayout can move them; each rebuilt header
        // adopts them again.
        if (!addPassengerBtn_) addPassengerBtn_ = headerButton("＋添加乘机人", "addPassgener:");
        if (!selectedPassengerBtn_) selectedPassengerBtn_ = headerButton("选择登机人", "selectPassgener:");
        addPassengerBtn_->setFrame(CGRectMake(tableWidth - 260, 30, 110, 32));
        selectedPassengerBtn_->setFrame(CGRectMake(tableWidth - 130, 30, 110, 32));
        header->addSubview(addPassengerBtn_);
        header->addSubview(selectedPassengerBtn_);
        return header;
    }
    case kFillOrderContact: {
        auto header = headerView("联系人信息");
        if (!contactButton_) contactButton_ = headerButton("常用联系人", "selectRelation:");
        contactButton_->setFrame(CGRectMake(tableWidth - 130, 30, 110, 32));
        header->addSubview(contactButton_);
        return header;
    }
    default: {
        auto header = headerView("是否需要发票:");
        // The switch is made once, so its state survives header rebuilds.
        if (!fapiaoSwitch_) {
            fapiaoSwitch_ = std::make_shared<UISwitch>(CGRectZero);
            fapiaoSwitch_->addTargetActionForControlEvents(this, "fapiaoChanged:", UIControlEventValueChanged);
        }
        const CGSize size = fapiaoSwitch_->frame().size;
        // Centred on y=46: a switch 31 high sits at y=30.5.
        fapiaoSwitch_->setFrame(CGRectMake(140, 46 - size.height / 2, size.width, size.height));
        header->addSubview(fapiaoSwitch_);
        return header;
    }
    }
}

std::shared_ptr<UIView> QDFlightFillOrderViewController::tableViewViewForFooterInSection(UITableView*,
                                                                                       int64_t section) {
    // Only the passenger section has a footer, 20 high to match tableViewHeightForFooterInSection,
    // holding the divider.
    if (section != kFillOrderPassengers) return nullptr;
    auto footer = std::make_shared<UIView>(CGRectMake(0, 0, fillInfoTableView_->bounds().size.width, 20));
    footer->setBackgroundColor(UIColor::clearColor());
    if (!lineView_) {
        lineView_ = std::make_shared<UIView>(CGRectZero);
        lineView_->setBackgroundColor(UIColor::colorWithWhiteAlpha(0.85, 1));
    }
    // The divider spans the view width minus 400, e.g. 624 in a 1024-wide view.
    lineView_->setFrame(CGRectMake(20, 10, std::max(0.0, view()->bounds().size.width - 400), 1));
    footer->addSubview(lineView_);
    return footer;
}

double QDFlightFillOrderViewController::tableViewHeightForRowAtIndexPath(UITableView*, const NSIndexPath&) {
    return kRowHeight;
}

double QDFlightFillOrderViewController::tableViewHeightForHeaderInSection(UITableView*, int64_t) {
    return kHeaderHeight;
}

double QDFlightFillOrderViewController::tableViewHeightForFooterInSection(UITableView*, int64_t section) {
    return section == kFillOrderPassengers ? 20 : 0;
}

bool QDFlightFillOrderViewController::tableViewCanEditRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    // Only passenger rows can be deleted.
    return indexPath.section() == kFillOrderPassengers;
}

UITableViewCellEditingStyle QDFlightFillOrderViewController::tableViewEditingStyleForRowAtIndexPath(
    UITableView*, const NSIndexPath& indexPath) {
    return indexPath.section() == kFillOrderPassengers ? UITableViewCellEditingStyleDelete
                                                        : UITableViewCellEditingStyleNone;
}

void QDFlightFillOrderViewController::tableViewCommitEditingStyleForRowAtIndexPath(UITableView*,
                                                                                   UITableViewCellEditingStyle style,
                                                                                   const NSIndexPath& indexPath) {
    if (style != UITableViewCellEditingStyleDelete || indexPath.section() != kFillOrderPassengers) return;
    auto list = passengerArray_.arrayPtr();
    const auto row = size_t(indexPath.row());
    // A row that is no longer in the list is ignored.
    if (!list || row >= list->size()) return;
    list->erase(list->begin() + std::ptrdiff_t(row));
    fillInfoTableView_->reloadData();
    updateOrderInfo();
}

void QDFlightFillOrderViewController::tableViewDidSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath) {
    if (indexPath.section() == kFillOrderInvoice) gotoShowAddress();
}

void QDFlightFillOrderViewController::textFieldDidBeginEditing(UITextField*) {
    // The offset is saved only by the first field to begin editing, so moving between name and
    // phone keeps the original. The scroll puts the contact section at the top: one kRowHeight per
    // passenger plus the 20-high passenger footer.
    if (!offsetBeforeEditing_) offsetBeforeEditing_ = fillInfoTableView_->contentOffset();
    fillInfoTableView_->setContentOffsetAnimated(CGPointMake(0, double(passengerArray_.count()) * kRowHeight + 20),
                                                 false);
}

void QDFlightFillOrderViewController::textFieldDidEndEditing(UITextField*) {
    // Nothing was saved, so nothing is restored.
    if (!offsetBeforeEditing_) return;
    const CGPoint before = *offsetBeforeEditing_;
    offsetBeforeEditing_.reset();
    // The rows may have changed meanwhile: the offset stays within the content.
    const CGPoint largest = fillInfoTableView_->maximumContentOffset();
    // x comes back unchanged, and y is clamped to the largest offset the current content allows.
    fillInfoTableView_->setContentOffsetAnimated(CGPointMake(before.x, std::min(before.y, largest.y)), false);
}
