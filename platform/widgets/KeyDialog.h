#pragma once

#include <QDialog>
#include <QList>

#include <functional>

class QFont;
class QPushButton;
class QRect;
class QTableView;

namespace plat {

// The frame of the small dialogs of the programs' windows: fixed size, a title bar with a close
// box, and keys first. Every key press goes to handleKey() before the control that has it sees
// it, whether it comes to the dialog itself or to a control given to previewKeys(); a key that
// handleKey() does not take goes on as usual. Each dialog is built each time it is needed.
class KeyDialog : public QDialog {
    Q_OBJECT
protected:
    KeyDialog(const QString& objectName, const QString& title, QSize size, QWidget* parent);

    // True when the key was one of the dialog's keys. watched is the control the key came to, the
    // dialog itself, or nullptr when a function key button stands for the key.
    virtual bool handleKey(QObject* watched, int key) = 0;

    // The control's key presses go to handleKey() first.
    void previewKeys(QWidget* control);
    // The button btnF<n> with its caption at where, running clicked when it is clicked. It never
    // takes the focus and Enter never presses it, so the keys stay with the dialog's controls.
    QPushButton* addKeyButton(int n, const QString& caption, const QRect& where,
                              const std::function<void()>& clicked);
    // A list to pick one row from: read only, whole rows, one at a time, Tab leaves the grid, rows
    // rowHeight pixels high, the last column taking the rest of the width.
    static void setUpPickList(QTableView* grid, int rowHeight);
    // The pick list takes the focus on its first row, when it has one; its keys go to handleKey().
    void openOnFirstRow(QTableView* grid);
    // The pick list's current row when it is one of the first `rows` rows; -1 otherwise.
    static int pickedRow(const QTableView* grid, qsizetype rows);
    // The proportional Gothic face at a pixel size.
    static QFont pGothic(int pixelSize);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QObject*> m_previewed;
};

} // namespace plat
