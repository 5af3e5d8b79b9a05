#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

namespace plat {

// Every message box and question goes through a prompt service handed to whoever needs it.
// Programs install the widget one (WidgetPrompt); tests install RecordingPrompt.
class Prompt {
public:
    virtual ~Prompt() = default;
    // Plain message box with OK (entry errors and refusals).
    virtual void message(const QString& text, const QString& title = {}) = 0;
    // Error box (error icon, OK): file and set-up errors.
    virtual void error(const QString& text, const QString& title = {}) = 0;
    // Warning box with Yes and No; true for Yes.
    virtual bool warningYesNo(const QString& text, const QString& title = {}) = 0;
    // Question with Yes and No; true for Yes.
    virtual bool question(const QString& text, const QString& title = {}) = 0;
    // Print dialog: the user chooses the printer (a CUPS printer or a PDF file) and its options
    // for printer; false when cancelled.
    virtual bool printDialog(QPrinter& printer, const QString& title = {}) = 0;
    // Print preview of the pages paint draws on a printer, modal; the user may print from it.
    using PaintPages = std::function<void(QPrinter*)>;
    virtual void printPreview(QPrinter& printer, const PaintPages& paint, const QString& title = {}) = 0;
    // The same question with No as the default button, where a stray Enter must keep what is at
    // stake (typed lines of a slip); true for Yes.
    virtual bool questionDefaultNo(const QString& text, const QString& title = {}) {
        return question(text, title);
    }

    // One filter of the file dialog: its caption and its patterns ("*.DAT").
    struct FileFilter {
        QString caption;
        QStringList patterns;
    };
    // The file dialog for a file to open, with its filters and the one preset; the path chosen, or
    // empty when the user cancelled. A prompt without a file dialog answers empty.
    virtual QString openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                                 const QString& folder = {});
    // The file dialog for a file to write, with its filters and the suggested path; the dialog asks
    // before an existing file is replaced. The path chosen, or empty when the user cancelled. A
    // prompt without a file dialog answers empty.
    virtual QString saveFileName(const QString& title, const QList<FileFilter>& filters,
                                 const QString& suggested = {});
};

// Records every text and answers questions from a script (default answer when it runs out).
class RecordingPrompt : public Prompt {
public:
    struct Entry {
        QString kind; // "message", "error", "warning", "question", "print", "preview", "file", "save"
        QString text;
        QString title;
        bool defaultNo = false; // a question whose default button is No
    };
    void message(const QString& text, const QString& title = {}) override;
    // Called with each message as it is shown, so a test sees what is there at that moment.
    std::function<void(const QString&)> onMessage;
    void error(const QString& text, const QString& title = {}) override;
    bool warningYesNo(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {}) override;
    // Recorded as "print" (answered from the script) and "preview"; onPrinter, when set, is called
    // with the printer first, so a test can point it at a PDF file. The preview paints its pages.
    bool printDialog(QPrinter& printer, const QString& title = {}) override;
    void printPreview(QPrinter& printer, const PaintPages& paint, const QString& title = {}) override;
    std::function<void(QPrinter&)> onPrinter;
    bool questionDefaultNo(const QString& text, const QString& title = {}) override;
    // Recorded as kind "file" with the filter captions joined by "|" as its text; answered from
    // queueFiles() (empty, as a cancel, when it runs out). The last filters and preset are kept.
    QString openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                         const QString& folder = {}) override;
    // Recorded as kind "save" with the filter captions as its text and the suggested path kept;
    // answered from the same queue as openFileName.
    QString saveFileName(const QString& title, const QList<FileFilter>& filters,
                         const QString& suggested = {}) override;
    QString lastSuggested;

    void queueAnswers(std::initializer_list<bool> answers);
    void queueFiles(std::initializer_list<QString> paths);
    QList<FileFilter> lastFilters;
    int lastPreset = -1;
    bool defaultAnswer = false;

    QList<Entry> entries;
    QStringList texts() const;
    void clear() { entries.clear(); }

private:
    bool answer();
    QList<bool> m_answers;
    QStringList m_files;
};

} // namespace plat
