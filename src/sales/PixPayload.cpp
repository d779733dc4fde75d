/*
 * Turns a charge into the text of a PIX code. chargeFor gathers the company's details and the
 * order's amount and number, and payload cleans the texts and joins everything as id-length-value
 * fields. The checksum is computed last, since it covers all the text before it. No state is kept
 * between calls.
 */
#include "sales/PixPayload.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"

namespace pix {
namespace {

// One field of the payload: its two-digit id, two-digit length, value.
QString field(const char* id, const QString& value)
{
    // The length counts UTF-8 bytes, not characters: id "53" with value "986" gives "5303986". The
    // value is appended after arg, so a "%1" inside it stays untouched.
    return QString::fromLatin1(id) + QStringLiteral("%1").arg(value.toUtf8().size(), 2, 10, QLatin1Char('0')) + value;
}

QString amountText(db::Money amount)
{
    // Two decimals with a point, no thousands separator: "1234.50".
    return db::formatMoney(QStringLiteral("0.00"), amount).replace(u',', u'.');
}

bool isPunctuatedNumber(const QString& key)
{
    for (QChar c : key)
        if (!c.isDigit() && !QStringLiteral(".-/() +").contains(c))
            return false;
    return true;
}

} // namespace

QString normalisedKey(const QString& typed)
{
    const QString key = typed.trimmed();
    if (key.isEmpty())
        return {};
    // One letter or "@" is enough to fail this test, so a random key containing letters keeps its
    // hyphens. "12.345-6" becomes "123456"; a "+" survives only in first place.
    if (isPunctuatedNumber(key)) {
        QString digits;
        for (QChar c : key)
            if (c.isDigit())
                digits += c;
        return key.startsWith(u'+') ? u'+' + digits : digits;
    }
    QString joined = key;
    joined.remove(u' ');
    return joined.toLower();
}

QString plainText(const QString& text, int maxLength)
{
    QString plain;
    // Decomposing splits "ã" into "a" and a combining mark, which is skipped; undecomposed, the
    // whole letter would fall to the ASCII test.
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            continue;
        if (c == u' ' && (plain.isEmpty() || plain.endsWith(u' ')))
            continue;
        plain += c;
    }
    // The cut can leave a blank at the end, so the trim follows it.
    return plain.left(maxLength).trimmed();
}

quint16 crc16(const QByteArray& bytes)
{
    quint16 crc = 0xFFFF;
    for (const char byte : bytes) {
        // The cast to quint8 stops a byte of 0x80 or more from being sign-extended. The text
        // "123456789" gives 0x29B1.
        crc = quint16(crc ^ (quint16(quint8(byte)) << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QString payload(const PixCharge& charge)
{
    const QString key = normalisedKey(charge.key);
    if (key.isEmpty() || charge.amount <= db::Money())
        return {};
    // Name and city are demanded; a company that has not filled them in
    // still gets a code its customers' banks accept.
    QString merchant = plainText(charge.merchant, 25);
    if (merchant.isEmpty())
        merchant = QStringLiteral("NAO INFORMADO");
    QString city = plainText(charge.city, 15);
    if (city.isEmpty())
        city = QStringLiteral("NAO INFORMADA");
    // The identifier: letters and digits only, at most 25; "***" when none.
    QString identifier;
    for (QChar c : charge.identifier)
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            identifier += c;
    identifier = identifier.left(25);
    if (identifier.isEmpty())
        identifier = QStringLiteral("***");

    // Fields 26 and 62 hold fields of their own. An amount of 1234.50 becomes "54071234.50". The
    // closing "6304" is the checksum's own id and length, and has to be in the text before crc16
    // runs.
    QString text = field("00", QStringLiteral("01"))
        + field("26", field("00", QStringLiteral("br.gov.bcb.pix")) + field("01", key))
        + field("52", QStringLiteral("0000"))
        + field("53", QStringLiteral("986"))
        + field("54", amountText(charge.amount))
        + field("58", QStringLiteral("BR"))
        + field("59", merchant)
        + field("60", city)
        + field("62", field("05", identifier))
        + QStringLiteral("6304");
    return text + QStringLiteral("%1").arg(crc16(text.toUtf8()), 4, 16, QLatin1Char('0')).toUpper();
}

PixCharge chargeFor(db::Dataset& company, db::Money total, qint64 orderCod)
{
    PixCharge charge;
    const auto text = [&company](const char* column) {
        // A closed or empty company table gives empty texts, and payload then returns nothing for
        // want of a key.
        const db::Field* f = company.isActive() && !company.isEmpty() ? company.findField(QString::fromLatin1(column)) : nullptr;
        return f ? f->asString() : QString();
    };
    charge.key = text("ChavePix");
    charge.merchant = text("Nome");
    charge.city = text("Cidade");
    charge.amount = total;
    charge.identifier = db::formatInteger(QStringLiteral("00000"), orderCod);
    return charge;
}

} // namespace pix
