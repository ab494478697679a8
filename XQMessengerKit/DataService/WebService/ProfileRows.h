// Writing a contact's profile (a JSON object from the web service) into its
// store row, as the profile requests and the messaging client's profile jobs do.
// Server values go through NSManagedObjectJSONValues (converted, local state kept).
#pragma once

#include <memory>
#include <string>

#include "Platform/ObjectStore/NSManagedObject.h"

class ProfileRows {
public:
    ProfileRows() = delete;

    // A mobile-site contact (Person): copies the profile, gives a row without avatar
    // the default avatar, then updates the search fields (updatePersonSearchFields).
    static void fillPersonRow(const std::shared_ptr<NSManagedObject>& person, const Value& profile,
                              const std::string& userId);
    // The name a contact is found by: the row's "name", else the id without its site
    // prefix (the whole id when it has 8 characters or fewer).
    static std::string personSearchName(const std::shared_ptr<NSManagedObject>& person, const std::string& userId);
    // "full" and "sectionName" from that name, and profileHasUpdated.
    static void updatePersonSearchFields(const std::shared_ptr<NSManagedObject>& person, const std::string& userId);

    // A marketplace contact (QVPerson): copies the profile; an empty "qd_nick" becomes the
    // id without its site prefix, a missing avatar the default one; "full_name" from the
    // nick; profileHasUpdated.
    static void fillQVPersonRow(const std::shared_ptr<NSManagedObject>& person, const Value& profile,
                                const std::string& qdId);

private:
    static bool hasText(const std::shared_ptr<NSManagedObject>& row, const char* key);
};
