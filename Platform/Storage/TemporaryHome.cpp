/*
 * Points the application home at a new folder made by mkdtemp and remembers the explicit home it
 * replaced. The destructor restores that home and deletes the folder, ignoring removal errors.
 */
#include "TemporaryHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "ApplicationEnvironment.h"

namespace fs = std::filesystem;

TemporaryHome::TemporaryHome() : previous_(ApplicationEnvironment::explicitHomeDirectory()) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "quenda-home-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in templ in place and creates the folder, readable only by its
    // owner.
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot create a temporary home");
    path_ = templ;
    ApplicationEnvironment::setHomeDirectory(path_);
}

TemporaryHome::~TemporaryHome() {
    ApplicationEnvironment::restoreHomeDirectory(previous_);
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TemporaryHome::relaunch() { ApplicationEnvironment::resetCaches(); }
