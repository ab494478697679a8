/*
 * Folds text for comparisons with [c] and [d] and exposes the same folding to SQLite as qd_fold,
 * so the SQL filters and the in-memory checks agree. foldText converts UTF-8 to ICU UTF-16, strips
 * diacritics through decomposition, folds case, recomposes to NFC and converts back; sqlFold
 * unwraps SQLite arguments and calls foldText. registerTextFolding must run on each connection
 * before any statement uses qd_fold.
 */
#include "Platform/ObjectStore/Detail/TextFolding.h"

#include <sqlite3.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "Platform/ObjectStore/NSPredicate.h"

std::string foldText(std::string_view text, unsigned options) {
    // Without either option the text is copied unchanged and no normalisation runs.
    if (!(options & (NSCaseInsensitivePredicateOption | NSDiacriticInsensitivePredicateOption))) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    if (options & NSDiacriticInsensitivePredicateOption) {
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(s, status);
            if (U_SUCCESS(status)) {
                icu::UnicodeString stripped;
                // Decomposition splits a letter from its accent, e.g. "é" becomes "e" followed by
                // U+0301, and the non-spacing mark is dropped, leaving "e"; the index steps by
                // U16_LENGTH so surrogate pairs advance by two units.
                for (int32_t i = 0; i < decomposed.length();) {
                    UChar32 c = decomposed.char32At(i);
                    if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
                    i += U16_LENGTH(c);
                }
                s = stripped;
            }
        }
        // If decomposition failed, the text goes on unstripped; the reset keeps that error from
        // also skipping the NFC step below.
        status = U_ZERO_ERROR;
    }
    if (options & NSCaseInsensitivePredicateOption) s.foldCase();
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_SUCCESS(status)) {
        icu::UnicodeString composed = nfc->normalize(s, status);
        if (U_SUCCESS(status)) s = composed;
    }
    std::string out;
    s.toUTF8String(out);
    return out;
}

namespace {
void sqlFold(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // A wrong argument count or a NULL text yields SQL NULL.
    if (argc != 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    int n = sqlite3_value_bytes(argv[0]);
    std::string folded = foldText(std::string_view(p ? p : "", size_t(n)), unsigned(sqlite3_value_int(argv[1])));
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since folded is destroyed when the function
    // returns.
    sqlite3_result_text64(ctx, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}
}  // namespace

// SQLITE_DETERMINISTIC declares equal inputs give equal output, which SQLite requires for use in
// indexes and lets it reuse results.
bool registerTextFolding(sqlite3* db) {
    return sqlite3_create_function_v2(db, "qd_fold", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                      sqlFold, nullptr, nullptr, nullptr) == SQLITE_OK;
}
