/*
 * Implements the app-wide defaults: one shared instance made lazily, fixed localisation keys for
 * the loading and error texts, and the error picture taken from the URL image cache.
 */
#include "Libraries/QDUI/Controllers/QDGlobal.h"

#include "Platform/Runtime/NSError.h"
#include "Platform/Storage/NSBundle.h"
#include "Platform/TableFramework/Network/URLImageResponse.h"
#include "Platform/UIKit/UIImage.h"

QD_IMPLEMENT_CLASS(QDGlobal)

namespace {

constexpr const char* kQDGlobalErrorImageURL = "bundle://common_error.png";

}  // namespace

std::shared_ptr<QDGlobal> QDGlobal::globalObject() {
    // A function-local static, so it is built once on the first call and every later call returns
    // the same pointer.
    static auto global = std::make_shared<QDGlobal>();
    return global;
}

std::string QDGlobal::titleForLoading() const { return NSLocalizedString("正在加载..."); }

std::shared_ptr<UIImage> QDGlobal::imageForError(const std::shared_ptr<NSError>&) const {
    return URLImageResponse::cachedImageForURL(kQDGlobalErrorImageURL);
}

std::string QDGlobal::titleForError(const std::shared_ptr<NSError>&) const { return NSLocalizedString("加载失败"); }

std::string QDGlobal::subtitleForError(const std::shared_ptr<NSError>&) const {
    return NSLocalizedString("请检查您的网络是否连接");
}

std::string QDGlobal::actionButtonTitleForError(const std::shared_ptr<NSError>&) const {
    return NSLocalizedString("重新加载");
}
