/*
 * Turns the rows of one slip and the settings into the finished texts of its printed pages.
 * fillPages builds one heading for the whole slip, then walks the lines once, opening a page when
 * the previous one is full and adding up the totals as it goes. The kind decides which quantity
 * and amount fields are read and whether prices can be hidden. The code column headings and the
 * line values are chosen from the same two settings, so they have to be changed together.
 */
#include "SlipPages.h"

#include <core/SecondCode.h>

using namespace Qt::StringLiterals;

namespace formprint {

QString groupedNumber(qint64 value, int width) {
    QString digits = QString::number(value < 0 ? -value : value);
    // Works from the right, so an insertion does not move the positions still to come: 1234567
    // gets a comma at 4, then at 1, and becomes 1,234,567. The test i > 0 keeps a comma off the
    // front of 123.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    if (value < 0)
        digits.prepend(u'-');
    // rightJustified pads but does not cut, so a number longer than width keeps all its digits and
    // takes more room.
    return digits.rightJustified(width, u' ');
}

QString postcodeText(const QString& stored) {
    QString digits;
    // Only the ASCII digits count here; a code stored in full-width digits yields none and is
    // printed as stored.
    for (QChar c : stored)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.size() == 7)
        return u"〒"_s + digits.left(3) + u'-' + digits.mid(3);
    const QString kept = stored.trimmed();
    return kept.isEmpty() ? QString() : u"〒"_s + kept;
}

qint64 taxOf(qint64 amount, int rate) {
    // Integer division drops the fraction: at rate 5, 199 gives 995 / 100 = 9, and -199 gives -9.
    return amount * rate / 100;
}

// The slip's code columns take the second codes and, as value 4, the goods code itself.
constexpr int GoodsCodeSetting = 4;

QString codeHeading(int setting, const QString& unchanged) {
    if (setting == GoodsCodeSetting)
        return u"商品コード"_s;
    const std::optional<core::SecondCode> code = core::secondCodeFor(setting);
    // The four texts stand in the same order as the fields in codeOf; if one order changes alone,
    // a column's heading no longer names its values.
    return code ? core::pick(*code, u"ＪＡＮ"_s, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s, u"バーコード"_s, u"型番"_s) : unchanged;
}

QString codeOf(const SlipLineRow& line, int setting) {
    if (setting == GoodsCodeSetting)
        return line.goodsCode;
    const std::optional<core::SecondCode> code = core::secondCodeFor(setting);
    return code ? core::pick(*code, line.jan, line.instoreCode, line.barcode, line.kataban1) : QString();
}

namespace {

QString dateFromSlipNo(const QString& no) {
    // Reads the date by position from the first eight characters, so 20080501 at the start becomes
    // 2008年05月01日.
    return no.left(4) + u"年"_s + no.mid(4, 2) + u"月"_s + no.mid(6, 2) + u"日"_s;
}

SlipHeading headingOf(const SlipSource& s, core::SlipKind kind, const FormprintSettings& settings,
                      const QStringList& remarks) {
    const bool order = kind == core::SlipKind::Order;
    SlipHeading h;
    h.kind = kind;
    h.title = order ? settings.orderSlipTitle : settings.shiireSlipTitle;
    h.supplierName = s.supplierName + u"　　御中"_s;
    // Without a supplier record the whole block stays empty, the TEL: and FAX: captions included;
    // the name above comes from the slip itself.
    if (s.supplier) {
        h.supplierPostcode = postcodeText(s.supplier->postcode);
        h.supplierAddress1 = s.supplier->address1;
        h.supplierAddress2 = s.supplier->address2;
        h.supplierContact = s.supplier->contact + u"　様"_s;
        h.supplierTel = u"TEL:"_s + s.supplier->tel;
        h.supplierFax = u"FAX:"_s + s.supplier->fax;
    }
    h.dateCaption = order ? u"発注日："_s : u"返品日："_s;
    h.dateText = dateFromSlipNo(s.slipNo);
    h.numberCaption = order ? u"発注№："_s : u"伝票№："_s;
    h.slipNo = s.slipNo;
    if (s.ownShop) {
        h.shopName = s.ownShop->name;
        h.shopPostcode = postcodeText(s.ownShop->postcode);
        h.shopAddress = s.ownShop->address;
        h.shopTel = u"TEL:"_s + s.ownShop->tel;
        h.shopFax = u"FAX:"_s + s.ownShop->fax;
    }
    if (s.staffName)
        h.staff = u"担当："_s + *s.staffName;
    h.message = order ? u"下記の通り、御注文申し上げます。"_s : u"下記の通り、御返品申し上げます。"_s;
    h.deliveryDateShown = order && !settings.deliveryDayOff;
    // When the slip has no valid delivery date, the caption 納期： stands alone.
    if (h.deliveryDateShown)
        h.deliveryDate =
            u"納期："_s +
            (s.deliveryDate.isValid() ? s.deliveryDate.toString(u"yyyy年MM月dd日"_s) : QString());
    h.deliveryPlaceShown = order && !settings.deliveredPlaceOff;
    if (h.deliveryPlaceShown && s.deliveryShop)
        h.deliveryPlace = u"納入場所　　"_s + s.deliveryShop->code + u"  "_s + s.deliveryShop->name;
    h.firstCodeHeading = codeHeading(settings.slip1stCode, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s);
    h.secondCodeHeading = codeHeading(settings.order2ndCode, u"型番１"_s);
    if (settings.makerDsp)
        h.priceHeading = u"メーカー名"_s;
    h.remarks = remarks;
    // Fills a short list up with empty lines, so the heading carries at least five entries.
    while (h.remarks.size() < 5)
        h.remarks << QString();
    return h;
}

} // namespace

PrintedSlip fillPages(const SlipSource& source, core::SlipKind kind, const FormprintSettings& settings,
                      const QStringList& remarks, bool printTax) {
    PrintedSlip out;
    out.heading = headingOf(source, kind, settings, remarks);
    const bool order = kind == core::SlipKind::Order;
    // The setting hides prices on order forms only; a return slip shows them in any case.
    const bool prices = !(order && settings.noPriceDsp);
    // Rounds up: 12 lines give 23 / 12 = 1 page, 13 give 24 / 12 = 2, and no lines give 11 / 12 =
    // 0.
    const int count = int((source.lines.size() + SlipPage::Lines - 1) / SlipPage::Lines);

    qint64 totalQuantity = 0;
    qint64 totalAmount = 0;
    for (qsizetype i = 0; i < source.lines.size(); ++i) {
        if (i % SlipPage::Lines == 0) {
            SlipPage page;
            page.number = int(i / SlipPage::Lines) + 1;
            page.count = count;
            out.pages.append(page);
        }
        const SlipLineRow& r = source.lines[i];
        const qint64 quantity = order ? r.ordered : r.received;
        const qint64 amount = order ? r.amount : r.receivedAmount;
        PageLine& l = out.pages.last().lines[i % SlipPage::Lines];
        l.firstCode = codeOf(r, settings.slip1stCode);
        l.slash = u"／"_s;
        l.secondCode = codeOf(r, settings.order2ndCode);
        l.name = r.name;
        if (settings.makerDsp)
            l.maker = r.maker;
        l.quantity = groupedNumber(quantity, 7);
        totalQuantity += quantity;
        if (prices) {
            l.price = groupedNumber(r.price, 15);
            l.amount = groupedNumber(amount, 15);
            totalAmount += amount;
        }
    }
    // A slip without lines has no page to carry totals, and last() must not be called on an empty
    // list.
    if (!out.pages.isEmpty()) {
        SlipPage& last = out.pages.last();
        last.totalQuantity = groupedNumber(totalQuantity, 7);
        last.totalAmount = groupedNumber(totalAmount, 15);
        // The tax is taken once from the slip's total, so a fraction is cut once and not line by
        // line.
        if (printTax)
            last.tax = u"消費税"_s + groupedNumber(taxOf(totalAmount, settings.taxRate), 5);
    }
    return out;
}

} // namespace formprint
