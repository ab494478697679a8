// The names of the notifications the kit's screens exchange through the default
// centre, on the main thread. Two names are irregular and must stay as they are:
// the card-only payment's password request ends with a blank, and the current
// card's name has a capital O.
#pragma once

// A funds box was ticked or cleared; object: the amount as "%.2f".
inline constexpr const char* kSPNotificationCountChange = "k_NotificationManagerCountChange";
// A card field took or gave up the keypad; object: the keypad height as "%d".
inline constexpr const char* kSPNotificationKeyBoardUp = "k_NotificationManagerKeyBoardUp";
inline constexpr const char* kSPNotificationKeyBoardDown = "k_NotificationManagerKeyBoardDown";
// A new card's number was confirmed; object: the card information.
inline constexpr const char* kSPNotificationAddCard = "k_NotificationManagerAddCard";
// The new-card form was cancelled or ended; object: the form, or nothing.
inline constexpr const char* kSPNotificationAddCardCancel = "k_NotificationManagerAddCardCancel";
// A card face came to the middle of the carousel; object: "YES" for a saved card, else "NO".
inline constexpr const char* kSPNotificationCurrentSelectCard = "k_NOtificationManagerCurrentSelectCard";
// The bank picker changed its size; no object.
inline constexpr const char* kSPNotificationBankListSizeChange = "banklistsizechange";
// A card-only payment needs the pay password; no object.
inline constexpr const char* kSPNotificationCardPayNeedPwd = "k_NotificationManagerCardPayNeedPwd ";
