/*
 * Loads the address book JSON into ABPerson objects, answers lookups and sorted listings over
 * them, and writes the whole book back. createWithPath parses each person leniently, turning
 * missing or wrongly typed fields into empty values, then gives ids to persons without one.
 * addPerson hands out one more than the largest id. Persons are held by shared_ptr, so callers
 * edit them in place and save writes those changes.
 */
#include "ABAddressBook.h"

#include <algorithm>
#include <filesystem>

#include "Platform/Runtime/JSON.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSPathUtilities.h"
#include "Platform/Foundation/Base64.h"

QD_IMPLEMENT_CLASS(ABAddressBook)

namespace {

// A missing or non-string value reads as the empty string.
std::string str(const Value& v) { return v.asString().value_or(""); }

// Entries that are not dictionaries are dropped, and a non-array gives an empty list.
std::vector<ABLabeledValue> labeled(const Value& list) {
    std::vector<ABLabeledValue> out;
    if (!list.isArray()) return out;
    for (const Value& e : *list.arrayPtr())
        if (e.isDictionary()) out.push_back({str(e["label"]), str(e["value"])});
    return out;
}

Value labeledToValue(const std::vector<ABLabeledValue>& values) {
    Array out;
    for (const auto& v : values) out.push_back(Value::dictionary({{"label", v.label}, {"value", v.value}}));
    return Value(std::move(out));
}

}  // namespace

std::string ABAddressBook::defaultPath() {
    std::string configured = Configuration::stringForKeyPath("addressBook.path");
    // An empty configured value counts as unset.
    if (!configured.empty()) return configured;
    return path::join(NSHomeDirectory(), "Library/AddressBook/AddressBook.json");
}

Result<std::shared_ptr<ABAddressBook>> ABAddressBook::create() { return createWithPath(defaultPath()); }

Result<std::shared_ptr<ABAddressBook>> ABAddressBook::createWithPath(const std::string& path) {
    auto book = std::make_shared<ABAddressBook>();
    book->path_ = path;
    // Reading stops at 64 MiB.
    auto data = AtomicFile::read(path, size_t(64) << 20);
    if (!data) {
        // A missing file gives an empty book that still keeps its path, so the first save creates
        // the file.
        if (data.error()->code() == AtomicFile::kReadNoSuchFileError) return book;
        return data.error();
    }
    auto json = JSON::parse(*data);
    if (!json || !(*json)["people"].isArray())
        return NSError::make(kErrorDomain, 1, "The address book file " + path + " is not readable");
    int32_t nextId = 1;
    for (const Value& p : *(*json)["people"].arrayPtr()) {
        if (!p.isDictionary()) continue;
        auto person = std::make_shared<ABPerson>();
        // A missing or non-numeric id becomes -1 and is replaced below.
        person->recordID = p["id"].isNumber() ? p["id"].intValue() : -1;
        person->firstName = str(p["firstName"]);
        person->lastName = str(p["lastName"]);
        person->organization = str(p["organization"]);
        person->phones = labeled(p["phones"]);
        person->emails = labeled(p["emails"]);
        if (p["addresses"].isArray())
            for (const Value& a : *p["addresses"].arrayPtr())
                if (a.isDictionary())
                    person->addresses.push_back({str(a["label"]), str(a["street"]), str(a["city"]), str(a["state"]),
                                                 str(a["zip"]), str(a["country"])});
        if (p["image"].isString())
            if (p["image"].isString()) person->imageData = Base64::decode(p["image"].stringValue());
        person->modificationDate = Date{p["modified"].doubleValue()};
        book->people_.push_back(std::move(person));
    }
    // Persons without a usable id get fresh ones.
    for (auto& person : book->people_) nextId = std::max(nextId, person->recordID + 1);
    for (auto& person : book->people_)
        if (person->recordID < 0) person->recordID = nextId++;
    return book;
}

std::shared_ptr<ABPerson> ABAddressBook::personWithRecordID(int32_t recordID) const {
    for (const auto& p : people_)
        if (p->recordID == recordID) return p;
    return nullptr;
}

std::vector<std::shared_ptr<ABPerson>> ABAddressBook::allPeopleSortedByName(ABPersonSortOrdering ordering) const {
    // The copy shares the person objects; only the order is new. Names compare as plain byte
    // strings.
    auto out = people_;
    std::stable_sort(out.begin(), out.end(), [ordering](const auto& a, const auto& b) {
        return a->compositeName(ordering) < b->compositeName(ordering);
    });
    return out;
}

ABPersonSortOrdering ABAddressBook::sortOrdering() {
    // Only 0 selects first-name order. Any other value, including the default, selects last-name
    // order.
    return Configuration::integerForKeyPath("addressBook.sortOrdering", kABPersonSortByLastName) == 0 ? kABPersonSortByFirstName
                                                                                                       : kABPersonSortByLastName;
}

std::shared_ptr<ABPerson> ABAddressBook::addPerson() {
    int32_t next = 1;
    // An empty book starts at 1.
    for (const auto& p : people_) next = std::max(next, p->recordID + 1);
    auto person = std::make_shared<ABPerson>();
    person->recordID = next;
    person->touch();
    people_.push_back(person);
    return person;
}

Status ABAddressBook::save() const {
    Array people;
    for (const auto& p : people_) {
        Array addresses;
        for (const auto& a : p->addresses)
            addresses.push_back(Value::dictionary({{"label", a.label}, {"street", a.street}, {"city", a.city},
                                                   {"state", a.state}, {"zip", a.zip}, {"country", a.country}}));
        Value entry = Value::dictionary({{"id", p->recordID},
                                         {"firstName", p->firstName},
                                         {"lastName", p->lastName},
                                         {"organization", p->organization},
                                         {"phones", labeledToValue(p->phones)},
                                         {"emails", labeledToValue(p->emails)},
                                         {"addresses", Value(std::move(addresses))},
                                         {"modified", p->modificationDate.timeIntervalSince1970}});
        // The key is written only when image data is present, so a person without a picture has no
        // image on the next load.
        if (p->imageData) entry.setObjectForKey(Value(Base64::encode(*p->imageData)), "image");
        people.push_back(std::move(entry));
    }
    // Parent directories are created first so that a fresh path can be written.
    AtomicFile::createPrivateDirectories(std::filesystem::path(path_).parent_path().string());
    return AtomicFile::write(path_, JSON::write(Value::dictionary({{"people", Value(std::move(people))}}), true));
}
