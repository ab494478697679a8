// Push, search and share events for the usage tracker, all on its current page
// (class methods only).
#pragma once

#include <string>

class QDSNetwork {
public:
    QDSNetwork() = delete;

    static constexpr int kEventPushArrive = 4002;
    static constexpr int kEventPushDisplay = 4003;
    static constexpr int kEventPushView = 4004;
    static constexpr int kEventSearchKeyword = 4005;
    static constexpr int kEventWeiboShare = 5000;

    static void pushArrive(const std::string& value);
    static void pushDisplay(const std::string& value);
    static void pushView(const std::string& value);
    // arg1 the category, arg2 the keyword.
    static void searchKeywordCategory(const std::string& keyword, const std::string& category);
    // arg1 the share target, arg2 the content.
    static void weiboShareWithContent(const std::string& target, const std::string& content);
};
