// Case and diacritic folding for text comparisons with [c] and [d]: the same
// folding runs in SQL (the function qd_fold(text, options)) and in memory.
#pragma once

#include <string>
#include <string_view>

struct sqlite3;

// Options are NSComparisonPredicateOptions. Invalid UTF-8 is read with
// replacement characters; the result is NFC-normalised UTF-8.
std::string foldText(std::string_view text, unsigned options);
// Registers qd_fold on a connection; false when SQLite refuses.
bool registerTextFolding(sqlite3* db);
