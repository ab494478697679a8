// The current user nick for screens that do not read the service client; the
// start-up, the login screen and the main screen set it.
#pragma once

#include <string>

class QDUserHelper {
public:
    QDUserHelper() = delete;
    static void setUserNick(const std::string& nick);
    static std::string userNick();
};
