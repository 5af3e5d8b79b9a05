/*
 * Encodes the data with the zint library and paints the resulting vector rectangles, scaled
 * separately across and down so that the symbol fills the target. The checks that can fail all
 * come before the first painter call, so a false return leaves the painter as it was.
 */
#include "BarcodePainter.h"

#include <QPainter>

#include <zint.h>

#include <memory>

namespace procura {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(Symbology s) {
    switch (s) {
    case Symbology::Ean13:
    case Symbology::Ean8:
        // The library tells EAN-13 and EAN-8 apart by the number of digits.
        return BARCODE_EANX;
    case Symbology::Itf:
        return BARCODE_C25INTER;
    case Symbology::None:
        break;
    }
    // Zero stands for "no symbol"; paintBarcode tests for it before it creates anything.
    return 0;
}

} // namespace

bool paintBarcode(QPainter& painter, const QRectF& target, Symbology symbology, const QString& data,
                  QString* error) {
    const int type = zintSymbology(symbology);
    if (type == 0 || data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no symbol");
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        if (error)
            *error = QStringLiteral("out of memory");
        return false;
    }
    symbol->symbology = type;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->option_2 = 0; // ITF without a check digit
    const QByteArray bytes = data.toLatin1();
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   int(bytes.size()));
    // Codes below ZINT_ERROR are warnings that still leave a usable symbol. The order of the tests
    // matters: the vector is built only from a symbol that was encoded.
    if (rc >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromLatin1(symbol->errtxt);
        return false;
    }
    const zint_vector& v = *symbol->vector;
    if (v.width <= 0 || v.height <= 0)
        return false;
    // With a symbol 100 units wide and a target 200 wide, sx is 2: a bar at x 10 with width 3
    // covers 20 to 26.
    const double sx = target.width() / v.width;
    const double sy = target.height() / v.height;
    painter.save();
    // An outline would widen the bars and narrow the spaces, whose proportions carry the data.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        // -1 is the foreground; 8 is white (the spaces).
        if (r->colour != -1 && r->colour != 7)
            continue;
        painter.drawRect(
            QRectF(target.left() + r->x * sx, target.top() + r->y * sy, r->width * sx, r->height * sy));
    }
    painter.restore();
    return true;
}

} // namespace procura
