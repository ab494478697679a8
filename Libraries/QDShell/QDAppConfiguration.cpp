/*
 * Keeps the remote app configuration in the preferences. sync stores a built-in document when the
 * app has never been configured, then starts a fetch through a model made once, whose delegate is
 * this object. Each finished load replaces the stored document with the model's data. The built-in
 * document is assembled from configured host names and base URLs.
 */
#include "QDAppConfiguration.h"

#include "QDAppConfigurationModel.h"
#include "QDPrefsHelper.h"
#include "SystemHelper.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Storage/Configuration.h"

QD_IMPLEMENT_CLASS(QDAppConfiguration)

namespace {

// Each key gets the "shell." prefix and is read in the order given, so {"listHost", "searchHost"}
// reads shell.listHost, then shell.searchHost.
Value configuredHostNames(std::initializer_list<const char*> keys) {
    Value list = Value::array();
    for (const char* key : keys) list.addObject(Value(Configuration::stringForKeyPath(std::string("shell.") + key)));
    return list;
}

}  // namespace

// Detaches this object from the model's delegates; when the model was never made there is nothing
// to detach.
QDAppConfiguration::~QDAppConfiguration() {
    if (appConfigurationModel_) appConfigurationModel_->removeDelegate(this);
}

void QDAppConfiguration::sync() {
    // The built-in document is written only before the first configuration, so at later
    // activations it does not overwrite a document fetched earlier.
    if (!QDPrefsHelper::hasAppBeenConfigured()) {
        QDPrefsHelper::setAppConfigurations(defaultInitialAppConfigurationData());
        QDPrefsHelper::markAppHasBeenConfigured();
    }
    // The fetch starts after the store, so the preferences hold a document even when this fetch
    // fails.
    appConfigurationModel()->startSync();
}

Value QDAppConfiguration::defaultInitialAppConfigurationData() {
    const std::string siteDomain = Configuration::stringForKeyPath("hosts.siteDomain");
    auto web = NSURL::URLWithString(Configuration::stringForKeyPath("hosts.mainWebBaseURL"));
    // The official list starts with the host of hosts.mainWebBaseURL (an empty string when that
    // does not parse as a URL), followed by the ten shell hosts in the listed order: eleven
    // entries in all.
    Value official = Value::array({Value(web ? web->host() : std::string())});
    const Value others = configuredHostNames({"mallMainWebHost", "listHost", "searchHost", "secondSearchHost", "shortSearchHost",
                                              "globalSearchShortHost", "globalSearchHost", "mallListHost", "mallBrandHost",
                                              "loginHost"});
    for (const Value& host : *others.arrayPtr()) official.addObject(host);
    // Domain suffixes get a leading dot, e.g. a siteDomain of example.com becomes ".example.com";
    // the search list holds seven hosts and the global search list two.
    return Value::dictionary({
        {QDPrefsHelper::kDomainSuffixesMember,
         Value::array({Value("." + siteDomain), Value("." + Configuration::stringForKeyPath("shell.mallDomain"))})},
        {QDPrefsHelper::kOfficialVozLevelDomainsMember, official},
        {QDPrefsHelper::kSearchDomainsMember,
         configuredHostNames({"listHost", "searchHost", "secondSearchHost", "shortSearchHost", "globalSearchShortHost",
                              "globalSearchHost", "mallListHost"})},
        {QDPrefsHelper::kGlobalSearchDomainsMember, configuredHostNames({"globalSearchShortHost", "globalSearchHost"})},
        {QDPrefsHelper::kH5SubstituteURLsMember,
         Value::dictionary({{QDPrefsHelper::kDetailSubstituteMember, Value(defaultDetailH5SubstituteURL())},
                            {QDPrefsHelper::kCartSubstituteMember, Value(defaultCartH5SubstituteURL())}})},
    });
}

std::string QDAppConfiguration::defaultDetailH5SubstituteURL() {
    return Configuration::stringForKeyPath("shell.mobileItemBaseURL") + "/i%@.htm";
}

std::string QDAppConfiguration::defaultCartH5SubstituteURL() {
    return Configuration::stringForKeyPath("shell.mobileCartBaseURL") + "/my_bag.htm";
}

std::shared_ptr<QDAppConfigurationModel> QDAppConfiguration::appConfigurationModel() {
    // The model is made only once, so repeated syncs reuse it and add this delegate only once; the
    // address passes through SystemHelper::tmsURL first.
    if (!appConfigurationModel_) {
        appConfigurationModel_ = QDAppConfigurationModel::initWithAppConfigurationURL(
            SystemHelper::tmsURL(Configuration::stringForKeyPath("hosts.mainWebBaseURL") + kAppConfigurationPath));
        // shared_from_this requires this object to be owned by a shared_ptr by the time the model
        // is first made.
        appConfigurationModel_->addDelegate(std::static_pointer_cast<QDAppConfiguration>(shared_from_this()));
    }
    return appConfigurationModel_;
}

void QDAppConfiguration::modelDidFinishLoad(const std::shared_ptr<Model>&) {
    // The model finishes only after accepting a dictionary, so a rejected answer never reaches the
    // preferences.
    if (appConfigurationModel_) QDPrefsHelper::setAppConfigurations(appConfigurationModel_->appConfigurationData());
}
