// Where the messaging web-service requests go, and the two default avatar
// pictures their profile parsers store. Every host is a deployment value of the
// configuration (base addresses with their scheme, no trailing "/"); only the
// paths are fixed here.
//
//   hosts.messagingWebServiceBaseURL     the service base (as the account environment's
//                                        urlRequestHost starts) and the settings base
//   hosts.messagingPluginServiceBaseURL  the plugin service
//   hosts.messagingFileServiceBaseURL    file upload
//   hosts.messagingStatusPageBaseURL     the online-status page
//   messaging.defaultAvatarURL           avatar of a mobile-site user without one
//   messaging.defaultProductSiteAvatarURL avatar of a marketplace user without one
#pragma once

#include <string>

class WebServiceAddresses {
public:
    WebServiceAddresses() = delete;

    static constexpr const char* kPluginServicePath = "/mobileimweb/xqplugin/userplugin?";
    static constexpr const char* kUploadPath = "/mobileimweb/fileupload/uploadPriFile/uid";
    static constexpr const char* kStatusPagePath = "/muliuserstatus.aw?charset=utf-8&site=vovudura&";
    // A stored upload address that replaces the configured one (only an http or https URL).
    static constexpr const char* kUserDefaultKeyMessengerUploadServerAddress = "kUserDefaultKeyMessengerUploadServerAddress";

    // The base of the settings calls: the configured service base, whatever the
    // account environment's request host was changed to since.
    static std::string settingsBaseURL();
    // The plugin service address, ending in "?".
    static std::string pluginServiceURL();
    // The stored upload address when it is an http or https URL, else the configured
    // file service followed by the upload path.
    static std::string uploadURL();
    // The status page with its fixed query, ending in "&".
    static std::string statusPageURL();
    // The status page's host, without path (the chat starter asks its own path).
    static std::string statusPageBaseURL();

    static std::string defaultAvatarURL();
    static std::string defaultProductSiteAvatarURL();
};
