// TfrmScanloadDbView, the dialog that shows the staged handheld lines (F8).
#pragma once

#include <platform/widgets/KeyDialog.h>

#include <core/Database.h>

class QTableWidget;

namespace scanload {

// The staging data view "取込用データ確認": the staged rows summed by supplier, goods, price and
// day, with the goods' names, read when the window is built. F1 (or its button) closes it.
class TfrmScanloadDbView : public plat::KeyDialog {
    Q_OBJECT
public:
    TfrmScanloadDbView(core::Database& db, QWidget* parent = nullptr);

    static QStringList headings();

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    QTableWidget* grdData = nullptr;
};

} // namespace scanload
