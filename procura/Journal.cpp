/*
 * Prints a posted slip on the receipt printer in as many copies as the settings ask for.
 * printPosted turns the slip into text lines, print settles the copy count and joins the lines
 * into blocks, and printCopy runs one whole printer session per copy. A failing copy is shown,
 * logged and collected in the outcome, and the next copy is still tried.
 */
#include "Journal.h"

using namespace Qt::StringLiterals;

namespace procura {

int journalCopies(const core::Settings& s, orders::Mode mode) {
    if (!s.on(s.journalUse))
        return 0;
    int sw = 0, count = 0;
    switch (mode) {
    case orders::Mode::Order:
        sw = s.orderPrn, count = s.orderPrnNum;
        break;
    case orders::Mode::Correction:
        sw = s.orderHenpinPrn, count = s.orderHenpinPrnNum;
        break;
    case orders::Mode::Purchase:
        sw = s.exShiirePrn, count = s.exShiirePrnNum;
        break;
    case orders::Mode::Return:
        sw = s.exShiireHenpinPrn, count = s.exShiireHenpinPrnNum;
        break;
    }
    // A negative count becomes 0, which makes print return early. Switch 0 with count 2 gives 2
    // copies; switch 1 with count 2 gives none.
    return sw == 0 ? std::max(count, 0) : 0;
}

QString Journal::notSetUpText() {
    return u"ジャーナルを使用する設定になっていません！\n設定を確認してください"_s;
}
QString Journal::claimFailedText() {
    return u"ジャーナルとの接続に失敗しました。"_s;
}
QString Journal::printFailedText(const QString& why) {
    QString text = u"ジャーナルへの印字に失敗しました。"_s;
    if (!why.isEmpty())
        text += u"\n"_s + why;
    return text;
}
QString Journal::eventTitle() {
    return u"ｴﾗｰ:ｼﾞｬｰﾅﾙﾌﾟﾘﾝﾀ"_s;
}
QString Journal::eventDetail(int serial) {
    return u"OrderChk.EXE("_s + QString::number(serial) + u")"_s;
}

Journal::Journal(const core::StoreServices& services, core::OperationLog& log) : m_s(services), m_log(log) {}

void Journal::logFailure(plat::PosResult result, int serial) {
    m_log.writeEvent(eventTitle(), plat::resultText(result), QString(), eventDetail(serial));
}

// One copy. False when it did not get through; *failure then holds what was shown.
bool Journal::printCopy(const QStringList& blocks, int serial, QString* failure) {
    using plat::PosResult;
    plat::PosPrinter printer(m_s.registry);
    const QString name = m_s.settings.journalName;
    const PosResult opened = printer.open(name);
    if (opened != PosResult::Success) {
        *failure = notSetUpText();
        m_s.prompt.message(*failure);
        logFailure(opened, serial);
        return false;
    }
    if (printer.claim(ClaimTimeoutMs) != PosResult::Success) {
        // Read before close, so that the text belongs to the failed claim. The box shows the fixed
        // text alone; the reason is added afterwards for the caller.
        const QString why = printer.errorText();
        *failure = claimFailedText();
        m_s.prompt.error(*failure);
        logFailure(printer.close(), serial);
        *failure += u"\n"_s + why;
        return false;
    }
    PosResult r = printer.setDeviceEnabled(true);
    if (r == PosResult::Success && name == u"MELCO.RJ.1"_s)
        r = printer.setRecLineChars(LineChars);
    // Each step runs only while r is Success, so r keeps the first failure and the feed and cut is
    // not sent after a block that failed.
    for (qsizetype i = 0; r == PosResult::Success && i < blocks.size(); ++i)
        r = printer.printNormal(plat::PosPrinter::ReceiptStation, blocks[i]);
    if (r == PosResult::Success)
        r = printer.printNormal(plat::PosPrinter::ReceiptStation, u"\033|fP"_s);
    // Taken before the disable and release below, which run after a failed send too, so that the
    // reason is the send's.
    const QString why = printer.errorText();
    printer.setDeviceEnabled(false);
    const PosResult released = printer.release();
    const QString releaseWhy = printer.errorText();
    printer.close();
    if (r == PosResult::Success && released == PosResult::Success)
        return true;
    // A failed send outranks a failed release, but a copy whose text went through still counts as
    // failed when the release does not succeed.
    const PosResult failed = r != PosResult::Success ? r : released;
    *failure = printFailedText(r != PosResult::Success ? why : releaseWhy);
    m_s.prompt.error(*failure);
    logFailure(failed, serial);
    return false;
}

JournalOutcome Journal::print(const QStringList& lines, orders::Mode mode, int serial) {
    JournalOutcome out;
    out.copies = journalCopies(m_s.settings, mode);
    if (out.copies == 0)
        return out;
    const QStringList blocks = journalBlocks(lines);
    for (int copy = 0; copy < out.copies; ++copy) {
        QString failure;
        if (printCopy(blocks, serial, &failure))
            ++out.printed;
        else
            out.failures << failure;
    }
    return out;
}

JournalOutcome Journal::printPosted(const procura::PostingHeader& header, const SlipGrid& grid,
                                    const procura::PostSlipResult& posted) {
    // The printed time is the clock's, while the business day used in the slip number is the
    // log's; the two dates can differ.
    const JournalSlip slip =
        journalSlipOf(m_s.settings, header, grid, posted, m_s.clock.now(), m_log.businessDay());
    return print(journalLines(slip), header.mode, posted.serial);
}

} // namespace procura
