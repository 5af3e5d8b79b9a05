#pragma once

#include <core/orders/SlipPosting.h>
#include <procura/SlipHeader.h>

#include <QString>

namespace procura {

class Tfrm_OrderInputMain;

// F10 "F10 実行" of the order entry window: hands the slip on the screen to orders::SlipPosting and shows
// what comes back. While the slip is written the message line says "＊＊＊　処　理　中　＊＊＊"
// (painted at once, the window blocks until the posting ends) and F10 is hidden. A posted slip
// resets the screen in the same mode and leaves the closing message in the message line; a
// refused or failed slip stays on the screen as it was, F10 included, so the user can mend it
// or post it again.
class PostingKey {
public:
    explicit PostingKey(Tfrm_OrderInputMain& window);

    // Told in the message line where a purchase would print its labels (ShirePricecardPrint).
    static QString labelsNotBuiltText();

    // Posts the slip whose header is header and whose lines are the window's grid. A cell still
    // being typed in is only confirmed, as Enter would; the next F10 posts.
    orders::PostSlipResult run(const SlipHeader& header);

private:
    bool finishOpenCell();
    void messageLine(const QString& text);
    void focusRow(int row);

    Tfrm_OrderInputMain& m_w;
};

} // namespace procura
