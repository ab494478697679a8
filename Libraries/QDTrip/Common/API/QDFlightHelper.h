// Passenger rules of the flight order form and the order list: the passenger type
// from the birthday, the passenger list text sent with an order, and the payment
// status text of an order. Class methods only.
//
// A passenger is a dictionary: "id" (stored passengers only), "name",
// "certificate_type", "certificate_id", "birthday" ("yyyy-MM-dd"), "type".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Runtime/Value.h"

class QDFlightHelper {
public:
    QDFlightHelper() = delete;

    enum PassengerType : int { kAdult = 0, kChild = 1, kInfant = 2 };

    // One text per passenger, joined by ",": each of "id", "name", "certificate_type",
    // "certificate_id", "birthday" the passenger has, followed by ";", then its "type".
    static std::string passengerStringFromArray(const Value& passengers);
    // "成人", "儿童", "婴儿"; "" for any other number.
    static std::string getPassengerInfoByType(int type);
    // By the age in seconds on the travel date: above 12 × 365 days an adult, above
    // 2 × 365 days a child, else an infant (leap days are not counted). A date that does
    // not parse gives an adult.
    static int getPassengerTypeWithBirthdayDepartDate(std::string_view birthday, std::string_view departDate);
    // The same with the passenger's "birthday".
    static int getPassengerTypeDepartDate(const Value& passenger, std::string_view departDate);
    // {"adult": n, "child": n, "baby": n}.
    static Value getPassengerTypeInfoDepartDate(const Value& passengers, std::string_view departDate);
    // The text of an order's payment status code ("" for codes without one).
    static std::string getPayStatus(int64_t status);
    // A certificate number (or type) as one traveller's, however it was typed
    // (`FoldedText::identifierText`: full-width characters as their ASCII ones, no blank, joiner
    // or other unseen character and no hyphen anywhere, letters in capitals).
    static std::string foldedCertificateText(std::string_view text);
    // The passenger's certificate, its type and number folded ("type/number"); "" without a number.
    // Two passengers of one key are one traveller.
    static std::string certificateKeyOf(const Value& passenger);
};
