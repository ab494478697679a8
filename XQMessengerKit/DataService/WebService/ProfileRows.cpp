/*
 * Writes a web-service profile object into a contact's store row and derives the fields used for
 * searching and sectioning. fillPersonRow copies the profile, gives a row without an avatar the
 * default one, then calls updatePersonSearchFields, which takes its name from personSearchName.
 * fillQVPersonRow does the marketplace equivalent inline, keyed on "qd_nick" and "full_name". Both
 * fill paths end by setting profileHasUpdated to true, and the fill and update entries return at
 * once on a null row.
 */
#include "XQMessengerKit/DataService/WebService/ProfileRows.h"

#include "XQMessengerKit/DataService/MessageStore/ContactDisplayNames.h"
#include "XQMessengerKit/DataService/Utility/Utils.h"
#include "XQMessengerKit/DataService/WebService/NSManagedObject+JSONValues.h"
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

// True only for a string value with at least one character, so a number, nil or empty string all
// count as missing and get replaced by the defaults below.
bool ProfileRows::hasText(const std::shared_ptr<NSManagedObject>& row, const char* key) {
    Value value = row->valueForKey(key);
    return value.isString() && !value.stringValue().empty();
}

void ProfileRows::fillPersonRow(const std::shared_ptr<NSManagedObject>& person, const Value& profile,
                                const std::string& userId) {
    if (!person) return;
    // The profile is copied first so the checks that follow see what the server sent and fill only
    // what is still missing.
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(person, profile);
    if (!hasText(person, "avatar")) person->setValueForKey(Value(WebServiceAddresses::defaultAvatarURL()), "avatar");
    updatePersonSearchFields(person, userId);
}

std::string ProfileRows::personSearchName(const std::shared_ptr<NSManagedObject>& person, const std::string& userId) {
    if (person && hasText(person, "name")) return person->valueForKey("name").stringValue();
    return ContactDisplayNames::userIdWithoutSite(userId);
}

void ProfileRows::updatePersonSearchFields(const std::shared_ptr<NSManagedObject>& person, const std::string& userId) {
    if (!person) return;
    std::string name = personSearchName(person, userId);
    // genNewSearchFieldMIF is given the row's current "full" text and the search name, and its
    // result replaces "full".
    person->setValueForKey(Value(Utils::genNewSearchFieldMIF(person->valueForKey("full").asString(), name)), "full");
    // getPinyinCapChar may yield nothing; sectionName is then set to an empty Value rather than
    // keeping an earlier letter.
    auto section = Utils::getPinyinCapChar(name);
    person->setValueForKey(section ? Value(*section) : Value(), "sectionName");
    person->setValueForKey(Value(true), "profileHasUpdated");
}

void ProfileRows::fillQVPersonRow(const std::shared_ptr<NSManagedObject>& person, const Value& profile,
                                  const std::string& qdId) {
    if (!person) return;
    NSManagedObjectJSONValues::setValuesForKeysWithJSONDictionary(person, profile);
    // This is checked after the copy, so an empty or non-string nick from the server is replaced
    // too, and the nick read below is always a string.
    if (!hasText(person, "qd_nick"))
        person->setValueForKey(Value(ContactDisplayNames::userIdWithoutSite(qdId)), "qd_nick");
    if (!hasText(person, "avatar"))
        person->setValueForKey(Value(WebServiceAddresses::defaultProductSiteAvatarURL()), "avatar");
    std::string nick = person->valueForKey("qd_nick").stringValue();
    // The search text is built from the nick after defaulting, so a contact without a nick can
    // still be found by its id.
    person->setValueForKey(Value(Utils::genNewSearchFieldMIF(person->valueForKey("full_name").asString(), nick)),
                           "full_name");
    person->setValueForKey(Value(true), "profileHasUpdated");
}
