#pragma once

#include <core/orders/MasterLookup.h>
#include <procura/SlipSearch.h>
#include <procura/OrderScreen.h>
#include <procura/SlipHeader.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;

namespace procura {

class LinesEntry;

// The widgets of the slip header, built by the order entry window and handed to its HeaderEntry.
struct HeaderWidgets {
    QLineEdit* txtDenNo = nullptr;
    QLineEdit* txtHatsuDay = nullptr;
    QLineEdit* txtNounyuDay = nullptr;
    QLineEdit* txtShiire = nullptr;
    QLineEdit* txtShop = nullptr;
    QLineEdit* txtTanCD = nullptr;
    QLineEdit* txtSDenNo = nullptr;
    QLabel* lblNounyuDay = nullptr;
    QLabel* lblShiireName = nullptr;
    QLabel* lblShopName = nullptr;
    QLabel* lblTanName = nullptr;
    QComboBox* cmbShiire = nullptr;
    QComboBox* cmbShop = nullptr;
    QComboBox* cmbTantou = nullptr;
    // The goods code line of the detail panel, shown on the compact screen only.
    QLabel* lblGcodeTitle = nullptr;
    QLabel* lblGcode = nullptr;
};

// The slip header of the order entry window: Enter in each header field (slip number, dates,
// supplier, shop, staff, supplier slip number) in the focus order of the mode, the master
// drop-downs, the two slip searches with the slip search window, and the header check when the
// focus enters the lines grid. The texts of the fields go into OrderScreen's SlipHeader as they
// change, with the records the lookups found; loading a slip, the new purchase number and the
// keys each field offers are OrderScreen's. Every message goes to a plain message box.
class HeaderEntry : public QObject {
    Q_OBJECT
public:
    HeaderEntry(OrderScreen& entry, const HeaderWidgets& widgets, LinesEntry& lines, QTableView* grid,
                QWidget& window);
    ~HeaderEntry() override;

    // After the start-up: the drop-down lists and the next slip number in the slip number field.
    void start();

    // Enter in a header field.
    void enter(QLineEdit* field);
    // After the reset of the slip: the header starts over in the current mode, and the slip
    // number field of order mode shows the next slip number.
    void slipReset();
    // F4 "F4 項目訂正" in order mode: back to the order date, the lines stay.
    void headerCorrection();
    // The header check of entering the grid, run again (the goods search does this after its
    // dialog). True when the header is complete.
    bool recheckGridEntry();

    // A field's text as the masked date fields show it, blanks as spaces: "    /  /  " when empty,
    // "2008/13/  " half typed; other fields as they are.
    static QString maskedText(const QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Master { Supplier, Shop, Staff };

    QList<QLineEdit*> fields() const;

    void sync();
    QWidget* widgetFor(HeaderField f) const;
    HeaderField fieldOf(const QLineEdit* field) const;
    void moveTo(HeaderField f);
    bool inGrid(const QWidget* w) const;
    void message(const QString& text);

    void focusChanged(QWidget* old, QWidget* now);
    void fieldEntered(QLineEdit* field);
    bool checkGridEntry();
    void enterGrid(bool startEditing);

    void slipNumberEnter();
    void loadSlip(const QString& number);
    void searchSlips(const QList<procura::SlipSearchRow>& rows, const QString& noneMessage);
    std::optional<QString> chooseSlip(const QList<procura::SlipSearchRow>& rows);
    void dateEnter(QLineEdit* field);
    void supplierEnter();
    void shopEnter();
    void staffEnter();
    void supplierSlipEnter();
    void staffAccepted();

    void openDropDown(Master m);
    void fillDropDown(Master m);
    void dropDownChosen(Master m, int index);
    void takeSupplier(const orders::SupplierRecord& r);
    void takeShop(const orders::ShopRecord& r);
    void takeStaff(const orders::StaffRecord& r);
    void showGoodsCodeLine(bool shown);

    OrderScreen& m_entry;
    core::StoreServices& m_ctx;
    SlipHeader& m_header;
    LinesEntry& m_lines;
    QWidget& m_window;
    orders::MasterLookup m_masters;
    bool m_checking = false;

    HeaderWidgets m_f;
    QTableView* grdMain = nullptr;
    // The entries behind each drop-down's items, by Master.
    std::array<QList<orders::MasterEntry>, 3> m_lists;
};

} // namespace procura
