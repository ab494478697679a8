// What the address screens share: the banner text of a failed change, the
// notifications they post, and the way they leave their step panel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/TableFramework/Controllers/ModelViewController.h"

class NSError;
class UIView;
class UIViewController;

namespace QDAddressScreenSupport {

inline constexpr const char* kRefreshAllAddressNotification = "QDXRefreshAllAddressNotification";
inline constexpr const char* kRefreshDefaultAddressNotification = "QDXRefreshDefaultAddressNotification";
inline constexpr const char* kReloadOrderBuildNotification = "shouldreloadOrderBuildInformation";
inline constexpr const char* kNetworkErrorPrompt = "加载失败，请检查您的网络是否连接";

// The banner text for a failed request: the network text for a transport failure; the
// server's message when the error has both a message and a code; else the default
// error title.
std::string promptTextForError(const std::shared_ptr<NSError>& error);
// Whether the error carries the code with a message (the form's silent region errors).
bool errorHasMessageAndCode(const std::shared_ptr<NSError>& error, const char* code);

// The button at the top right of an address screen: 112 x 34 at y 20, 20 points from
// the right edge (x 588 in a 720-point panel); it keeps that margin (flexible left margin).
inline constexpr CGSize kTopButtonSize{112, 34};
inline constexpr double kTopButtonY = 20, kTopButtonRightMargin = 20;
CGRect topButtonFrame(const UIView& view);

// The screen's model in the slot, made on first use with the screen in its delegate list.
using QDModelScreenSupport::modelReportingTo;

// Posts the named notification without object.
void post(const char* name);
// Pops the screen's step panel (nothing outside a step navigation).
void popStep(UIViewController& screen, bool animated);

}  // namespace QDAddressScreenSupport
