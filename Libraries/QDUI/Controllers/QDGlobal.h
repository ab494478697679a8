// The app-wide UI defaults: the text encoding, the transition style containers use
// when none is given, the loading and error texts and picture the base screens show,
// and the app's update address that the shell sets at start-up.
//
// The four texts go through the localised strings table with the text itself as the
// key, so without a translation the text is answered as it stands. The error
// operations ignore their argument (nil included).
//
// Main thread only; globalObject is the only way to the one instance.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Runtime/NSObject.h"

class NSError;
class UIImage;

class QDGlobal : public NSObject {
    QD_CLASS(QDGlobal, NSObject)
public:
    // Made on first use, kept for the life of the process.
    static std::shared_ptr<QDGlobal> globalObject();

    QDGlobal() = default;

    // UTF-8 (4).
    NSStringEncoding defaultEncoding() const { return NSUTF8StringEncoding; }
    // 5: the new view comes from the right.
    unsigned defaultTransitionStyle() const { return 5; }
    // "正在加载..."
    std::string titleForLoading() const;
    // The picture the URL cache answers for "bundle://common_error.png".
    std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) const;
    // "加载失败"
    std::string titleForError(const std::shared_ptr<NSError>& error) const;
    // "请检查您的网络是否连接"
    std::string subtitleForError(const std::shared_ptr<NSError>& error) const;
    // "重新加载"
    std::string actionButtonTitleForError(const std::shared_ptr<NSError>& error) const;

    // The app's page in the app store; nil until the shell sets it.
    const std::optional<std::string>& appUpdateURL() const { return appUpdateURL_; }
    void setAppUpdateURL(std::optional<std::string> url) { appUpdateURL_ = std::move(url); }

private:
    std::optional<std::string> appUpdateURL_;
};
