// The passenger certificate view, the value cell and the black passenger view.
#include "Libraries/QDTrip/Page/Controller/QDFlightPassengerCertView.h"
#include "Libraries/QDTrip/Page/Controller/QDFlightSelectCell.h"
#include "Libraries/QDTrip/Page/Controller/QDPassengerView.h"
#include "Libraries/QDUI/QDUITestSupport.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIFont.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITouchInjector.h"
#include "Support/Renderer/RenderedView.h"

namespace {

// Records each delegate callback as a string in call order, so a test can compare a whole tap
// sequence with one vector equality.
class CertViewTapRecorder : public NSObject, public QDFlightPassengerCertViewDelegate {
public:
    std::vector<std::string> taps;
    void onSelectCertType(int64_t certType) override { taps.push_back("type " + std::to_string(certType)); }
    void onSelectBirthday(const std::string& birthday) override { taps.push_back("birthday " + birthday); }
};

// Each test gets a 320 by 160 view whose departure date is "2013-06-01". It is added to the window
// and laid out so its fields have frames that injected taps can hit.
class PassengerCertViewTest : public QDUITest {
protected:
    std::shared_ptr<QDFlightPassengerCertView> certView;

    void SetUp() override {
        QDUITest::SetUp();
        // Set before the view is created, so any date it derives from the clock is read in this
        // one zone.
        NSTimeZone::setDefaultTimeZone(NSTimeZone::timeZoneWithName("Asia/Shanghai"));
        certView = QDFlightPassengerCertView::initWithFrameDepartDate(CGRectMake(0, 0, 320, 160), "2013-06-01");
        window->addSubview(certView);
        window->layoutIfNeeded();
    }
};

TEST_F(PassengerCertViewTest, ThePassengerTypeCountsCalendarYearsToTheDeparture) {
    // At creation: today's date and an infant.
    EXPECT_EQ(certView->birthdayField()->text(), "2013-01-01");
    EXPECT_EQ(certView->passengerField()->text(), "婴儿");
    EXPECT_EQ(certView->certField()->text(), "身份证");

    // The thresholds are 12 and 2 years, and reaching the birthday counts. 2001-06-01 is exactly
    // 12 years before departure, so adult; 2001-06-02 is one day short, so child. 2011-06-01 is
    // exactly 2 years, so child; 2011-06-02 falls short, so infant. 2000-02-29 is 13 years, so
    // adult.
    struct Case {
        const char* birthday;
        const char* name;
    } cases[] = {{"2001-06-01", "成人"}, {"2001-06-02", "儿童"}, {"2011-06-01", "儿童"}, {"2011-06-02", "婴儿"},
                 {"2000-02-29", "成人"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.birthday);
        certView->setBirthday(c.birthday);
        EXPECT_EQ(certView->birthdayField()->text(), c.birthday);
        EXPECT_EQ(certView->passengerField()->text(), c.name);
    }
    // A code outside 0 to 2 is kept but leaves the name shown.
    certView->setBirthday("1980-01-01");
    // The adult name set by the 1980 birthday stays shown; only the stored code changes to 5.
    certView->updatePassengerType(5);
    EXPECT_EQ(certView->passengerType(), 5);
    EXPECT_EQ(certView->passengerField()->text(), "成人");
    // With the out-of-range code 5 stored, no certificate data is produced.
    EXPECT_TRUE(certView->getCertData().isNil());
}

TEST_F(PassengerCertViewTest, CertificateTypesNameThemselvesAndOnlyZeroAndOneSwitchTheBirthdayTaps) {
    // Indexed by certificate code 0 to 7; any other code, such as 99, shows the fallback name.
    const char* names[] = {"身份证", "护照", "军人证", "回乡证", "台胞证", "港澳通行证", "国际海员证", "外国人永久居留证"};
    for (int code = 0; code < 8; ++code) {
        certView->setCertType(code);
        EXPECT_EQ(certView->certField()->text(), names[code]);
    }
    certView->setCertType(99);
    EXPECT_EQ(certView->certField()->text(), "其他");

    // Without a delegate taps do nothing.
    certView->setCertType(1);
    UITouchInjector::tap(certView->certField());
    UITouchInjector::tap(certView->birthdayField());

    auto recorder = std::make_shared<CertViewTapRecorder>();
    certView->setDelegate(recorder);
    certView->setBirthday("1980-05-04");
    struct Step {
        int64_t code;
        bool birthdayTaps;
    } steps[] = {{0, false}, {2, false}, {7, false}, {99, false}, {1, true}, {3, true}, {99, true}, {0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        certView->setCertType(step.code);
        // Cleared after setCertType, so only the two taps below are counted.
        recorder->taps.clear();
        // The birthday field is tapped first, so an enabled birthday entry precedes the type
        // entry.
        UITouchInjector::tap(certView->birthdayField());
        UITouchInjector::tap(certView->certField());
        std::vector<std::string> expected;
        if (step.birthdayTaps) expected.push_back("birthday 1980-05-04");
        expected.push_back("type " + std::to_string(step.code));
        EXPECT_EQ(recorder->taps, expected);
    }
    // Saves an image of the view in its final state, with code 0 and the 1980 birthday.
    RenderedView(*certView).save("PassengerCertViewTest_entries");
}

TEST_F(PassengerCertViewTest, TheValueCellCentresItsValueAndWhitensItsTextsWhileSelected) {
    auto cell = std::make_shared<QDFlightSelectCell>(UITableViewCellStyleDefault, "value");
    cell->setFrame(CGRectMake(0, 0, 320, 50));
    cell->textLabel()->setText("证件类型");
    cell->valueLabel()->setText("护照");
    window->addSubview(cell);
    // The default value centre is 190, with a disclosure indicator and text highlighting off.
    EXPECT_EQ(cell->labelXCenter(), 190);
    EXPECT_FALSE(cell->highlightTextWhenSelected());
    EXPECT_EQ(cell->accessoryType(), UITableViewCellAccessoryDisclosureIndicator);

    const double lineHeight = cell->valueLabel()->font()->lineHeight();
    for (double centre : {190.0, 150.0}) {
        SCOPED_TRACE(centre);
        cell->setLabelXCenter(centre);
        cell->layoutIfNeeded();
        const CGRect frame = cell->valueLabel()->frame();
        EXPECT_DOUBLE_EQ(frame.origin.x + frame.size.width / 2, centre);
        EXPECT_EQ(frame.size.width, 180);
        EXPECT_DOUBLE_EQ(frame.size.height, lineHeight);
        // The value label is 180 wide and one line high, centred on the chosen x and centred
        // vertically with rounding up. For example, a line height of 20 in this 50-high cell gives
        // y = ceil(15) = 15.
        EXPECT_DOUBLE_EQ(frame.origin.y, std::ceil((50 - lineHeight) / 2));
    }

    auto blue = UIColor::blueColor(), black = UIColor::blackColor(), white = UIColor::whiteColor();
    // With highlighting off, selection leaves the blue value colour unchanged.
    cell->setSelected(true);  // off: the colours stay
    EXPECT_TRUE(cell->valueLabel()->textColor()->isEqual(blue));
    cell->setSelected(false);
    cell->setHighlightTextWhenSelected(true);
    // Selection and highlighting each whiten both labels. Undoing either one restores a blue value
    // and a black title.
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        if (highlight)
            cell->setHighlighted(true);
        else
            cell->setSelected(true);
        EXPECT_TRUE(cell->valueLabel()->textColor()->isEqual(white));
        EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(white));
        if (highlight)
            cell->setHighlighted(false);
        else
            cell->setSelected(false);
        EXPECT_TRUE(cell->valueLabel()->textColor()->isEqual(blue));
        EXPECT_TRUE(cell->textLabel()->textColor()->isEqual(black));
    }

    auto plain = std::make_shared<QDPassengerView>(CGRectMake(0, 0, 20, 20));
    // The plain passenger view is expected to render black at its centre, within pixelNear's
    // tolerance.
    EXPECT_TRUE(pixelNear(RenderedView(*plain).at(10, 10), {0, 0, 0, 255}));
}

}  // namespace
