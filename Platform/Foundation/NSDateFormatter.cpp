/*
 * Formats and parses through an ICU SimpleDateFormat that prepare() builds on first use and keeps
 * in impl_. Each setter drops impl_, so the next format or parse rebuilds it with the new pattern,
 * locale or zone. This is why the const methods change mutable members.
 */
#include "Platform/Foundation/NSDateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <cmath>

#include "Platform/Foundation/ICUText.h"

QD_REGISTER_CLASS(NSDateFormatter, b) {
    b.property("dateFormat", &NSDateFormatter::dateFormat, &NSDateFormatter::setDateFormat);
}

struct NSDateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;  // null when the pattern is unusable
};

NSDateFormatter::NSDateFormatter() = default;
NSDateFormatter::~NSDateFormatter() = default;

void NSDateFormatter::setDateFormat(std::string format) {
    format_ = std::move(format);
    impl_.reset();
}

std::shared_ptr<NSLocale> NSDateFormatter::locale() const { return locale_ ? locale_ : NSLocale::currentLocale(); }

void NSDateFormatter::setLocale(std::shared_ptr<NSLocale> locale) {
    locale_ = std::move(locale);
    impl_.reset();
}

std::shared_ptr<NSTimeZone> NSDateFormatter::timeZone() const { return timeZone_ ? timeZone_ : NSTimeZone::defaultTimeZone(); }

void NSDateFormatter::setTimeZone(std::shared_ptr<NSTimeZone> zone) {
    timeZone_ = std::move(zone);
    impl_.reset();
}

void NSDateFormatter::prepare() const {
    if (impl_) return;
    // impl_ is created even when no format can be built. An empty or failing pattern is then not
    // retried until a setter clears impl_. Meanwhile format stays null, and the callers return
    // empty results.
    impl_ = std::make_unique<Impl>();
    if (format_.empty()) return;
    // The locale and zone in force now stay with this formatter until it is changed.
    if (!locale_) locale_ = NSLocale::currentLocale();
    if (!timeZone_) timeZone_ = NSTimeZone::defaultTimeZone();
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(foundation_detail::toUnicode(format_),
                                                     icu::Locale(locale_->localeIdentifier().c_str()), status);
    if (U_FAILURE(status)) return;
    // The formatter adopts the ICU zone. Non-lenient parsing rejects values such as month 13
    // instead of rolling them over.
    f->adoptTimeZone(foundation_detail::makeICUTimeZone(*timeZone_).release());
    f->setLenient(false);
    impl_->format = std::move(f);
}

std::string NSDateFormatter::stringFromDate(Date date) const {
    prepare();
    if (!impl_->format || !std::isfinite(date.timeIntervalSince1970)) return {};
    icu::UnicodeString out;
    // ICU takes milliseconds since 1970.
    impl_->format->format(date.timeIntervalSince1970 * 1000.0, out);
    return foundation_detail::toUTF8(out);
}

std::optional<Date> NSDateFormatter::dateFromString(std::string_view text) const {
    prepare();
    if (!impl_->format || text.empty()) return std::nullopt;
    icu::UnicodeString u = foundation_detail::toUnicode(text);
    icu::ParsePosition position(0);
    UDate d = impl_->format->parse(u, position);
    // Success needs no error index and the whole text consumed. With 'yyyy-MM-dd', '2013-01-01x'
    // stops at index 10 of 11 and is refused.
    if (position.getErrorIndex() >= 0 || position.getIndex() != u.length()) return std::nullopt;
    return Date{d / 1000.0};
}

std::optional<std::string> NSDateFormatter::dateFormatFromTemplateOptionsLocale(const std::string& dateTemplate,
                                                                                unsigned /*options*/,
                                                                                const std::shared_ptr<NSLocale>& locale) {
    // Only ASCII letters make up the skeleton, so 'hh:mm a' becomes 'hhmma'. The generator chooses
    // the locale's order and separators.
    std::string skeleton;
    for (char c : dateTemplate)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) skeleton += c;
    if (skeleton.empty()) return std::nullopt;
    const std::string identifier = (locale ? locale : NSLocale::currentLocale())->localeIdentifier();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(identifier.c_str()), status));
    if (U_FAILURE(status) || !generator) return std::nullopt;
    // UDATPG_MATCH_HOUR_FIELD_LENGTH keeps the template's hour width, for example 'hh', rather
    // than the locale's preferred width.
    icu::UnicodeString pattern = generator->getBestPattern(foundation_detail::toUnicode(skeleton), UDATPG_MATCH_HOUR_FIELD_LENGTH, status);
    if (U_FAILURE(status) || pattern.isEmpty()) return std::nullopt;
    return foundation_detail::toUTF8(pattern);
}
