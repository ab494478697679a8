/*
 * Serials come from one atomic counter, so the first object gets 1.
 */
#include "QDObject.h"

#include <atomic>
#include <cstring>

namespace {
std::atomic<uint64_t> gSerial{0};
}

QDObject::QDObject() : serial_(++gSerial) {}

bool QDObject::IsKindOf(const char* className) const { return className && std::strcmp(className, "QDObject") == 0; }
