// TfrmLabelPrint, the shelf label report form: one label per page, with barcodes.
#pragma once

#include <procura/ShelfLabel.h>
#include <procura/SlipLabels.h>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QPainter;
class QPrinter;

namespace procura {

// The label report form: one label band per page on the label stock (LabelWidth × LabelHeight mm,
// 40 × 30 by default), painted with QPainter. Each line of a slip goes out as one print job that
// holds its labels as pages. The printer is the KaiPrnIndex-th of the system's printers, or the
// default printer when there is no such one; a PDF folder set for the run takes every job instead
// (one file per line).
class TfrmLabelPrint {
public:
    explicit TfrmLabelPrint(const LabelOptions& options);

    // The printer name for the index among the available printers: that printer, else the default
    // one, else empty (no printer at all).
    static QString choosePrinter(const QStringList& available, const QString& defaultName, int index);

    // The system's printers and its default one as this form sees them, instead of asking the
    // print system (a station set up without a print system, a test).
    void setPrinters(const QStringList& available, const QString& defaultName) {
        m_printers = {available, defaultName};
    }

    // Writes every job to <folder>/labels-<row>.pdf instead of a printer.
    void setPdfFolder(const QString& folder) { m_pdfFolder = folder; }
    QString pdfFolder() const { return m_pdfFolder; }

    // The page of the label stock, no margins.
    void setUpPrinter(QPrinter& printer) const;
    // Paints one label on the page the painter is on, from its top left corner.
    void paintLabel(QPainter& painter, const ShelfLabel& label) const;
    // One job of count pages of the label. False when the printer cannot be opened.
    bool printLine(QPrinter& printer, const ShelfLabel& label, qint64 count) const;

    struct Outcome {
        int jobs = 0;      // lines printed
        qint64 labels = 0; // pages printed
        QString error;     // why printing stopped; empty when every line was printed
    };
    // Prints every line on the label printer (or into the PDF folder).
    Outcome print(const QList<LabelLine>& lines) const;

    static QString noPrinterText();

private:
    LabelOptions m_options;
    QString m_pdfFolder;
    std::optional<std::pair<QStringList, QString>> m_printers;
};

} // namespace procura
