#pragma once

#include <core/StoreServices.h>
#include <core/orders/SlipSearch.h>
#include <procura/MasterLookup.h>
#include <procura/SlipHeader.h>

#include <QList>
#include <QObject>
#include <QPointer>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace procura {

class Tfrm_OrderInputMain;

// The slip header of the order entry window: Enter in each header field (slip number, dates,
// supplier, shop, staff, supplier slip number) in the focus order of the mode, the master
// drop-downs, loading an order slip by its number, the two slip searches with the slip search
// window, the new purchase number, the buttons set when the focus enters a field, header
// correction, and the header check when the focus enters the lines grid.
//
// The window owns one and calls enter() from headerFieldEnter(), slipReset() after its reset,
// headerCorrection() from F4 in order mode and recheckGridEntry() after the goods search. It keeps
// the SlipHeader (the records the lookups found, the loaded-slip state); header() returns it in
// step with the fields on the screen. Every message goes to a plain message box of the prompt.
class HeaderEntry : public QObject {
    Q_OBJECT
public:
    HeaderEntry(Tfrm_OrderInputMain& window, core::StoreServices& ctx);
    ~HeaderEntry() override;

    // After the start-up: the drop-down lists and the next slip number in the slip number field.
    void start();

    // Enter in a header field.
    void enter(QLineEdit* field);
    // After the window's reset of the slip: the header starts over in the current mode, and the
    // slip number field of order mode shows the next slip number.
    void slipReset();
    // F4 "F4 項目訂正" in order mode: back to the order date, the lines stay.
    void headerCorrection();
    // The header check of entering the grid, run again (the goods search does this after its
    // dialog). True when the header is complete.
    bool recheckGridEntry();

    // The header in step with the screen: the mode, the texts of the fields, and the supplier,
    // shop and staff records the lookups found.
    SlipHeader& header();

    // The serial of the next slip as the slip number field shows it; 0 when the start-up did not
    // settle a business day. Throws core::DbError.
    int nextSerial() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Master { Supplier, Shop, Staff };

    QList<QLineEdit*> fields() const;

    void sync();
    QPushButton* key(int n) const { return m_keys[size_t(n)]; }
    void setKey(int n, bool visible);
    void applyKeys(const std::array<KeyChange, 12>& keys);
    QWidget* widgetFor(HeaderField f) const;
    void moveTo(HeaderField f);
    bool inGrid(const QWidget* w) const;
    void message(const QString& text);
    template <class F> void guarded(F&& f);

    void focusChanged(QWidget* old, QWidget* now);
    void fieldEntered(QLineEdit* field);
    bool checkGridEntry();
    void enterGrid(bool startEditing);

    void slipNumberEnter();
    void loadSlip(const QString& number);
    void searchSlips(const QList<orders::SlipSearchRow>& rows, const QString& noneMessage);
    std::optional<QString> chooseSlip(const QList<orders::SlipSearchRow>& rows);
    void dateEnter(QLineEdit* field);
    void supplierEnter();
    void shopEnter();
    void staffEnter();
    void supplierSlipEnter();
    void staffAccepted();

    void openDropDown(Master m);
    void fillDropDown(Master m);
    void dropDownChosen(Master m, int index);
    void takeSupplier(const SupplierRecord& r);
    void takeShop(const ShopRecord& r);
    void takeStaff(const StaffRecord& r);
    void showTotals();
    void showGoodsCodeLine(bool shown);

    Tfrm_OrderInputMain& m_w;
    core::StoreServices& m_ctx;
    MasterLookup m_masters;
    SlipHeader m_header;
    bool m_checking = false;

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
    QTableView* grdMain = nullptr;
    QTableWidget* grdTotal = nullptr;
    std::array<QPushButton*, 12> m_keys{};
    // The entries behind each drop-down's items, by Master.
    std::array<QList<MasterEntry>, 3> m_lists;
};

} // namespace procura
