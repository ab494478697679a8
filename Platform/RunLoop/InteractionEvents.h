// The application-wide "ignore interaction events" counter: while it is above
// zero, touches are dropped. Begin and end calls pair up, so touches come back
// only when every begin has been ended. An end without a begin is ignored.
#pragma once

class InteractionEvents {
public:
    static void beginIgnoring();
    static void endIgnoring();
    static bool isIgnoring();
    static int ignoringCount();
};
