/*
 * Stateless helpers for the address screens: they pick the banner text for a failed request, test
 * an error for a given code with a message, place the top-right button, post notifications and pop
 * the step panel.
 */
#include "Libraries/QDXScreens/Account/QDAddressScreenSupport.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Controllers/QDStepNavigationController.h"
#include "Libraries/QDUI/Controllers/UIViewController+QDStepNavigationController.h"
#include "Platform/RunLoop/NSNotificationCenter.h"
#include "Platform/UIKit/UIView.h"

namespace QDAddressScreenSupport {

namespace {

// A present but empty string counts as missing.
bool addressHasCharacters(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

std::string promptTextForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (response && response->isNetworkError()) return kNetworkErrorPrompt;
    // Both message and code must be non-empty; a message without a code falls through to the
    // default title.
    if (response && addressHasCharacters(response->msg()) && addressHasCharacters(response->code()))
        return *response->msg();
    return QDGlobal::globalObject()->titleForError(error);
}

bool errorHasMessageAndCode(const std::shared_ptr<NSError>& error, const char* code) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    return response && !response->isNetworkError() && addressHasCharacters(response->msg()) && response->code() &&
           *response->code() == code;
}

CGRect topButtonFrame(const UIView& view) {
    // Example: a 375-point view gives x = 375 - 20 - 112 = 243.
    return CGRectMake(view.bounds().size.width - kTopButtonRightMargin - kTopButtonSize.width, kTopButtonY,
                      kTopButtonSize.width, kTopButtonSize.height);
}

void post(const char* name) { NSNotificationCenter::defaultCenter()->postNotificationNameObject(name); }

void popStep(UIViewController& screen, bool animated) {
    if (auto steps = UIViewControllerQDStepNavigationController::stepNavigationController(screen))
        steps->popViewControllerAnimated(animated);
}

}  // namespace QDAddressScreenSupport
