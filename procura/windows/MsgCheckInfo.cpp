/*
 * Asks one fixed question and gives the answer as the dialog's result code: the Y and N keys and
 * the two buttons all end in accept() or reject(), so a caller only has to test for
 * QDialog::Accepted. Keys are answered in handleKey(), clicks through the signals connected in the
 * constructor.
 */
#include "MsgCheckInfo.h"

#include <platform/widgets/Fonts.h>

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace procura {

TfrmMsgCheckInfo::TfrmMsgCheckInfo(QWidget* parent)
    : KeyDialog(u"frmMsgCheckInfo"_s, u"確認"_s, QSize(290, 81), parent) {
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setFont(plat::fonts::gothic(15));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 207, 255));
    setPalette(p);
    setAutoFillBackground(true);

    m_text = new QLabel(question(), this);
    m_text->setObjectName(u"lblMessage"_s);
    m_text->setGeometry(8, 10, 274, 20);
    m_text->setAlignment(Qt::AlignCenter);

    m_yes = new QPushButton(u"はい(Y)"_s, this);
    m_yes->setObjectName(u"btnYes"_s);
    m_yes->setGeometry(40, 42, 96, 28);
    m_no = new QPushButton(u"いいえ(N)"_s, this);
    m_no->setObjectName(u"btnNo"_s);
    m_no->setGeometry(154, 42, 96, 28);
    // Neither button is a default one nor takes the focus, so no key presses them.
    for (QPushButton* b : {m_yes, m_no}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        previewKeys(b);
    }
    connect(m_yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
    setFocusPolicy(Qt::StrongFocus);
    // The dialog takes the focus itself, since neither button can hold it.
    setFocus();
}

bool TfrmMsgCheckInfo::handleKey(QObject*, int key) {
    if (key == Qt::Key_Y)
        accept();
    else if (key == Qt::Key_N)
        reject();
    // Also returned for keys that give no answer, so that Esc does not go on to QDialog, which
    // would reject.
    return true;
}

} // namespace procura
