// What the sharing registry asks of every sharer class it finds by name. The sharer
// base implements it; a class listed in the sharers resource that does not is skipped
// like a name without a class.
#pragma once

#include <string>

class RLYSharerProtocol {
public:
    virtual ~RLYSharerProtocol() = default;
    // The class's name (the key of stored credentials and per-sharer settings).
    virtual std::string sharerId() const = 0;
    // Whether credentials for the service are stored.
    virtual bool isAuthorized() = 0;
    virtual void setShouldAutoShare(bool shouldAutoShare) = 0;
    // The class's logout (forgets the stored credentials), reached through an instance.
    virtual void logoutOfClass() = 0;
};
