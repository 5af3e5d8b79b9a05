#pragma once

// The text of a PDF as poppler's pdftotext reads it back: the layout text of each page, and the
// words with their boxes in millimetres from the paper's top left corner.
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace formprinttest {

struct PdfWord {
    int page = 0; // from 1
    QString text;
    QRectF mm; // left, top, width, height in millimetres
};

class PdfText {
public:
    explicit PdfText(const QString& pdf) : m_pdf(pdf) {
        m_pages = readLayout();
        m_words = readWords();
    }

    int pageCount() const { return int(m_pages.size()); }
    // The layout text of page n (from 1); empty when there is no such page.
    QString page(int n) const { return m_pages.value(n - 1); }
    const QList<PdfWord>& words() const { return m_words; }
    // The words of page n that are exactly this text.
    QList<PdfWord> find(int n, const QString& text) const {
        QList<PdfWord> out;
        for (const PdfWord& w : m_words)
            if (w.page == n && w.text == text)
                out << w;
        return out;
    }

private:
    static QString run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QList<QString> readLayout() const {
        // Pages are separated by form feeds.
        QStringList pages = run({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                 m_pdf, QStringLiteral("-")})
                                .split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    QList<PdfWord> readWords() const {
        const QString html = run({QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                  m_pdf, QStringLiteral("-")});
        QList<PdfWord> out;
        int page = 0;
        static const QRegularExpression tag(
            QStringLiteral("<page [^>]*>|<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                           "yMax=\"([0-9.]+)\">([^<]*)</word>"));
        const double mm = 25.4 / 72.0;
        for (auto it = tag.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (m.captured(0).startsWith(QStringLiteral("<page"))) {
                ++page;
                continue;
            }
            const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
            const double x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
            QString text = m.captured(5);
            text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
            out.append({page, text, QRectF(x0 * mm, y0 * mm, (x1 - x0) * mm, (y1 - y0) * mm)});
        }
        return out;
    }

    QString m_pdf;
    QList<QString> m_pages;
    QList<PdfWord> m_words;
};

} // namespace formprinttest
