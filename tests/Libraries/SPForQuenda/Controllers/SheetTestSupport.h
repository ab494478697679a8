// SheetTest: PaymentScreenTest for the bottom sheets (tip dialogs, discount detail),
// laid out with the fixed-metric measurer (a 16-point CJK character is 16 wide and
// its label 20 high), with the six button pictures, 60 x 60 in colours of their
// own, and the test host as the session controller's delegate.
#pragma once

#include <memory>

#include "Libraries/SPForQuenda/Service/PaymentKitTestSupport.h"

class SheetTest : public PaymentScreenTest {
protected:
    static constexpr CGPixel kConfirmColour{30, 160, 70, 255};
    static constexpr CGPixel kConfirmPushColour{20, 90, 40, 255};
    static constexpr CGPixel kBackColour{200, 60, 60, 255};
    static constexpr CGPixel kBackPushColour{120, 30, 30, 255};
    static constexpr CGPixel kNoticeColour{40, 90, 200, 255};
    static constexpr CGPixel kNoticePushColour{20, 40, 120, 255};

    void SetUp() override {
        PaymentScreenTest::SetUp();
        addPicture("comfirm.png", 60, 60, kConfirmColour);
        addPicture("comfirmpush.png", 60, 60, kConfirmPushColour);
        addPicture("back.png", 60, 60, kBackColour);
        addPicture("backpush.png", 60, 60, kBackPushColour);
        addPicture("tipconfirm.png", 60, 60, kNoticeColour);
        addPicture("tipconfirmpush.png", 60, 60, kNoticePushColour);
    }
};
