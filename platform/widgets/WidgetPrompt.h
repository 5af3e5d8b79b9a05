#pragma once

#include "../Prompt.h"

class QWidget;

namespace plat {

// The prompt service on real message boxes (QMessageBox), owned by the given window. When a box
// closes, the window it stood over is activated again and the control that had the focus gets it
// back, also where no window manager does so, so the next key typed is not lost.
class WidgetPrompt : public Prompt {
public:
    explicit WidgetPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    bool warningYesNo(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {}) override;
    bool printDialog(QPrinter& printer, const QString& title = {}) override;
    void printPreview(QPrinter& printer, const PaintPages& paint, const QString& title = {}) override;
    bool questionDefaultNo(const QString& text, const QString& title = {}) override;
    QString openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                         const QString& folder = {}) override;
    QString saveFileName(const QString& title, const QList<FileFilter>& filters,
                         const QString& suggested = {}) override;

private:
    QWidget* m_parent;
};

} // namespace plat
