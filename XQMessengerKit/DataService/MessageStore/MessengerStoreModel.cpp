/*
 * Builds the messaging store's object model in code: each entity gets typed attributes with
 * per-kind defaults, single-column indexes, fetch indexes, and paired relationships with delete
 * rules. makeModel constructs and finalizes a fresh model; sharedModel builds one on first request
 * and hands out that same object afterwards. Two message entities and two session entities share
 * attribute sets through helper functions, then each adds its own fields and links.
 */
#include "XQMessengerKit/DataService/MessageStore/MessengerStoreModel.h"

#include <cassert>
#include <initializer_list>

namespace {

using T = NSAttributeType;

// Attributes of one kind, with the default of that kind (0 / NO, none for texts and dates).
void add(NSEntityDescription& e, T type, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        Value def;
        // Integer kinds default to 0, doubles to 0.0, booleans to NO; any other type, such as
        // String or Date, keeps the nil default.
        if (type == T::Integer32 || type == T::Integer64) def = Value(0);
        else if (type == T::Double) def = Value(0.0);
        else if (type == T::Boolean) def = Value(false);
        e.addAttribute(n, type, def);
    }
}

// Marks attributes already added as indexed, so it must run after add for those names; a name with
// no attribute is passed over without notice.
void indexed(NSEntityDescription& e, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        for (auto& a : e.attributes()) {
            if (a->name() == n) a->setIndexed(true);
        }
    }
}

// The attributes both message entities share.
void addMessageAttributes(NSEntityDescription& m) {
    add(m, T::Integer32, {"index"});
    add(m, T::Integer64, {"messageId"});
    add(m, T::String, {"senderId", "receiverId"});
    add(m, T::Integer32, {"type"});
    add(m, T::String, {"content"});
    add(m, T::Integer32, {"status"});
    add(m, T::Boolean, {"isOutgoing", "unread"});
    add(m, T::Date, {"time"});
    add(m, T::String, {"sectionName"});
    add(m, T::Integer32, {"fileSize", "duration"});
    add(m, T::String, {"imagePreviewURL", "mimeType"});
    add(m, T::Integer32, {"audioPlayStatus"});
    // Single-column indexes serve position and id lookups; the fetch index below serves the
    // combined session-and-index query.
    indexed(m, {"index", "messageId"});
    // The newest messages of one chat.
    m.addFetchIndex({"session", "index"});
}

void addSessionAttributes(NSEntityDescription& s) {
    // Shared by QVSession and Session; only sessionId is indexed.
    add(s, T::String, {"sessionId"});
    add(s, T::Integer32, {"unreadCount"});
    add(s, T::Date, {"createTime", "latestTime"});
    add(s, T::String, {"draft", "sectionName"});
    indexed(s, {"sessionId"});
}

// Relationship targets are given by name, and several are added only further down (QVSession after
// QVMessage names it). Each relationship that names an inverse is declared with the matching name
// on the other entity, so renaming one end means renaming its partner.
void build(NSManagedObjectModel& model) {
    using R = NSDeleteRule;

    auto& qvMessage = model.addEntity("QVMessage");
    addMessageAttributes(qvMessage);
    // Deleting a message only clears its session link; the session's messages link below cascades,
    // so deleting a session deletes its messages.
    qvMessage.addRelationship("session", "QVSession", "messages", false, R::Nullify);

    auto& qdMessage = model.addEntity("QDMessage");
    addMessageAttributes(qdMessage);
    // QDMessage is the shared message set plus text-to-speech path and status, and it links to
    // Session and Location instead of QVSession.
    add(qdMessage, T::String, {"ttsFilePath"});
    add(qdMessage, T::Integer32, {"ttsPlayStatus"});
    qdMessage.addRelationship("session", "Session", "messages", false, R::Nullify);
    // Cascade: a message's Location is deleted with it, while deleting the Location only nullifies
    // the message's link.
    qdMessage.addRelationship("location", "Location", "message", false, R::Cascade);

    auto& qvSession = model.addEntity("QVSession");
    addSessionAttributes(qvSession);
    // An empty inverse name makes this a one-way link to the newest message; it is nullified, not
    // deleted, with the session.
    qvSession.addRelationship("latestMessage", "QVMessage", "", false, R::Nullify);
    qvSession.addRelationship("messages", "QVMessage", "session", true, R::Cascade);
    qvSession.addRelationship("members", "QVPerson", "session", true, R::Nullify);

    auto& session = model.addEntity("Session");
    addSessionAttributes(session);
    add(session, T::String, {"sessionName"});
    add(session, T::Integer32, {"type"});
    add(session, T::Integer64, {"latestMemberInfoTimeFlag", "latestMessageTimeFlag"});
    session.addRelationship("latestMessage", "QDMessage", "", false, R::Nullify);
    session.addRelationship("messages", "QDMessage", "session", true, R::Cascade);
    session.addRelationship("members", "Person", "sessions", true, R::Nullify);

    auto& location = model.addEntity("Location");
    add(location, T::Double, {"longitude", "latitude"});
    add(location, T::String, {"name"});
    location.addRelationship("message", "QDMessage", "location", false, R::Nullify);

    // avatar, gender, province, region, self_desc and name are the Person fields
    // DataEnvironment::syncUserInfoToPerson copies from UserInfo.
    auto& person = model.addEntity("Person");
    add(person, T::String, {"user_id", "name", "comments"});
    add(person, T::Boolean, {"isFriend", "isBlacklist", "isContacts"});
    add(person, T::String, {"md5_phone", "avatar", "gender", "province", "region", "self_desc", "full", "sectionName"});
    add(person, T::Boolean, {"profileHasUpdated", "qv_friend"});
    add(person, T::Integer32, {"type"});
    add(person, T::String, {"reason", "shortname", "phone_num", "email", "college", "company", "hobby", "marriage"});
    // md5_phone is indexed beside user_id, so lookups by that column use an index too.
    indexed(person, {"user_id", "md5_phone"});
    person.addRelationship("sessions", "Session", "members", true, R::Nullify);

    auto& qvPerson = model.addEntity("QVPerson");
    add(qvPerson, T::String, {"qd_id", "qd_nick"});
    add(qvPerson, T::Boolean, {"isFriend"});
    add(qvPerson, T::String, {"full_name", "sectionName", "avatar", "region", "shop_name", "shop_url", "show_nick",
                              "short_name"});
    add(qvPerson, T::Integer32, {"buyer_rank"});
    add(qvPerson, T::String, {"buyer_rank_pic"});
    add(qvPerson, T::Integer32, {"seller_rank"});
    add(qvPerson, T::String, {"seller_rank_pic"});
    add(qvPerson, T::Boolean, {"profileHasUpdated"});
    add(qvPerson, T::Integer64, {"group_id"});
    indexed(qvPerson, {"qd_id"});
    qvPerson.addRelationship("group", "QVGroup", "members", false, R::Nullify);
    qvPerson.addRelationship("session", "QVSession", "members", false, R::Nullify);

    auto& qvGroup = model.addEntity("QVGroup");
    add(qvGroup, T::Integer64, {"gid", "parent"});
    add(qvGroup, T::String, {"name", "sectionName"});
    indexed(qvGroup, {"gid"});
    qvGroup.addRelationship("members", "QVPerson", "group", true, R::Nullify);

    auto& plugins = model.addEntity("Plugins");
    add(plugins, T::Integer64, {"pid"});
    add(plugins, T::String, {"name", "desc", "logo_url", "big_logo_url"});
    add(plugins, T::Double, {"grade"});
    add(plugins, T::Integer64, {"gmtModified"});
    add(plugins, T::Boolean, {"installed", "is_new"});
    add(plugins, T::Integer64, {"uninstall_pending"});
    indexed(plugins, {"pid"});
    // Deleting a plugin deletes its notices; the notice side names its link plugin_id.
    plugins.addRelationship("msgs", "PluginMessages", "plugin_id", true, R::Cascade);
    plugins.addRelationship("latestMessage", "PluginMessages", "", false, R::Nullify);

    auto& pluginMessages = model.addEntity("PluginMessages");
    add(pluginMessages, T::String, {"item_id", "title", "content", "detail_url", "logo_url"});
    add(pluginMessages, T::Integer64, {"notify_type"});
    add(pluginMessages, T::Date, {"notify_time", "expireTime", "recvTime"});
    add(pluginMessages, T::Integer32, {"unreadCount"});
    pluginMessages.addRelationship("plugin_id", "Plugins", "msgs", false, R::Nullify);
    // A plugin's notice by item id, and its newest notice.
    pluginMessages.addFetchIndex({"plugin_id", "item_id"});
    pluginMessages.addFetchIndex({"plugin_id", "recvTime"});

    auto& userInfo = model.addEntity("UserInfo");
    // The token column stays in the schema; DataEnvironment::updateUserInfo writes nil into it on
    // every refresh.
    add(userInfo, T::String, {"user_id", "loginId", "name", "token"});
    // DataEnvironment reads messageSound, messageVibration, apns_status and useTTS through
    // boolValue as on/off flags, though the last two are 32-bit integers here.
    add(userInfo, T::Boolean, {"messageSound", "messageVibration"});
    add(userInfo, T::Integer32, {"apns_status", "useTTS"});
    add(userInfo, T::String, {"avatar", "avatarQV", "gender", "province", "region", "self_desc", "phone_num"});
    add(userInfo, T::Integer32, {"latestSyncFriendsFlag"});
    add(userInfo, T::Integer64, {"latestSyncQVFriendsFlag"});
    add(userInfo, T::Integer32, {"qv_group_stamp", "apns_status_alert", "apns_status_sound", "enable_addrbook",
                                 "verify_flag"});
    add(userInfo, T::String, {"qdnick", "settingValues", "loginServer", "comments", "md5_phone", "full", "shortname",
                              "email", "college", "company", "hobby", "marriage"});
    indexed(userInfo, {"user_id"});
}

}  // namespace

// Builds a new, separate model on every call, tagged with kSchemaVersion.
std::shared_ptr<NSManagedObjectModel> MessengerStoreModel::makeModel() {
    auto model = std::make_shared<NSManagedObjectModel>(kSchemaVersion);
    build(*model);
    // The status is kept only for the assert, which checks it where NDEBUG is not defined.
    [[maybe_unused]] auto st = model->finalize();
    assert(st);
    return model;
}

std::shared_ptr<NSManagedObjectModel> MessengerStoreModel::sharedModel() {
    // A function-local static: built on the first call, initialized once even under concurrent
    // first calls, and shared afterwards.
    static const std::shared_ptr<NSManagedObjectModel> model = makeModel();
    return model;
}
