#include "WidgetPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace plat {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QWidget* parentOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

void WidgetPrompt::message(const QString& text, const QString& title) {
    QMessageBox::information(parentOr(m_parent), titleOr(title), text, QMessageBox::Ok);
}

void WidgetPrompt::error(const QString& text, const QString& title) {
    QMessageBox::critical(parentOr(m_parent), titleOr(title), text, QMessageBox::Ok);
}

// Yes is the default button, as on the store's PCs; Esc answers No.
bool WidgetPrompt::warningYesNo(const QString& text, const QString& title) {
    return QMessageBox::warning(parentOr(m_parent), titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes) == QMessageBox::Yes;
}

bool WidgetPrompt::question(const QString& text, const QString& title) {
    return QMessageBox::question(parentOr(m_parent), titleOr(title), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes) == QMessageBox::Yes;
}

// File names ignore case on the store's PCs: every pattern is offered in both cases.
QString WidgetPrompt::openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                                   const QString& folder) {
    QStringList names;
    for (const FileFilter& f : filters) {
        QStringList patterns;
        for (const QString& p : f.patterns) {
            patterns << p;
            if (p.toLower() != p)
                patterns << p.toLower();
        }
        names << QStringLiteral("%1 (%2)").arg(f.caption, patterns.join(u' '));
    }
    QString selected = preset >= 0 && preset < names.size() ? names[preset] : QString();
    return QFileDialog::getOpenFileName(parentOr(m_parent), titleOr(title), folder,
                                        names.join(QStringLiteral(";;")), &selected);
}

} // namespace plat
