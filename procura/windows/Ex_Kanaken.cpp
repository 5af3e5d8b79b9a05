/*
 * Builds the goods search dialog and steers it by keys. handleKey takes the keys of the search box
 * and the grid as well as the clicks on the key buttons, and passes them on to selectField, search
 * and chooseRow. The chosen field sets the length limit and input method of the box, search hands
 * the text to the model, and the current grid row supplies the code that the caller reads after
 * OK.
 */
#include "Ex_Kanaken.h"

#include "GoodsSearchModel.h"

#include <core/DbError.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/RadioGroup.h>
#include <platform/widgets/ShowingErrors.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// The numeric value of the field is the index into m_fields, so the four values must stay within 0
// to 3.
int indexOf(GoodsSearch::Field f) {
    return int(f);
}

} // namespace

TfrmEx_Kanaken::TfrmEx_Kanaken(const core::Database& db, plat::Prompt& prompt, QWidget* parent)
    : KeyDialog(u"frmEx_Kanaken"_s, u"商品検索"_s, QSize(785, 446), parent), m_prompt(prompt) {
    setFont(pGothic(15));

    auto* group = new plat::RadioGroup(u"rgpSearch"_s, {}, this);
    group->setGeometry(8, 4, 440, 44);
    const struct {
        Field field;
        const char16_t* name;
        const char16_t* text;
    } items[] = {
        {Field::Name, u"rbName", u"商品名"},
        {Field::Kana, u"rbKana", u"カナ"},
        {Field::Model, u"rbModel", u"型番１"},
        {Field::Supplier, u"rbSupplier", u"仕入先コード"},
    };
    QStringList texts;
    for (const auto& it : items)
        texts << QString::fromUtf16(it.text);
    group->setItems(texts, int(texts.size()));
    for (int i = 0; i < group->count(); ++i) {
        // The field is chosen by F3 to F6 or the mouse; the keys stay in the search box.
        QRadioButton* b = group->button(i);
        b->setObjectName(QString::fromUtf16(items[i].name));
        b->setFocusPolicy(Qt::NoFocus);
        m_fields[size_t(indexOf(items[i].field))] = b;
    }
    // The lambda keeps its own copy of items, because the local array is gone by the time a click
    // arrives. The group reports a position, which the copy turns into a Field.
    connect(group, &plat::RadioGroup::clicked, this,
            [this, fields = std::to_array(items)](int i) { selectField(fields[size_t(i)].field); });

    m_label = new QLabel(u"検索情報"_s, this);
    m_label->setObjectName(u"lblSearch"_s);
    m_label->setGeometry(464, 18, 72, 20);
    m_box = new QLineEdit(this);
    m_box->setObjectName(u"edtSearch"_s);
    m_box->setGeometry(540, 14, 237, 26);

    m_grid = new QTableView(this);
    m_grid->setObjectName(u"grdGoods"_s);
    m_grid->setGeometry(0, 54, 785, 344);
    m_model = new procura::GoodsSearchModel(db, this);
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    setUpPickList(m_grid, 20);
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 140);
    m_grid->setColumnWidth(2, 308);
    m_grid->setColumnWidth(3, 120);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { chooseRow(); });

    // Entry 0 is a filler that makes the caption index equal the key number. The buttons are 126
    // wide at a pitch of 130, so F3 starts at 4 + 2 * 130 = 264.
    const char16_t* const captions[] = {u"",        u"F1中止",  u"F2入力",   u"F3 商品名",
                                        u"F4 カナ", u"F5 型番", u"F6 仕入先"};
    for (int n = 1; n <= 6; ++n) {
        // The F key codes of Qt are consecutive, so n = 3 gives Qt::Key_F3. A button can pass a
        // null widget because only the Enter keys look at watched.
        m_keys[size_t(n)] =
            addKeyButton(n, QString::fromUtf16(captions[n]), QRect(4 + (n - 1) * 130, 404, 126, 36),
                         [this, n] { handleKey(nullptr, Qt::Key_F1 + n - 1); });
    }

    previewKeys(m_box);
    previewKeys(m_grid);
    // Must follow the creation of the radio buttons and the box, which it uses.
    selectField(Field::Kana);
}

// The box is a child widget and is deleted by the base class destructor, so it still exists here.
TfrmEx_Kanaken::~TfrmEx_Kanaken() {
    // The search box goes back to direct input.
    m_box->setAttribute(Qt::WA_InputMethodEnabled, false);
}

void TfrmEx_Kanaken::selectField(Field field) {
    m_field = field;
    m_fields[size_t(indexOf(field))]->setChecked(true);
    m_box->setMaxLength(GoodsSearch::maxLength(field));
    // Names and kana are typed through the input method; model numbers and supplier codes directly.
    const bool ime = field == Field::Name || field == Field::Kana;
    m_box->setAttribute(Qt::WA_InputMethodEnabled, ime);
    m_box->setInputMethodHints(ime ? Qt::ImhNone : (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
    m_box->setFocus();
}

void TfrmEx_Kanaken::search() {
    plat::showingErrors(m_prompt, [this] {
        QString error;
        // A refused text leaves the old rows in the grid, and the focus returns to the box for a
        // correction.
        if (!m_model->search(m_field, m_box->text(), &error)) {
            m_prompt.message(error);
            m_box->setFocus();
            return;
        }
        // The reset of the model has cleared the current index. Without a match it stays invalid,
        // so chosenCode is empty and Enter on the grid does nothing.
        if (m_model->rowCount() > 0)
            m_grid->setCurrentIndex(m_model->index(0, 0));
        m_grid->scrollToTop();
        m_grid->setFocus();
    });
}

QString TfrmEx_Kanaken::chosenCode() const {
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_model->code(i.row()) : QString();
}

void TfrmEx_Kanaken::chooseRow() {
    // A row without a code does not close the dialog.
    if (!chosenCode().isEmpty())
        accept();
}

bool TfrmEx_Kanaken::handleKey(QObject* watched, int key) {
    switch (key) {
    case Qt::Key_F1:
        reject();
        return true;
    case Qt::Key_F2:
        m_box->setFocus();
        return true;
    case Qt::Key_F3:
        selectField(Field::Name);
        return true;
    case Qt::Key_F4:
        selectField(Field::Kana);
        return true;
    case Qt::Key_F5:
        selectField(Field::Model);
        return true;
    case Qt::Key_F6:
        selectField(Field::Supplier);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (watched == m_box)
            search();
        else if (watched == m_grid)
            chooseRow();
        return true;
    default:
        return false;
    }
}

// Opening: the goods master with the initial filter (names beginning with the empty text) and
// the focus in the search box.
void TfrmEx_Kanaken::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being hidden; the flag limits the
    // first listing to the first time.
    if (m_opened)
        return;
    m_opened = true;
    plat::showingErrors(m_prompt, [this] {
        QString error;
        // Passes the field directly and leaves m_field alone, so the kana search chosen in the
        // constructor stays selected. Only a supplier text can be refused, so error is not read.
        m_model->search(Field::Name, QString(), &error);
    });
    m_box->setFocus();
}

} // namespace procura
