#include "Libraries/QDUI/Views/QDXErrorUtility.h"

#include "Libraries/QDSDK/Classes/QDErrorResponse.h"

QD_IMPLEMENT_CLASS(QDXErrorUtility)

namespace {

constexpr const char* kErrorUtilityLoadFailed = "加载失败";
constexpr const char* kErrorUtilityLoginAbnormal = "状态异常";
constexpr const char* kErrorUtilityCheckNetwork = "请检查您的网络是否连接";
constexpr const char* kErrorUtilityRefreshSession = "您的登录状态存在异常，点击按钮重新刷新";
constexpr const char* kErrorUtilityLogInAgain = "您的登录状态存在异常，点击按钮重新登录";

}  // namespace

std::string QDXErrorUtility::titleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return kErrorUtilityLoadFailed;
    if (response->isLoginInfoInvalid()) return kErrorUtilityLoginAbnormal;
    if (response->isNetworkError()) return kErrorUtilityLoadFailed;
    return response->msg().value_or("");
}

std::string QDXErrorUtility::subtitleForError(const std::shared_ptr<NSError>& error) {
    auto response = std::dynamic_pointer_cast<QDErrorResponse>(error);
    if (!response) return kErrorUtilityCheckNetwork;
    if (response->isSessinInvalid()) return kErrorUtilityRefreshSession;
    if (response->isNeedReloginByUser()) return kErrorUtilityLogInAgain;
    if (response->isNetworkError()) return kErrorUtilityCheckNetwork;
    return response->sub_msg().value_or("");
}
