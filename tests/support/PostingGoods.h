#pragma once

// What the posting tests post: three goods of the store fixture and the slip lines made of them.
#include <QString>

namespace postingtest {

inline const QString Choco = QStringLiteral("100000000001"); // stock 10 at cost 120
inline const QString Chips = QStringLiteral("100000000002");
inline const QString Cells = QStringLiteral("200000000001");

// One slip line: goods code, quantity and price.
struct Line {
    QString code;
    qint64 q, p;
};

} // namespace postingtest
