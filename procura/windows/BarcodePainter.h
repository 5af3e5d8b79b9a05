#pragma once

#include <procura/ShelfLabel.h>

#include <QRectF>
#include <QString>

class QPainter;

namespace procura {

// Draws a barcode symbol with the bars of the barcode library's vector output, stretched into a
// rectangle (quiet zones included) without the human readable text, which the label prints itself.
// EAN-13 takes 12 digits and EAN-8 7 (the library adds the check digit), ITF an even number of
// digits and no check digit. False, with the library's reason in error, when the data cannot be
// encoded; nothing is drawn then.
bool paintBarcode(QPainter& painter, const QRectF& target, Symbology symbology, const QString& data,
                  QString* error = nullptr);

} // namespace procura
