// Fixture of the contact-store tests: a fresh home with messaging user kUserId
// logged in (its store open on the main thread), the web-service hosts on a
// loopback HTTP server that answers {"code":200}, and the messaging log captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizDB.h"
#include "XQMessengerKit/DataService/Messenger/Contacts/BuddyBizHelper.h"
#include "XQMessengerKit/DataService/WebService/WebServiceFixture.h"

namespace contacts_test {

using webservice_test::kUserId;

class ContactsStoreTest : public webservice_test::WebServiceTest {
protected:
    static Value friendEntry(const std::string& id, const std::string& nickname = "", const std::string& md5 = "") {
        return Value::dictionary({{"cntid", Value(id)}, {"nickname", Value(nickname)}, {"md5phone", Value(md5)}});
    }
    static Value holloEntry(const std::string& id, const std::string& nickname, uint64_t groupId) {
        return Value::dictionary({{"cntid", Value(id)}, {"nickname", Value(nickname)}, {"groupid", Value(groupId)}});
    }
    static std::vector<std::string> sorted(std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    // The requests of one path that reached the HTTP server so far.
    std::vector<TestHTTPRequest> requestsTo(const std::string& pathPrefix) {
        std::vector<TestHTTPRequest> out;
        for (const auto& r : server.requests())
            if (r.target.rfind(pathPrefix, 0) == 0) out.push_back(r);
        return out;
    }
    // Runs the main loop until n requests of the path have arrived.
    bool waitForRequestsTo(const std::string& pathPrefix, size_t n) {
        return runUntil([&] { return requestsTo(pathPrefix).size() >= n; });
    }
    static constexpr const char* kUsersProfilesPath = "/api/v2/users/profiles.json";
    static constexpr const char* kQuendaProfilesPath = "/api/v2/users/quenda/profiles.json";
    static constexpr const char* kUserProfilePath = "/api/v2/account/profile.json";
};

}  // namespace contacts_test
