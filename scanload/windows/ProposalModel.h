#pragma once

#include <scanload/ProposalScreen.h>

#include <platform/widgets/CellDelegate.h>

#include <QAbstractTableModel>

#include <functional>

namespace scanload {

// The proposal list as a table over ProposalScreen: the quantity column is the one that edits; a
// quantity the screen refuses is not taken (the cell shows what it held) and refused() is told.
class ProposalModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ProposalModel(ProposalScreen& screen, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The screen read again: every row anew.
    void reset();

signals:
    void refused(const QString& message);

private:
    ProposalScreen& m_screen;
};

// The editor of a quantity cell: the shared cell editor with the screen's key filter. Enter is the
// window's (it confirms); a cell left any other way (Tab, an arrow, the mouse) is confirmed as
// Enter confirms it, through the model.
class ProposalDelegate : public plat::CellDelegate {
    Q_OBJECT
public:
    using EditorOpened = std::function<void(plat::CellEditor*)>;
    ProposalDelegate(EditorOpened opened, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    // Enter and Esc in the editor are the window's keys: they go on to its key preview.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorOpened m_opened;
};

} // namespace scanload
