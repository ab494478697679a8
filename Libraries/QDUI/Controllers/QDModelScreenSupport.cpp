/*
 * Helpers that model-driven screens share: they turn a load error into a picture, a title and an
 * action, recover from an invalid session by clearing it and asking a login class found by name,
 * route action-model events to selectors, and fall back to local cache. Errors are sorted by
 * down-casting to QDErrorResponse; any other error, or nil, gets the QDGlobal defaults.
 */
#include "Libraries/QDUI/Controllers/QDModelScreenSupport.h"

#include "Libraries/QDSDK/Classes/QDActionModel.h"
#include "Libraries/QDSDK/Classes/QDErrorResponse.h"
#include "Libraries/QDSDK/Classes/VOX.h"
#include "Libraries/QDUI/Controllers/QDGlobal.h"
#include "Libraries/QDUI/Views/QDProgressHUDHelper.h"
#include "Libraries/QDUI/Views/QDXErrorUtility.h"
#include "Platform/TableFramework/Controllers/ModelViewController.h"
#include "Platform/RunLoop/PerformSelector.h"
#include "Platform/TableFramework/Model/Model.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"

namespace {

constexpr const char* kModelScreenSessionImageURL = "bundle://image_cry.png";
constexpr const char* kModelScreenLoginGateClass = "QDXUserAuthorizer";
constexpr const char* kModelScreenLoginGateSelector = "authorizeWithCompletion:";

// Nil for nil or for any error that is not a service response.
std::shared_ptr<QDErrorResponse> serviceError(const std::shared_ptr<NSError>& error) {
    return std::dynamic_pointer_cast<QDErrorResponse>(error);
}

}  // namespace

namespace QDModelScreenSupport {

std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) {
    // An invalid session gets its own picture; every other error, nil included, gets the global
    // one.
    if (auto response = serviceError(error); response && response->isLoginInfoInvalid())
        return URLImageResponse::cachedImageForURL(kModelScreenSessionImageURL);
    return QDGlobal::globalObject()->imageForError(error);
}

bool isUnreadableAnswer(const std::shared_ptr<NSError>& error) {
    auto response = serviceError(error);
    return response && response->code() == std::optional<std::string>(kUnreadableAnswerCode);
}

std::string titleForError(const std::shared_ptr<NSError>& error) {
    // Service errors take their title from QDXErrorUtility unless the answer was unreadable, which
    // shares the generic title with all other errors.
    if (serviceError(error) && !isUnreadableAnswer(error)) return QDXErrorUtility::titleForError(error);
    return QDGlobal::globalObject()->titleForError(error);
}

bool isNeedReloginByUser(const std::shared_ptr<NSError>& error) {
    auto response = serviceError(error);
    return response && response->isNeedReloginByUser();
}

std::string selectorForError(const std::shared_ptr<NSError>& error) {
    return isNeedReloginByUser(error) ? "gotoLogin" : "reload";
}

void gotoLogin(ModelViewController& screen) {
    auto response = serviceError(screen.modelError());
    // Acts only when the screen's current error reports invalid login info.
    if (!response || !response->isLoginInfoInvalid()) return;
    VOX::clearSession();
    Class gate = NSClassFromString(kModelScreenLoginGateClass);
    // The login class is looked up by name at run time; if it is not registered or lacks the class
    // selector, the session stays cleared and nothing else happens.
    if (!gate || !respondsToClassSelector(gate, kModelScreenLoginGateSelector)) return;
    auto done = NSBlock::blockWithFunction([weak = screen.weakSelf<ModelViewController>()](bool loggedIn) {
        // The screen is held weakly and reloaded only if it still exists and the login succeeded.
        if (auto self = weak.lock(); self && loggedIn) self->reload();
    });
    Value args[] = {Value(done)};
    performClassSelector(gate, kModelScreenLoginGateSelector, args);
}

bool isScreenModel(ModelViewController& screen, const std::shared_ptr<Model>& model) {
    return model && screen.isModelCreated() && model == screen.model();
}

void forwardActionModelEvent(ModelViewController& screen, const std::shared_ptr<Model>& model, ActionModelEvent event) {
    auto action = std::dynamic_pointer_cast<QDActionModel>(model);
    if (!action) return;
    std::string selector;
    switch (event) {
        case ActionModelEvent::Start: selector = action->actionStartSelector(); break;
        case ActionModelEvent::Finished: selector = action->actionFinishedSelector(); break;
        case ActionModelEvent::Failed: selector = action->actionFailedSelector(); break;
        case ActionModelEvent::Canceled: selector = action->actionCanceledSelector(); break;
    }
    // An empty selector, or one the screen does not implement, is skipped.
    if (!selector.empty() && screen.respondsToSelector(selector)) screen.performSelector(selector);
}

void applyNavigationBarHidden(UIViewController& screen, bool hidden, bool animated) {
    if (auto navigation = screen.navigationController()) navigation->setNavigationBarHiddenAnimated(hidden, animated);
}

void tellFailureOverKeptContent(ModelViewController& screen, std::weak_ptr<NSError>& told) {
    const auto error = screen.modelError();
    // Each error is told once: told holds it weakly, so the same error object shows no second
    // notice, while a new one does.
    if (!screen.isViewLoaded() || !error || error == told.lock()) return;
    told = error;
    QDProgressHUDHelper::sharedHUDHelper()->showTextInViewHideAfterDelay(kRefusedReloadNotice, screen.view(),
                                                                        kRefusedReloadNoticeSeconds);
}

void startLocalCacheFailover(ModelViewController& screen, double refreshDelay) {
    screen.saveLocalCachedData();
    // The model is reset and the error cleared first; refresh runs later through the run loop,
    // after refreshDelay seconds, not inside this call.
    if (auto m = screen.model()) m->reset();
    screen.setModelError(nullptr);
    performSelectorWithObjectAfterDelay(screen.self(), "refresh", Value(), refreshDelay);
}

}  // namespace QDModelScreenSupport
