#include "WidgetPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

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

bool WidgetPrompt::printDialog(QPrinter& printer, const QString& title) {
    QPrintDialog dialog(&printer, parentOr(m_parent));
    dialog.setWindowTitle(titleOr(title));
    return dialog.exec() == QDialog::Accepted;
}

void WidgetPrompt::printPreview(QPrinter& printer, const PaintPages& paint, const QString& title) {
    QPrintPreviewDialog dialog(&printer, parentOr(m_parent));
    dialog.setWindowTitle(titleOr(title));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) { paint(p); });
    dialog.exec();
}

} // namespace plat
