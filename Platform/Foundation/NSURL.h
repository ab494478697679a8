// A URL: read with the strictness of the system's URL class (a text with a blank or
// another character not allowed in a URL is no URL), optionally relative to a base.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/FoundationTypes.h"
#include "Platform/Foundation/NSURLComponents.h"
#include "Platform/Runtime/NSObject.h"

class NSURL : public NSObject {
    QD_CLASS(NSURL, NSObject)
public:
    NSURL() = default;
    // nullptr when the text is not a valid URL.
    static std::shared_ptr<NSURL> URLWithString(std::string_view text);
    // The text read relative to base (resolved as browsers do: "../a", "?q", "//host/p").
    static std::shared_ptr<NSURL> URLWithStringRelativeToURL(std::string_view text, const std::shared_ptr<NSURL>& base);

    // The text as given.
    const std::string& relativeString() const { return relative_; }
    // The resolved text; the text as given when there is no base.
    const std::string& absoluteString() const { return absolute_; }
    const std::shared_ptr<NSURL>& baseURL() const { return base_; }
    std::shared_ptr<NSURL> absoluteURL() const;

    // Parts of the resolved URL, as written (escapes kept) unless said otherwise.
    const NSURLComponents& components() const { return parts_; }
    const std::string& scheme() const { return parts_.scheme; }
    const std::string& host() const { return parts_.host; }
    std::optional<int> port() const { return parts_.port; }
    const std::optional<std::string>& user() const { return parts_.user; }
    const std::optional<std::string>& password() const { return parts_.password; }
    // The path with its escapes decoded as UTF-8 and a trailing "/" removed ("/" stays).
    std::string path() const;
    const std::string& percentEncodedPath() const { return parts_.path; }
    const std::optional<std::string>& query() const { return parts_.query; }
    const std::optional<std::string>& fragment() const { return parts_.fragment; }

    std::string description() const override { return absolute_; }
    bool isEqual(const std::shared_ptr<NSObject>& other) const override;

    // Reads a query ("a=1&b=%E4%B8%AD&a=2") into key -> array of the values that decode
    // under the encoding, in the query's order. A piece without "=" gives its key with
    // no value; a piece whose key does not decode is skipped.
    static Dictionary parseQuery(std::string_view query, NSStringEncoding encoding);

private:
    std::string relative_;
    std::string absolute_;
    std::shared_ptr<NSURL> base_;
    NSURLComponents parts_;
};
