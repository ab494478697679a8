// Formats and reads dates with a pattern ("yyyy-MM-dd HH:mm:ss", "yyyyMMddHHmmss",
// "YYYY" is the week-based year), a locale and a time zone, on ICU's patterns as the
// system has them. Unless set, the locale is the current one and the time zone the
// default one at the time of the first use. A formatter belongs to one thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Runtime/NSObject.h"

class NSDateFormatter : public NSObject {
    QD_CLASS(NSDateFormatter, NSObject)
public:
    NSDateFormatter();
    ~NSDateFormatter() override;

    const std::string& dateFormat() const { return format_; }
    void setDateFormat(std::string format);
    std::shared_ptr<NSLocale> locale() const;
    void setLocale(std::shared_ptr<NSLocale> locale);
    std::shared_ptr<NSTimeZone> timeZone() const;
    void setTimeZone(std::shared_ptr<NSTimeZone> zone);

    // "" for an empty pattern.
    std::string stringFromDate(Date date) const;
    // The date the whole text gives under the pattern; nullopt when it does not match.
    std::optional<Date> dateFromString(std::string_view text) const;

    // The locale's own pattern for the fields a template names, the hour as long as
    // the template's ("hh:mm a" gives "ahh:mm" in zh_CN, "hh:mm a" in en_US): only the
    // template's letters count, its blanks and punctuation are ignored. Options are
    // not used (0). nullopt when the template names no usable field.
    static std::optional<std::string> dateFormatFromTemplateOptionsLocale(const std::string& dateTemplate,
                                                                          unsigned options,
                                                                          const std::shared_ptr<NSLocale>& locale);

private:
    struct Impl;
    void prepare() const;
    std::string format_;
    mutable std::shared_ptr<NSLocale> locale_;
    mutable std::shared_ptr<NSTimeZone> timeZone_;
    mutable std::unique_ptr<Impl> impl_;
};
