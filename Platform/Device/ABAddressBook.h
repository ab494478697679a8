// The device's address book, read from a JSON file ("addressBook.path", else
// <home>/Library/AddressBook/AddressBook.json) and written back atomically by
// save():
//
//   {"people": [{"id": 1, "firstName": "Lei", "lastName": "Wang", "organization": "",
//                "phones": [{"label": "_$!<Mobile>!$_", "value": "+86 139-1234-5678"}],
//                "emails": [{"label": "_$!<Home>!$_", "value": "w@example.com"}],
//                "addresses": [{"label": "_$!<Home>!$_", "street": "...", "city": "", "state": "",
//                               "zip": "", "country": ""}],
//                "image": "<Base64 of the picture>", "modified": 1300000000}]}
//
// A missing file is an empty book; an unreadable one is an error and is left
// untouched. The user's sort ordering is "addressBook.sortOrdering"
// (0 first name, 1 last name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ABPerson.h"
#include "Platform/Runtime/NSError.h"

class ABAddressBook : public NSObject {
    QD_CLASS(ABAddressBook, NSObject)
public:
    static constexpr const char* kErrorDomain = "ABAddressBookErrorDomain";

    static std::string defaultPath();
    static Result<std::shared_ptr<ABAddressBook>> create();
    static Result<std::shared_ptr<ABAddressBook>> createWithPath(const std::string& path);

    // Persons in book order (the file's order).
    const std::vector<std::shared_ptr<ABPerson>>& allPeople() const { return people_; }
    std::shared_ptr<ABPerson> personWithRecordID(int32_t recordID) const;
    // Persons sorted by name in the given ordering (ties keep book order).
    std::vector<std::shared_ptr<ABPerson>> allPeopleSortedByName(ABPersonSortOrdering ordering) const;
    static ABPersonSortOrdering sortOrdering();

    // A new person with the next record id, appended to the book.
    std::shared_ptr<ABPerson> addPerson();
    Status save() const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::vector<std::shared_ptr<ABPerson>> people_;
};
