// The base of the trace engine's own small classes (files and strings): every
// object gets a serial number from one process-wide counter and can name its
// class. The engine stands apart from the object runtime, so these classes are
// plain C++ objects, not NSObjects.
#pragma once

#include <cstdint>

class QDObject {
public:
    QDObject();
    virtual ~QDObject() = default;
    QDObject(const QDObject&) = delete;
    QDObject& operator=(const QDObject&) = delete;

    virtual const char* GetClassName() const { return "QDObject"; }
    // YES for this class's name or a base's.
    virtual bool IsKindOf(const char* className) const;

    uint64_t SerialNumber() const { return serial_; }

private:
    uint64_t serial_;
};
