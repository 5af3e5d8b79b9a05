// TfrmHattyusyo, the A4 page layout of the order form and the return slip (no widgets).
#pragma once

#include "FormprintSettings.h"
#include "SlipPages.h"

#include <QImage>

class QPainter;
class QPrinter;

namespace formprint {

// The report form of the order form and the return slip: a fixed A4 portrait page layout in
// millimetres (margins 10 mm), painted with QPainter on a printer, a PDF file or a preview. The
// page has a heading band 10.8 mm high with the title, a title band 74.6 mm high below it with the
// supplier and shop blocks, and the table band of 12 lines, 191.0 mm high, at the bottom of the
// printable area. It is built once with the settings and used for every print.
class TfrmHattyusyo {
public:
    explicit TfrmHattyusyo(const FormprintSettings& settings);

    // A4 portrait; the layout places everything from the paper's corner itself.
    static void setUpPrinter(QPrinter& printer);

    // Paints every page of the slip on the printer, one sheet per page. False when the printer
    // could not be opened (a PDF file that cannot be written, a printer that refuses the job).
    bool print(QPrinter& printer, const PrintedSlip& slip, const QImage& logo = {}) const;
    // Paints one page on an open painter (the next page begins where the caller says).
    void paintPage(QPainter& p, const SlipHeading& heading, const SlipPage& page, const QImage& logo) const;

    // The own shop block and the logo move up by this much (and the logo box grows by it) when
    // the stamp boxes are not printed and BIGLOGOPRINT is on.
    double shopBlockShift() const { return m_shopShift; }

private:
    FormprintSettings m_settings;
    double m_shopShift = 0;
};

} // namespace formprint
