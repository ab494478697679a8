// One change of screen that starts from a URL: the URL, the name of the container that
// receives the new screen ("_parent", "_voz", ...; see QDXNavigator), the transition style,
// the view it came from, and extra objects for the opened controller. The navigator
// (QDUINavigator::navigator()->openURLAction(action)) carries it out.
//
// Two kinds of URL name no screen and are read here:
// - script actions ("script://any?_selector=...&_arguments=<JSON array>", or "script:" and a
//   JSON object {"selector": ..., "arguments": [...]}) name a method of a container; only the
//   script selectors the navigator allows run (QDXNavigator);
// - the app's own schemes "quenda" and "zozivazo" with the host "go" stand for another action
//   (launchingNavigationURLAction): a module switch of the main screen, an item, a shop, a
//   search or the page in "_nav_url".
//
// The item, shop and search pages of the app's schemes are built on the configured hosts:
// serviceClient.itemSiteHost, hosts.siteDomain and shell.searchHost, over https.
//
// Query parameters are decoded as UTF-8 (QDGlobal's encoding); a repeated name counts with
// its first value. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Libraries/QDUI/Controllers/QDTransitionAnimations.h"
#include "Platform/Runtime/NSObject.h"

class NSURL;
class UIView;

class QDURLAction : public NSObject {
    QD_CLASS(QDURLAction, NSObject)
public:
    // The script URL of a module switch: the selector and the arguments escaped, on "_main".
    static constexpr const char* kModuleSwitchURLFormat =
        "script://switch_function?_selector=%@&_arguments=%@&_target=_main";
    static constexpr const char* kModuleSwitchSelector = "gotoModulePageWithType:animated:";

    QDURLAction() = default;
    // A nil or empty target becomes the URL's "_target"; a style of -1 the URL's
    // "_transition_style" (0 without one).
    QDURLAction(std::optional<std::string> urlPath, std::optional<std::string> target, QDTransitionStyle transitionStyle,
                std::shared_ptr<UIView> sourceView);
    static std::shared_ptr<QDURLAction> actionWithURLPathTargetTransitionStyleSourceView(
        std::optional<std::string> urlPath, std::optional<std::string> target, QDTransitionStyle transitionStyle,
        std::shared_ptr<UIView> sourceView);

    const std::optional<std::string>& urlPath() const { return urlPath_; }
    // A new text drops the URL made of the old one.
    void setUrlPath(std::optional<std::string> urlPath);
    const std::optional<std::string>& target() const { return target_; }
    void setTarget(std::optional<std::string> target) { target_ = std::move(target); }
    QDTransitionStyle transitionStyle() const { return transitionStyle_; }
    void setTransitionStyle(QDTransitionStyle style) { transitionStyle_ = style; }
    const std::shared_ptr<UIView>& sourceView() const { return sourceView_; }
    void setSourceView(std::shared_ptr<UIView> view) { sourceView_ = std::move(view); }
    // YES: the action opens nothing when the URL would only open the in-app browser.
    bool skipWeb() const { return skipWeb_; }
    void setSkipWeb(bool skip) { skipWeb_ = skip; }
    // Objects for the opened controller's "initialWithExtraInfo:" (a dictionary, or nil).
    const Value& extraInfo() const { return extraInfo_; }
    void setExtraInfo(Value info) { extraInfo_ = std::move(info); }

    // urlPath made into a URL on first use (nullptr when it is none).
    std::shared_ptr<NSURL> URL() const;

    // Script actions: the "script" scheme, a text beginning with "script:", or no urlPath.
    bool isScriptAction() const;
    // {"selector": text, "arguments": array}, each only when present and of that type.
    const Dictionary& scriptData() const;
    std::optional<std::string> scriptActionSelector() const;
    // The argument array, or nil.
    Value scriptActionArguments() const;

    // The schemes "quenda" and "zozivazo", exactly.
    bool isLaunchingNavigationAction() const;
    // The action a launching URL with the host "go" stands for; nullptr for any other host,
    // an unknown path or a text that is no URL.
    std::shared_ptr<QDURLAction> launchingNavigationURLAction() const;

    // The URL's "_target" (nil without one), and the integer value of its
    // "_transition_style" (0 without one).
    static std::optional<std::string> getTargetFromURL(const std::shared_ptr<NSURL>& url);
    static QDTransitionStyle getTransitionStyleFromURL(const std::shared_ptr<NSURL>& url);
    // The value of a name in a parsed query: the first element of an array (nil for an
    // empty one), any other value as it is.
    static Value getParameterValueWithNameParameters(std::string_view name, const Dictionary& parameters);
    // The URL's query parsed with QDGlobal's encoding (name -> array of values); empty without one.
    static Dictionary queryParametersOfURL(const NSURL& url);

private:
    std::shared_ptr<QDURLAction> makeLaunchingNavigationURLAction() const;

    std::optional<std::string> urlPath_;
    std::optional<std::string> target_;
    QDTransitionStyle transitionStyle_ = 0;
    std::shared_ptr<UIView> sourceView_;
    bool skipWeb_ = false;
    Value extraInfo_;

    mutable std::shared_ptr<NSURL> URL_;
    mutable bool URLMade_ = false;
    mutable std::optional<Dictionary> scriptData_;
    mutable std::shared_ptr<QDURLAction> launchingAction_;
    mutable bool launchingActionMade_ = false;
};
