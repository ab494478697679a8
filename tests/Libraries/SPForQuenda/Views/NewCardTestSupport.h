// NewCardTest: PaymentKitTest (loopback payment service, test host) with the
// fixed-metric text measurer and every picture of the new-card form in the kit's
// bundle, each with a size and a colour of its own, so that newCardPicture(image)
// names the picture a view shows and a rendering shows where each lies. The
// form's presenter starts and ends each test without a form; the cancel
// notifications the form posts are recorded in order.
#pragma once

#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/SPForQuenda/Models/SPNewCardInfo.h"
#include "Libraries/SPForQuenda/Service/PaymentKitTestSupport.h"
#include "Libraries/SPForQuenda/Service/SPNotifications.h"
#include "Libraries/SPForQuenda/Utilities/SPPub.h"
#include "Libraries/SPForQuenda/Views/SPCardRightView.h"
#include "Libraries/SPForQuenda/Views/SPCardView.h"
#include "Libraries/SPForQuenda/Views/SPLoadingCardView.h"
#include "Libraries/SPForQuenda/Widgets/SPTextField.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/FixedMetricTextMeasurer.h"
#include "Platform/UIKit/UIColor.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIKeyboard.h"

class NewCardTest : public PaymentKitTest {
protected:
    struct Picture {
        const char* name;
        int width, height;
        CGPixel colour;
    };
    static constexpr Picture kNewCardPictures[] = {
        {"bank_bg.png", 710, 400, {236, 240, 244, 255}},
        {"bank_protocol_bg.png", 710, 401, {250, 244, 220, 255}},
        {"bank_identity_select.png", 37, 34, {60, 120, 200, 255}},
        {"bank_select_on.png", 17, 16, {40, 170, 60, 255}},
        {"card_info.png", 20, 20, {90, 60, 180, 255}},
        {"bank_input.png", 21, 31, {255, 255, 255, 255}},
        {"bank_input_error.png", 21, 33, {255, 200, 200, 255}},
        {"bank_line.png", 270, 3, {180, 180, 180, 255}},
        {"error_icon.png", 16, 15, {220, 30, 30, 255}},
        {"error_popup.png", 21, 26, {200, 40, 40, 255}},
        {"error_popdown.png", 21, 27, {190, 50, 50, 255}},
        {"bank_confirm.png", 21, 35, {240, 120, 20, 255}},
        {"bank_confirm_push.png", 21, 37, {200, 90, 10, 255}},
        {"bank_confirm_disable.png", 21, 39, {200, 200, 200, 255}},
        {"bank_close.png", 23, 23, {120, 120, 120, 255}},
        {"bank_button_bg.png", 21, 41, {246, 246, 246, 255}},
        {"sp_loading_bg.png", 100, 100, {30, 30, 30, 255}},
    };

    void SetUp() override {
        PaymentKitTest::SetUp();
        TextMeasurer::setShared(std::make_shared<FixedMetricTextMeasurer>());
        for (const Picture& p : kNewCardPictures) addPicture(p.name, p.width, p.height, p.colour);
        lib()->setDelegate(host);
        SPLoadingCardView::shared()->resetForTesting();
        cancelObserver = NSNotificationCenter::defaultCenter()->addObserverForNameObjectUsingBlock(
            kSPNotificationAddCardCancel, {}, [this](const auto& note) { cancels.push_back(note->object()); });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(cancelObserver);
        closeForm();
        PaymentKitTest::TearDown();
        TextMeasurer::setShared(nullptr);
    }

    // The bundle picture an image was read from; "" for none.
    static std::string newCardPicture(const std::shared_ptr<UIImage>& image) {
        if (!image) return "";
        for (const Picture& p : kNewCardPictures)
            if (image->size() == CGSizeMake(p.width, p.height)) return p.name;
        return "?";
    }
    static CGPixel newCardColour(std::string_view name) {
        for (const Picture& p : kNewCardPictures)
            if (name == p.name) return p.colour;
        return {};
    }
    // The image views of a view (not below) that show that picture, in order.
    static std::vector<std::shared_ptr<UIImageView>> imageViewsShowing(const std::shared_ptr<UIView>& view,
                                                                       std::string_view name) {
        std::vector<std::shared_ptr<UIImageView>> found;
        for (const auto& child : view->subviews())
            if (auto image = std::dynamic_pointer_cast<UIImageView>(child); image && newCardPicture(image->image()) == name)
                found.push_back(image);
        return found;
    }

    // A kit colour as the platform describes it, to compare with a view's.
    static std::string kitColour(int red, int green, int blue) {
        return SPPub::colorWithRedGreenBlue(red, green, blue)->description();
    }

    // A new card's answer as the service would send it.
    static std::shared_ptr<SPNewCardInfo> answer(std::string_view json) {
        return SPNewCardInfo::initWithData(test_support::json(json));
    }

    // Opens the form through the presenter and lets it fade in.
    std::shared_ptr<SPCardRightView> open(const std::shared_ptr<SPNewCardInfo>& info) {
        SPLoadingCardView::shared()->initWithAddCardViewMessage(info);
        advance(SPCardView::kFormFadeDuration);
        auto container = SPLoadingCardView::shared()->cardView();
        return container ? container->cardRightView() : nullptr;
    }

    // Drops the open form at once, the keyboard with it.
    static void closeForm() {
        if (auto responder = UIResponder::currentFirstResponder()) responder->resignFirstResponder();
        SPLoadingCardView::shared()->resetForTesting();
    }

    void advance(double seconds) {
        clock->advance(seconds);
        NSRunLoop::mainRunLoop()->runUntilIdle();
    }
    static UIKeyboard& keyboard() { return *UIKeyboard::sharedKeyboard(); }
    // Focuses the field and types the text with the keyboard.
    static void typeInto(const std::shared_ptr<SPTextField>& field, const std::string& text) {
        field->becomeFirstResponder();
        keyboard().typeText(text);
    }

    std::shared_ptr<NSObject> cancelObserver;
    // The objects of the cancel notifications posted (nil for none).
    std::vector<Value> cancels;
};
