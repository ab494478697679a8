// Puts a stand-in class under its name for the guard's lifetime, then what was there before
// (looked up before the stand-in is first made, since making a class registers it). For
// tests that need a stand-in under a name the program registers otherwise.
#pragma once

#include "Platform/Runtime/ClassRegistryTesting.h"
#include "Platform/Runtime/Runtime.h"

class StandInInstalled {
public:
    StandInInstalled(const char* name, ::Class (*make)()) : previous_(NSClassFromString(name)), standIn_(make()) {
        ClassRegistry::add(standIn_);
    }
    ~StandInInstalled() {
        if (previous_ && previous_ != standIn_) ClassRegistry::add(previous_);
        else ClassRegistryTesting::removeClassNamed(standIn_->name);
    }
    StandInInstalled(const StandInInstalled&) = delete;
    StandInInstalled& operator=(const StandInInstalled&) = delete;

private:
    ::Class previous_, standIn_;
};
