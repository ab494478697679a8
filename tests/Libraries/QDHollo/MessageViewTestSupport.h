// Fixture of the bubble and message cell tests: HolloTest's fresh home and bundle, a
// messaging user logged in to the account environment (so its store is open on the
// main thread) and message rows made in that store.
#pragma once

#include <memory>
#include <string>

#include "HolloTestSupport.h"
#include "Platform/ObjectStore/NSManagedObject.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

class MessageViewTest : public HolloTest {
protected:
    static constexpr const char* kOwnUserId = "vovuduraowner";

    void SetUp() override {
        HolloTest::SetUp();
        DataEnvironment::sharedDataEnvironment()->saveLoginedUserInfoUseridNicknameLogintokenLoginSrvs(
            kOwnUserId, kOwnUserId, "owner", "token", Value::array({Value("127.0.0.1:1")}));
        store = DataEnvironment::sharedDataEnvironment()->managedObjectContext();
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        store.reset();
        DataEnvironment::sharedDataEnvironment()->resetCoreDataObjects();
        HolloTest::TearDown();
    }

    // A row of the entity with the values (not saved).
    std::shared_ptr<NSManagedObject> row(const char* entity, const Dictionary& values) {
        auto object = store->insertNewObjectForEntityForName(entity);
        EXPECT_NE(object, nullptr) << entity;
        if (object) object->setValuesForKeysWithDictionary(values);
        return object;
    }
    std::shared_ptr<NSManagedObject> qvMessage(const Dictionary& values) { return row("QVMessage", values); }

    std::shared_ptr<NSManagedObjectContext> store;
};
