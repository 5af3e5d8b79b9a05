/*
 * Answers the program's prompts with modal Qt dialogs. The message and question calls all pass
 * through ask(), which supplies title and parent, runs the box and restores the focus afterwards;
 * the print and file dialogs are built in their own methods. Each call blocks until its dialog
 * closes, and a cancelled dialog comes back as false or an empty name.
 */
#include "WidgetPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace plat {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// The active window is looked up at each call, so boxes can also open before a parent has been
// set.
QWidget* parentOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Gives the focus back to where it was once a box has closed.
class FocusReturn {
public:
    // Must be built before the box opens, while the focus is still on the user's control. That
    // control's own window is preferred to the given parent.
    explicit FocusReturn(QWidget* parent)
        : m_focus(QApplication::focusWidget()), m_window(m_focus ? m_focus->window() : parentOr(parent)) {}
    ~FocusReturn() {
        if (m_window) {
            m_window->activateWindow();
            if (m_focus && m_focus->isVisible())
                m_focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

private:
    // Guarded pointers: a control or window deleted while the box is open reads as null and is
    // skipped.
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
};

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preset) {
    // Declared before the box and so destroyed after it: the window is activated only once the box
    // is gone.
    const FocusReturn back(parent);
    QMessageBox box(icon, titleOr(title), text, buttons, parentOr(parent));
    box.setDefaultButton(preset);
    return QMessageBox::StandardButton(box.exec());
}

// The dialog's filter lines. File names ignore case on the store's PCs: every pattern is offered
// in both cases.
QStringList filterNames(const QList<Prompt::FileFilter>& filters) {
    QStringList names;
    for (const Prompt::FileFilter& f : filters) {
        QStringList patterns;
        for (const QString& p : f.patterns) {
            patterns << p;
            // A pattern already in lower case is listed once; "*.CSV" becomes "*.CSV *.csv".
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        names << QStringLiteral("%1 (%2)").arg(f.caption, patterns.join(u' '));
    }
    return names;
}

} // namespace

void WidgetPrompt::message(const QString& text, const QString& title) {
    ask(m_parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void WidgetPrompt::error(const QString& text, const QString& title) {
    ask(m_parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Yes is the default button, as on the store's PCs; Esc answers No.
bool WidgetPrompt::warningYesNo(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool WidgetPrompt::question(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

// Enter answers No here, so agreeing takes a deliberate choice.
bool WidgetPrompt::questionDefaultNo(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

bool WidgetPrompt::printDialog(QPrinter& printer, const QString& title) {
    QPrintDialog dialog(&printer, parentOr(m_parent));
    dialog.setWindowTitle(titleOr(title));
    return dialog.exec() == QDialog::Accepted;
}

void WidgetPrompt::printPreview(QPrinter& printer, const PaintPages& paint, const QString& title) {
    QPrintPreviewDialog dialog(&printer, parentOr(m_parent));
    dialog.setWindowTitle(titleOr(title));
    // The preview asks for the pages again whenever it has to redraw them, for instance after a
    // change of page layout, so paint may run several times and must draw the whole document each
    // time. Capturing by reference holds because exec() returns before paint goes out of scope.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { paint(p); });
    dialog.exec();
}

QString WidgetPrompt::openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                                   const QString& folder) {
    const QStringList names = filterNames(filters);
    // An index outside the list, such as -1, preselects no filter.
    QString selected = preset >= 0 && preset < names.size() ? names[preset] : QString();
    return QFileDialog::getOpenFileName(parentOr(m_parent), titleOr(title), folder,
                                        names.join(QStringLiteral(";;")), &selected);
}

QString WidgetPrompt::saveFileName(const QString& title, const QList<FileFilter>& filters,
                                   const QString& suggested) {
    QFileDialog dialog(parentOr(m_parent), titleOr(title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filterNames(filters));
    // A name typed without its ending gets the first pattern's ("*.csv" -> "list.csv").
    if (!filters.isEmpty() && !filters.first().patterns.isEmpty()) {
        const QString pattern = filters.first().patterns.first();
        // The ending is what follows the last dot: "*.csv" gives "csv". "*.*" gives "*", which is
        // no usable ending, so no suffix is set and the name stays as typed.
        const QString ending = pattern.section(u'.', -1);
        if (pattern.contains(u'.') && !ending.contains(u'*') && !ending.contains(u'?'))
            dialog.setDefaultSuffix(ending);
    }
    if (!suggested.isEmpty())
        dialog.selectFile(suggested);
    // An empty result means that the user cancelled, and callers must test for it before writing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

} // namespace plat
