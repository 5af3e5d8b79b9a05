#pragma once

#include "../Prompt.h"

class QWidget;

namespace plat {

// The prompt service on real message boxes (QMessageBox), owned by the given window.
class WidgetPrompt : public Prompt {
public:
    explicit WidgetPrompt(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void message(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    bool warningYesNo(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {}) override;
    QString openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                         const QString& folder = {}) override;

private:
    QWidget* m_parent;
};

} // namespace plat
