// The consumer credentials of one OAuth service: key and secret.
#pragma once

#include <memory>
#include <string>

#include "Platform/Runtime/NSObject.h"

// Holds the key sent as oauth_consumer_key and the secret that forms the first half of the signing
// key.
class OAConsumer : public NSObject {
    QD_CLASS(OAConsumer, NSObject)
public:
    // This default, with an empty key and secret, is what OAMutableURLRequest uses when it is
    // given no consumer.
    OAConsumer() = default;
    OAConsumer(std::string key, std::string secret) : key_(std::move(key)), secret_(std::move(secret)) {}
    static std::shared_ptr<OAConsumer> initWithKeySecret(std::string key, std::string secret) {
        return std::make_shared<OAConsumer>(std::move(key), std::move(secret));
    }

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    const std::string& secret() const { return secret_; }
    void setSecret(std::string secret) { secret_ = std::move(secret); }

private:
    std::string key_;
    std::string secret_;
};
