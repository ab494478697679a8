// The secure store: generic-password items keyed by (account, service).
//
// The items live in one file below the home (Library/Keychains/keychain.plist)
// that is private to the user: the folder is created 0700 and the file 0600
// from the start (never wider, not even for a moment); a file found with wider
// permissions is narrowed before it is read. Nothing of an item is ever logged.
// A failed read looks like a missing item. A change whose write fails is not
// kept as if stored: an item added or replaced is undone, while an item deleted
// stays deleted and is taken out of the file even when the file cannot be
// replaced (rewritten where it lies, else removed), so that a secret deleted
// never comes back at the next start; where the file cannot be changed at all,
// the deletion is recorded in a file of its own (deletionRecordPath, outside the
// keychain's folder, account and service only) and the file's copy of the item is
// never read again, until a write of the file succeeds. Safe from any thread.
#pragma once

#include <optional>
#include <string>

class Keychain {
public:
    static std::optional<std::string> passwordForAccountService(const std::string& account, const std::string& service);
    // Adds the item or replaces the password of an existing one; YES when stored on disk.
    static bool setPasswordForAccountService(const std::string& password, const std::string& account,
                                             const std::string& service);
    // YES when an item was removed and the removal lasts (NO when none was there, or the file
    // still holds it and the deletion could not be recorded either).
    static bool deletePasswordForAccountService(const std::string& account, const std::string& service);

    static std::string storePath();
    static std::string deletionRecordPath();
    // YES when a deletion made now would last (the record of deletions can be written, or else
    // the file); NO where nothing can be written. Changes nothing that is stored.
    static bool deletionsCanLast();

    // Changes made while a batch is open (a login storing several items) are written to the file
    // once, when the outermost batch closes; should that write fail, they are undone as single
    // changes are (deletions stay). Reads see them at once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Closes the batch now; YES when its changes are in the file (an inner batch: YES, the
        // outermost decides). Later calls and the destructor do nothing.
        bool commit();

    private:
        bool closed_ = false;
    };
};
