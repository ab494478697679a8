// A small chat model on a real SQLite file in a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "Platform/ObjectStore/KeyPath.h"
#include "Platform/ObjectStore/NSManagedObjectContext.h"
#include "Platform/ObjectStore/NSManagedObjectModel.h"
#include "Platform/ObjectStore/NSPersistentStoreCoordinator.h"

namespace objectstore_test {

// Switches for makeChatModel, so tests can build variants of the same model, such as one a stored
// file cannot migrate to.
struct ChatModelOptions {
    // Passed to the model; the migration tests pair a changed schema with version 2.
    int version = 1;
    // Delete rule for Session.messages; with Cascade, deleting a session also removes its
    // messages.
    NSDeleteRule messagesRule = NSDeleteRule::Cascade;
    // Type of TMessage.content; StoreTest sets Date to build a schema that the stored text cannot
    // migrate to.
    NSAttributeType contentType = NSAttributeType::String;
    // The second schema: a session draft with a default and a session group
    // (new entity), message "rating" dropped, "index" 64-bit, "isOutgoing" a number.
    bool secondSchema = false;
};

// Session 1—n Message (cascade), Message 1—1 Location, Session n—m Person,
// Session.latestMessage without inverse.
inline std::shared_ptr<NSManagedObjectModel> makeChatModel(ChatModelOptions o = {}) {
    // Relationships refer to other entities by name, so TSession can point to TMessage before that
    // entity is added; finalize refuses a name that is never defined.
    auto model = std::make_shared<NSManagedObjectModel>(o.version);
    auto& session = model->addEntity("TSession");
    session.addAttribute("sessionId", NSAttributeType::String).setIndexed(true);
    session.addAttribute("unreadCount", NSAttributeType::Integer32, Value(0));
    session.addAttribute("latestTime", NSAttributeType::Date);
    // The '(none)' default is what migration gives to rows saved before this attribute existed.
    if (o.secondSchema) session.addAttribute("draft", NSAttributeType::String, Value("(none)"));
    session.addRelationship("messages", "TMessage", "session", true, o.messagesRule);
    session.addRelationship("members", "TPerson", "sessions", true, NSDeleteRule::Nullify);
    session.addRelationship("latestMessage", "TMessage", "", false, NSDeleteRule::Nullify);
    if (o.secondSchema) session.addRelationship("group", "TGroup", "sessions", false, NSDeleteRule::Nullify);

    auto& message = model->addEntity("TMessage");
    // The second schema widens index, and migration reads a stored 7 back as a 64-bit value.
    message.addAttribute("index", o.secondSchema ? NSAttributeType::Integer64 : NSAttributeType::Integer32);
    message.addAttribute("messageId", NSAttributeType::Integer64);
    message.addAttribute("content", o.contentType);
    message.addAttribute("status", NSAttributeType::Integer32, Value(0));
    // Boolean becomes a number in the second schema, so a stored true reads back as 1.
    if (o.secondSchema) message.addAttribute("isOutgoing", NSAttributeType::Integer32);
    else message.addAttribute("isOutgoing", NSAttributeType::Boolean, Value(false));
    message.addAttribute("time", NSAttributeType::Date);
    message.addAttribute("payload", NSAttributeType::Binary);
    // Only the first schema has rating, so migrated rows read it as nil.
    if (!o.secondSchema) message.addAttribute("rating", NSAttributeType::Double);
    message.addRelationship("session", "TSession", "messages", false, NSDeleteRule::Nullify);
    message.addRelationship("location", "TLocation", "message", false, NSDeleteRule::Cascade);
    // Compound index over session and index, the pair the fetched-results tests filter and sort
    // by.
    message.addFetchIndex({"session", "index"});

    auto& location = model->addEntity("TLocation");
    location.addAttribute("name", NSAttributeType::String);
    location.addRelationship("message", "TMessage", "location", false, NSDeleteRule::Nullify);

    auto& person = model->addEntity("TPerson");
    person.addAttribute("user_id", NSAttributeType::String);
    person.addAttribute("name", NSAttributeType::String);
    person.addRelationship("sessions", "TSession", "members", true, NSDeleteRule::Nullify);

    if (o.secondSchema) {
        auto& group = model->addEntity("TGroup");
        group.addAttribute("name", NSAttributeType::String);
        group.addRelationship("sessions", "TSession", "group", true, NSDeleteRule::Nullify);
    }
    return model;
}

// Owns a uniquely named folder under the system temp directory for one test, and deletes it with
// all its contents when destroyed.
class TempFolder {
public:
    TempFolder() {
        std::random_device rd;
        // Two random_device draws make a clash with another run's folder unlikely.
        path_ = std::filesystem::temp_directory_path() / ("objectstore-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Base fixture: a fresh store file in its own folder, plus a default context that insert, fetch
// and the other helpers use when no context is passed.
class ObjectStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        coordinator = openStore(makeChatModel());
        // An ASSERT in SetUp stops the test before it can use a null coordinator.
        ASSERT_TRUE(coordinator);
        context = std::make_shared<NSManagedObjectContext>(coordinator);
    }

    std::shared_ptr<NSPersistentStoreCoordinator> openStore(std::shared_ptr<NSManagedObjectModel> model,
                                                            const std::string& name = "message.db") {
        auto c = std::make_shared<NSPersistentStoreCoordinator>(std::move(model));
        auto st = c->addPersistentStoreAtPath(folder.file(name));
        // error() is called only on failure; on success the message is empty.
        EXPECT_TRUE(st) << (st ? "" : st.error()->localizedDescription());
        // Null on failure, so callers can ASSERT on the result.
        return st ? c : nullptr;
    }

    std::shared_ptr<NSManagedObject> insert(const std::string& entity, Dictionary values = {},
                                            const std::shared_ptr<NSManagedObjectContext>& in = nullptr) {
        // Both operands are named shared_ptr lvalues, so ctx binds to one of them without a copy.
        auto& ctx = in ? in : context;
        auto o = ctx->insertNewObjectForEntityForName(entity);
        EXPECT_TRUE(o) << entity;
        // Values are applied only when the insert succeeded; a failed insert returns null.
        if (o) o->setValuesForKeysWithDictionary(values);
        return o;
    }

    std::shared_ptr<NSManagedObject> session(const std::string& id, const std::shared_ptr<NSManagedObjectContext>& in = nullptr) {
        return insert("TSession", {{"sessionId", Value(id)}}, in);
    }

    std::shared_ptr<NSManagedObject> message(const std::shared_ptr<NSManagedObject>& s, int index, const std::string& content,
                                             const std::shared_ptr<NSManagedObjectContext>& in = nullptr) {
        auto m = insert("TMessage", {{"index", Value(index)}, {"content", Value(content)}}, in);
        m->setRelatedObjectForKey(s, "session");
        return m;
    }

    std::vector<std::shared_ptr<NSManagedObject>> fetch(const std::string& entity, NSPredicate predicate = {},
                                                        std::vector<NSSortDescriptor> sorts = {},
                                                        const std::shared_ptr<NSManagedObjectContext>& in = nullptr) {
        NSFetchRequest request(entity);
        request.setPredicate(std::move(predicate));
        request.setSortDescriptors(std::move(sorts));
        auto r = (in ? in : context)->executeFetchRequest(request);
        EXPECT_TRUE(r) << (r ? "" : r.error()->localizedDescription());
        // An empty vector on failure makes a caller's at(0) throw out_of_range, which gtest
        // reports, instead of reading past the end.
        return r ? *r : std::vector<std::shared_ptr<NSManagedObject>>();
    }

    static std::vector<std::string> strings(const std::vector<std::shared_ptr<NSManagedObject>>& objects, const char* key) {
        std::vector<std::string> out;
        // description() gives text for any type, so index 10 compares as '10' and tests can write
        // expected values as strings.
        for (auto& o : objects) out.push_back(o->valueForKey(key).description());
        return out;
    }

    // Declared first, so it is destroyed last: the context and coordinator are released before the
    // folder and its database are removed.
    TempFolder folder;
    std::shared_ptr<NSPersistentStoreCoordinator> coordinator;
    std::shared_ptr<NSManagedObjectContext> context;
};

}  // namespace objectstore_test
