// TfrmMsgCheckInfo, the yes/no box that asks to write a new price into the goods master.
#pragma once

#include <platform/widgets/KeyDialog.h>

class QLabel;
class QPushButton;

namespace procura {

// The master price confirmation: "商品マスタの金額を変更しますか？" with "はい(Y)" and "いいえ(N)".
// Y or "はい(Y)" answers OK, N or "いいえ(N)" Cancel; every other key is swallowed, so Enter, Space
// and Esc do nothing. The close box answers Cancel. Built each time it is needed.
class TfrmMsgCheckInfo : public plat::KeyDialog {
    Q_OBJECT
public:
    explicit TfrmMsgCheckInfo(QWidget* parent = nullptr);

    static QString question() { return QStringLiteral("商品マスタの金額を変更しますか？"); }

protected:
    // True for every key: Y and N answer, the others are dropped.
    bool handleKey(QObject* watched, int key) override;

private:
    QLabel* m_text = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_no = nullptr;
};

} // namespace procura
