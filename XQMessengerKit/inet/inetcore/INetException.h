// The failure the messaging core raises inside itself (a corrupt packet
// stream, a failed synchronous call); it never leaves the core.
#pragma once

#include <stdexcept>
#include <string>

class INetException : public std::runtime_error {
public:
    explicit INetException(const std::string& text) : std::runtime_error(text) {}
};
