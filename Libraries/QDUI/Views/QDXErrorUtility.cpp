/*
 * Each of the three static lookups first tries to view the error as a QDErrorResponse. When it is
 * not one, including a null error (the cast yields null), it falls back to fixed texts; otherwise
 * it reads the answer's flags in a fixed order.
 */
#include "Libraries/QDUI/Views/QDXErrorUtility.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"

QD_IMPLEMENT_CLASS(QDXErrorUtility)

std::string QDXErrorUtility::titleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return kLoadFailedTitle;
    // Tested before the transport check, so an answer that reports both an invalid login and a
    // network error gets the login title.
    if (response->isLoginInfoInvalid()) return kLoginAbnormalTitle;
    if (response->isNetworkError()) return kLoadFailedTitle;
    return response->msg().value_or("");
}

std::string QDXErrorUtility::subtitleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return kCheckNetworkText;
    // An invalid session is tested before needing a new login, and both before a transport
    // failure. The first flag that matches decides the text.
    if (response->isSessinInvalid()) return kRefreshSessionText;
    if (response->isNeedReloginByUser()) return kLogInAgainText;
    if (response->isNetworkError()) return kCheckNetworkText;
    return response->sub_msg().value_or("");
}

std::string QDXErrorUtility::messageForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    // An answer whose msg is missing or empty also gets the network prompt, so the result is never
    // empty.
    if (!response || response->isNetworkError() || !response->msg() || response->msg()->empty()) return kNetworkErrorPrompt;
    return *response->msg();
}
