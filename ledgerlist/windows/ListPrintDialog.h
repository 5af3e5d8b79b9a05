#pragma once

#include <core/StoreServices.h>
#include <ledgerlist/ListConditions.h>
#include <ledgerlist/ListPrint.h>

#include <vector>

class QPrinter;

namespace ledgerlist {

class ListView;

// The cell geometry of a printer page, in its device pixels.
struct PrintGeometry {
    int width = 0, height = 0; // the page's printable area
    double lineHeight = 0;     // the page height over 45 less 8 dots at 600 dpi, scaled to the device
    double charWidth = 0;      // "W" in the body font
    double bodyEm = 0;         // the body font's em square: the height a line of it needs
};
PrintGeometry printGeometry(QPrinter& printer);

// Paints list pages on a printer at its own resolution: the line height is the page height over
// 45 less 8 dots at 600 dpi (scaled to the device), the column width that of "W" in the body font.
void paintListPages(QPrinter& printer, const std::vector<PrintPage>& pages);

// F9 of a list view: the choice of printer, preview or CSV file, then that output through the
// prompt service's print dialog, preview or file dialog.
void printList(ListView& view, ListKind kind, const ConditionTexts& conditions, core::StoreServices& ctx);

} // namespace ledgerlist
