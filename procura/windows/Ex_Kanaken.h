// TfrmEx_Kanaken, the goods search dialog (F6 of the order entry window).
#pragma once

#include <platform/widgets/KeyDialog.h>

#include <procura/GoodsSearch.h>

#include <core/Database.h>
#include <platform/Prompt.h>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace procura {

class GoodsSearchModel;

// The goods search (F6 of the order entry window): goods whose 商品名, 商品名カナ or 型番１ begins
// with the typed text, or the goods of one 仕入先コード. F3-F6 (or their buttons, or the radio
// group) choose the field, Enter in the search box searches and moves to the grid, Enter or a
// double click on the grid answers OK with that goods' 商品コード; F1 or "F1中止" Cancel; F2 goes
// back to the search box. Built each time it is needed; the caller reads chosenCode() after OK.
class TfrmEx_Kanaken : public plat::KeyDialog {
    Q_OBJECT
public:
    TfrmEx_Kanaken(const core::Database& db, plat::Prompt& prompt, QWidget* parent = nullptr);
    ~TfrmEx_Kanaken() override;

    using Field = GoodsSearch::Field;

    // Chooses the search field: the radio group, the box's input method and its length.
    void selectField(Field field);
    Field field() const { return m_field; }
    // Runs the search of the chosen field on the box's text; the grid then has the focus.
    void search();

    // 商品コード of the grid's current row; empty when there is none.
    QString chosenCode() const;

    QLineEdit* searchBox() const { return m_box; }
    QTableView* grid() const { return m_grid; }

protected:
    bool handleKey(QObject* watched, int key) override;
    void showEvent(QShowEvent* event) override;

private:
    void chooseRow();

    plat::Prompt& m_prompt;
    GoodsSearchModel* m_model = nullptr;
    Field m_field = Field::Kana;
    bool m_opened = false;

    std::array<QRadioButton*, 4> m_fields{}; // by Field
    QLabel* m_label = nullptr;
    QLineEdit* m_box = nullptr;
    QTableView* m_grid = nullptr;
    std::array<QPushButton*, 7> m_keys{}; // btnF1..btnF6 at 1..6
};

} // namespace procura
