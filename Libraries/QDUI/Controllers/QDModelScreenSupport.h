// What the base model screen and the base table screen share: the error rules both
// apply (and the app-wide data-source defaults with them), the log-in-again flow
// behind the error view's button, the forwarding of extra action models' callbacks to
// the screen's own selectors, the extra models a screen makes, and the navigation bar the
// screen asks for.
#pragma once

#include <memory>
#include <string>

#include "Platform/TableFramework/Model/ModelDelegate.h"

class Model;
class ModelViewController;
class NSError;
class UIImage;
class UIViewController;

namespace QDModelScreenSupport {

// The error views' button titles.
inline constexpr const char* kReloadButtonTitle = "重新加载";
inline constexpr const char* kLogInAgainButtonTitle = "重新登录";

// "bundle://image_cry.png" for a service error saying the login is no longer valid
// (codes "ERR_SID_INVALID", "27", "ERRCODE_AUTH_REJECT", "26"), else QDGlobal's picture.
std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error);
// The code of a service error for an answer that could not be read (its msg is an English
// note and its sub_msg the HTTP status line, neither meant for the user).
inline constexpr const char* kUnreadableAnswerCode = "JSON";
bool isUnreadableAnswer(const std::shared_ptr<NSError>& error);
// For a service error: "状态异常" when the login is no longer valid, "加载失败" for a
// transport failure, else its msg. QDGlobal's title for an unreadable answer and any other error.
std::string titleForError(const std::shared_ptr<NSError>& error);
// A service error the user must log in again for (codes "ERRCODE_AUTH_REJECT", "26").
bool isNeedReloginByUser(const std::shared_ptr<NSError>& error);

// The screen's button action for an error: "gotoLogin" when the user must log in
// again, else "reload".
std::string selectorForError(const std::shared_ptr<NSError>& error);

// Log in again: only while the screen's model error says the login is no longer valid.
// Forgets the session, then asks the login gate registered as "QDXUserAuthorizer" (its
// class method "authorizeWithCompletion:"); a YES sends the screen reload. Without a
// registered gate nothing more happens. The completion holds the screen weakly.
void gotoLogin(ModelViewController& screen);

// The kinds of model callback an action model's selectors are named for.
enum class ActionModelEvent { Start, Finished, Failed, Canceled };

// The model is the screen's own (one it has made or been given).
bool isScreenModel(ModelViewController& screen, const std::shared_ptr<Model>& model);
// A callback of a model other than the screen's own: when it is a QDActionModel, the
// screen performs that model's selector for the event on itself, without an argument,
// when it has registered it. Any other model is ignored.
void forwardActionModelEvent(ModelViewController& screen, const std::shared_ptr<Model>& model, ActionModelEvent event);

// The passing notice of a load that failed over content that stays, and how long it stands.
inline constexpr const char* kRefusedReloadNotice = "刷新失败，请稍后重试";
inline constexpr double kRefusedReloadNoticeSeconds = 2;
// Tells the screen's model error in that notice over the screen's view, once per error: told
// holds the last error told. Nothing without a loaded view or an error.
void tellFailureOverKeptContent(ModelViewController& screen, std::weak_ptr<NSError>& told);

// The local-cache failover in place of an error view: seeds the URL cache
// (saveLocalCachedData), starts the model afresh, forgets the error and performs
// "refresh" on the screen after the delay, so the seeded data loads.
void startLocalCacheFailover(ModelViewController& screen, double refreshDelay);

// The screen's extra model in the slot, made on first use with the screen in its
// delegate list.
template <class M, class Screen>
const std::shared_ptr<M>& modelReportingTo(std::shared_ptr<M>& slot, Screen& screen) {
    if (!slot) {
        slot = std::make_shared<M>();
        slot->addDelegate(std::shared_ptr<ModelDelegate>(screen.self(), static_cast<ModelDelegate*>(&screen)));
    }
    return slot;
}

// Hides or shows the bar of the platform navigation controller holding the screen.
void applyNavigationBarHidden(UIViewController& screen, bool hidden, bool animated);

}  // namespace QDModelScreenSupport
