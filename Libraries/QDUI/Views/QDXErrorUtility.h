// The title and subtitle texts of an error, for screens that show errors their own
// way: login problems, transport failures and other service answers, and errors that
// are not service answers at all.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

class NSError;

class QDXErrorUtility : public NSObject {
    QD_CLASS(QDXErrorUtility, NSObject)
public:
    static constexpr const char* kLoadFailedTitle = "加载失败";
    static constexpr const char* kLoginAbnormalTitle = "状态异常";
    static constexpr const char* kCheckNetworkText = "请检查您的网络是否连接";
    static constexpr const char* kRefreshSessionText = "您的登录状态存在异常，点击按钮重新刷新";
    static constexpr const char* kLogInAgainText = "您的登录状态存在异常，点击按钮重新登录";
    // The one-line text of a failure that never reached the service.
    static constexpr const char* kNetworkErrorPrompt = "加载失败，请检查您的网络是否连接";

    // "加载失败" for an error that is not a service answer (or none) and for a transport
    // failure, "状态异常" when the login is no longer valid, else the answer's msg.
    static std::string titleForError(const std::shared_ptr<NSError>& error);
    // "请检查您的网络是否连接" for an error that is not a service answer and for a
    // transport failure; the refresh text for an invalid session, the log-in-again
    // text when the user must log in again; else the answer's sub_msg.
    static std::string subtitleForError(const std::shared_ptr<NSError>& error);
    // One line for a message that shows a service's refusal in its own words: the answer's
    // msg, or kNetworkErrorPrompt for a transport failure (never its "HTTPRequest failed"),
    // an error that is not a service answer and an answer that could not be read (no msg).
    static std::string messageForError(const std::shared_ptr<NSError>& error);
};
