#pragma once

#include <QByteArray>
#include <QString>

// The escape sequences of the POS printer text ("\033|N" normal, "\033|2C" double width, "\033|cA"
// centred, "\033|fP" feed and cut) and what they become: ESC/POS commands for a printer, nothing for
// a plain text file. Text goes out as CP932.
namespace plat::escpos {

// Sent when the device is enabled: initialise the printer, Kanji mode on, Shift_JIS code system
// (so CP932 double-byte characters print as Kanji).
QByteArray initialize();

// The bytes of text for the printer: each known escape sequence becomes its ESC/POS command, the
// rest is CP932. False in *ok for an escape sequence this layer does not know (the bytes then stop
// before it).
QByteArray translate(const QString& text, bool* ok);

// The text without its escape sequences, as CP932: what a file printer writes. A cut writes nothing.
QByteArray plainText(const QString& text, bool* ok);

} // namespace plat::escpos
