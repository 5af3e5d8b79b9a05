#pragma once

#include <QString>

// Check digits of JAN (EAN-13 / EAN-8) codes and of the 14-digit case codes (ITF-14): the
// modulo-10 weights 3, 1, 3, ... counted from the digit next to the check digit.
namespace storedb::jan {

// The check digit for the digits without it ('0'..'9'); -1 when a character is not a digit.
int checkDigit(const QString& digits);
// The digits followed by their check digit.
QString withCheckDigit(const QString& digits);
// True for 8, 13 or 14 digits whose last digit is the check digit of the others.
bool isValid(const QString& code);

} // namespace storedb::jan
