// The texts and images every data source shows while loading, when a load yields
// nothing and when it fails, unless its class answers otherwise. An application
// installs its own defaults once (TableViewDataSource::setDefaults); the
// framework's are "Loading..." (from its strings table), nothing for empty, the
// title "Error" and the error's description for failures.
#pragma once

#include <memory>
#include <string>

class NSError;
class UIImage;

class TableViewDataSourceDefaults {
public:
    virtual ~TableViewDataSourceDefaults() = default;
    virtual std::string titleForLoading(bool reloading);
    virtual std::shared_ptr<UIImage> imageForEmpty() { return nullptr; }
    virtual std::string titleForEmpty() { return {}; }
    virtual std::string subtitleForEmpty() { return {}; }
    virtual std::shared_ptr<UIImage> imageForError(const std::shared_ptr<NSError>& error) { return nullptr; }
    virtual std::string titleForError(const std::shared_ptr<NSError>& error);
    virtual std::string subtitleForError(const std::shared_ptr<NSError>& error);
};
