// Test support: a fresh application home in a new temporary folder for the
// lifetime of the object. The previous home comes back and the folder is
// removed at the end.
#pragma once

#include <optional>
#include <string>

class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    const std::string& path() const { return path_; }
    // Simulates a relaunch: every cache over the home is dropped without saving,
    // so the next access reads what is on the disk.
    void relaunch();

private:
    std::string path_;
    std::optional<std::string> previous_;
};
