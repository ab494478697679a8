// Layout constants of the flight screens.
#pragma once

class QDFlightLayoutUtility {
public:
    QDFlightLayoutUtility() = delete;

    // The row animation for reloading a table section: 100 (automatic) from system
    // version 5.0 on, else 0 (fade).
    static int reloadSectionAnimationType();
};
