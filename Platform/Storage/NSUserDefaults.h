// User defaults: the standard domain (the application's preferences) and named
// suites, each persisted as an XML property list under Library/Preferences.
//
// Values are property-list kinds (string, number, boolean, date, data, array,
// dictionary); anything else is refused. Reads give independent copies, so a
// caller changing a returned container changes nothing stored. Every object
// for one domain shares one store; all calls are safe from any thread.
//
// Writes are kept in memory until synchronize(), which replaces the file
// atomically (0600): a crash never leaves a half-written file. A file that cannot
// be read (larger than kMaxFileSize, unreadable, not a dictionary) is set aside as
// <name>.corrupt.N and the domain starts empty; one that cannot even be moved is
// never written over. A domain whose file would pass kMaxFileSize is not saved
// (synchronize() answers NO). The registration
// domain answers for keys that were never set; it holds "AppleLanguages" and
// "AppleLocale" from the configuration ("locale.languages", "locale.identifier").
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Runtime/NSObject.h"

class NSUserDefaults : public NSObject {
    QD_CLASS(NSUserDefaults, NSObject)
public:
    struct Store;
    // The largest preferences file read or written.
    static constexpr size_t kMaxFileSize = size_t(64) << 20;

    NSUserDefaults() = default;

    static std::shared_ptr<NSUserDefaults> standardUserDefaults();
    // Saves unsaved changes and drops the shared objects; the next access reads the
    // files again. (ApplicationEnvironment::resetCaches() drops them without saving.)
    static void resetStandardUserDefaults();
    // A named suite (its own file). The name must be a plain file name; any other
    // name gives a suite that lives in memory only.
    static std::shared_ptr<NSUserDefaults> initWithSuiteName(const std::string& suiteName);
    // Saves every domain with unsaved changes (the application calls it when it
    // resigns active or terminates).
    static bool synchronizeAll();

    Value objectForKey(std::string_view key) const;
    // A string, or the text of a number; nothing otherwise.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // The value when it is of that kind; nil otherwise.
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;
    Value dataForKey(std::string_view key) const;
    // An array made only of strings; nothing otherwise.
    std::optional<std::vector<std::string>> stringArrayForKey(std::string_view key) const;
    // Numbers and texts convert as the platform does; anything else (absent included) is NO / 0.
    bool boolForKey(std::string_view key) const;
    int64_t integerForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;

    // Stores a copy of value; nil removes the key. A value that is not a property
    // list is refused (and reported on the console by key only).
    void setObjectForKey(const Value& value, const std::string& key);
    void setBoolForKey(bool value, const std::string& key) { setObjectForKey(Value(value), key); }
    void setIntegerForKey(int64_t value, const std::string& key) { setObjectForKey(Value(static_cast<long long>(value)), key); }
    void setFloatForKey(float value, const std::string& key) { setObjectForKey(Value(double(value)), key); }
    void setDoubleForKey(double value, const std::string& key) { setObjectForKey(Value(value), key); }
    void removeObjectForKey(const std::string& key);

    // Writes unsaved changes to the disk; YES when the file is up to date.
    bool synchronize();

    // Values answered for keys that are not set (not persisted).
    void registerDefaults(const Dictionary& defaults);
    // Registered values overlaid with the stored ones.
    Dictionary dictionaryRepresentation() const;

    // The file behind this domain (empty for an in-memory suite).
    std::string persistentDomainPath() const;

private:
    std::shared_ptr<Store> store_;
};
