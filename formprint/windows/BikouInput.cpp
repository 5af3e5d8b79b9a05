#include "BikouInput.h"

#include <formprint/Remarks.h>

#include <platform/widgets/Fonts.h>
#include <platform/widgets/ShowingErrors.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

// Refuses a text that would not fit the remarks line: more CP932 bytes than the line holds, or a
// character CP932 lacks. Typing, pasting and the input method all pass through it.
class RemarksValidator : public QValidator {
public:
    RemarksValidator(int line, QObject* parent) : QValidator(parent), m_line(line) {}
    State validate(QString& input, int&) const override {
        return Remarks::fits(m_line, input) ? Acceptable : Invalid;
    }

private:
    int m_line;
};

} // namespace

TfrmBikouInput::TfrmBikouInput(const QString& procuraIni, QStringList& held, plat::Prompt& prompt,
                               QWidget* parent)
    : KeyDialog(u"frmBikouInput"_s, u"備考欄入力内容"_s, QSize(760, 232), parent), m_ini(procuraIni),
      m_held(held), m_prompt(prompt) {
    setFont(plat::fonts::gothic(15));
    m_held = Remarks::read(m_ini);
    for (int n = 1; n <= Remarks::Count; ++n) {
        auto* label = new QLabel(u"%1"_s.arg(n), this);
        label->setGeometry(8, 12 + 34 * (n - 1), 20, 26);
        auto* e = new QLineEdit(this);
        e->setObjectName(u"txtBikouLine%1"_s.arg(n));
        e->setGeometry(30, 10 + 34 * (n - 1), 720, 28);
        e->setValidator(new RemarksValidator(n, e));
        e->setText(m_held.value(n - 1));
        previewKeys(e);
        m_edits << e;
    }
    addKeyButton(1, u"F1 戻る"_s, QRect(8, 186, 110, 36), [this] { btnF1Click(); });
    addKeyButton(10, u"F10 書込"_s, QRect(640, 186, 110, 36), [this] { btnF10Click(); });
    m_edits.first()->setFocus();
}

void TfrmBikouInput::btnF1Click() {
    reject();
}

void TfrmBikouInput::btnF10Click() {
    QStringList lines;
    for (QLineEdit* e : m_edits)
        lines << e->text();
    plat::showingErrors(m_prompt, [&] {
        Remarks::write(m_ini, lines);
        m_held = lines;
    });
}

bool TfrmBikouInput::handleKey(QObject*, int key) {
    switch (key) {
    case Qt::Key_F1:
        btnF1Click();
        return true;
    case Qt::Key_F10:
        btnF10Click();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on to the next line, as Tab does.
        focusNextChild();
        return true;
    default:
        return false;
    }
}

} // namespace formprint
