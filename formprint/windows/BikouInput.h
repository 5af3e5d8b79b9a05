// TfrmBikouInput, the dialog that edits the five remarks lines printed on the slips (F5).
#pragma once

#include <platform/Prompt.h>
#include <platform/widgets/KeyDialog.h>

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;

namespace formprint {

// The remarks entry "備考欄入力内容": five one-line edits txtBikouLine1 … txtBikouLine5, each
// taking no more CP932 bytes than its line holds on the slip, "F1 戻る" and "F10 書込". Opening
// reads the lines from Procura.INI again into the held values; F10 writes the edits to the file
// and the held values and stays open; F1 (or Esc, or the close box) closes and drops what was not written.
class TfrmBikouInput : public plat::KeyDialog {
    Q_OBJECT
public:
    // held: the remarks lines the program prints, replaced by what is read and by what is written.
    TfrmBikouInput(const QString& procuraIni, QStringList& held, plat::Prompt& prompt,
                   QWidget* parent = nullptr);

    QLineEdit* line(int n) const { return m_edits.value(n - 1); }

    void btnF1Click();
    void btnF10Click();

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    QString m_ini;
    QStringList& m_held;
    plat::Prompt& m_prompt;
    QList<QLineEdit*> m_edits;
};

} // namespace formprint
