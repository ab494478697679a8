// The version gates a page document may put on a section, row, view item or layout:
// the object is not made when this client is outside them (QDPageUtil). Registered by
// name with registerVersionGateProperties, so documents set them with "_minimumVersion",
// "_maximumVersion", "_minimumAppVersion" and "_maximumAppVersion".
#pragma once

#include <optional>
#include <string>

#include "Platform/Runtime/NSObject.h"

class QDPageVersionGates {
public:
    const std::optional<std::string>& minimumVersion() const { return minimumVersion_; }
    void setMinimumVersion(std::optional<std::string> version) { minimumVersion_ = std::move(version); }
    const std::optional<std::string>& maximumVersion() const { return maximumVersion_; }
    void setMaximumVersion(std::optional<std::string> version) { maximumVersion_ = std::move(version); }
    const std::optional<std::string>& minimumAppVersion() const { return minimumAppVersion_; }
    void setMinimumAppVersion(std::optional<std::string> version) { minimumAppVersion_ = std::move(version); }
    const std::optional<std::string>& maximumAppVersion() const { return maximumAppVersion_; }
    void setMaximumAppVersion(std::optional<std::string> version) { maximumAppVersion_ = std::move(version); }

    template <class T>
    static void registerVersionGateProperties(ClassBuilder<T>& b) {
        b.property("minimumVersion", &T::minimumVersion, &T::setMinimumVersion);
        b.property("maximumVersion", &T::maximumVersion, &T::setMaximumVersion);
        b.property("minimumAppVersion", &T::minimumAppVersion, &T::setMinimumAppVersion);
        b.property("maximumAppVersion", &T::maximumAppVersion, &T::setMaximumAppVersion);
    }

private:
    std::optional<std::string> minimumVersion_, maximumVersion_, minimumAppVersion_, maximumAppVersion_;
};
