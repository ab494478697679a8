/*
 * Builds request addresses from configuration values, trimming trailing slashes from the bases
 * before the fixed paths are appended. Only the upload address can be overridden, by a stored user
 * default that passes isWebURL.
 */
#include "XQMessengerKit/DataService/WebService/WebServiceAddresses.h"

#include "Platform/Foundation/NSString.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"
#include "Platform/Storage/NSUserDefaults.h"
#include "XQMessengerKit/DataService/MessageStore/DataEnvironment.h"

namespace {

// A configured base address without trailing "/".
std::string base(const char* keyPath) {
    std::string value = Configuration::stringForKeyPath(keyPath);
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}

bool isWebURL(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    // Text that does not parse or has no host is rejected, as is any scheme other than http or
    // https in any letter case.
    if (!url || url->host().empty()) return false;
    std::string scheme = NSString::lowercaseString(url->scheme());
    return scheme == "http" || scheme == "https";
}

}  // namespace

std::string WebServiceAddresses::settingsBaseURL() { return base(kMessagingWebServiceConfigurationKey); }

std::string WebServiceAddresses::pluginServiceURL() {
    return base("hosts.messagingPluginServiceBaseURL") + kPluginServicePath;
}

std::string WebServiceAddresses::uploadURL() {
    auto stored = NSUserDefaults::standardUserDefaults()->stringForKey(kUserDefaultKeyMessengerUploadServerAddress);
    // A missing or invalid stored value falls back to the configured file service followed by
    // kUploadPath.
    if (stored && isWebURL(*stored)) return *stored;
    return base("hosts.messagingFileServiceBaseURL") + kUploadPath;
}

std::string WebServiceAddresses::statusPageURL() { return statusPageBaseURL() + kStatusPagePath; }

std::string WebServiceAddresses::statusPageBaseURL() { return base("hosts.messagingStatusPageBaseURL"); }

// Avatar addresses are returned as configured, without trimming.
std::string WebServiceAddresses::defaultAvatarURL() { return Configuration::stringForKeyPath("messaging.defaultAvatarURL"); }

std::string WebServiceAddresses::defaultProductSiteAvatarURL() {
    return Configuration::stringForKeyPath("messaging.defaultProductSiteAvatarURL");
}
