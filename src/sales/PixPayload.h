#pragma once

#include "platform/db/values/Money.h"

#include <QString>

namespace db {
class Dataset;
} // namespace db

// The text of a static PIX QR code (the Banco Central's BR Code, in the EMV
// merchant-presented format) by which a customer pays an order from a
// bank's app: the shop's key, the amount, the shop's name and city, the
// order's number as the identifier, and the CRC16 over it all. Its "copia
// e cola" is the same text.
struct PixCharge
{
    QString key;        // the shop's PIX key as typed (Ostrel.ChavePix)
    QString merchant;   // Ostrel.Nome
    QString city;       // Ostrel.Cidade
    db::Money amount;   // the order's total
    QString identifier; // the order's number, "00042"
};

namespace pix {

// The key as the payment system knows it: blanks dropped; a CPF, CNPJ or
// telephone typed with punctuation reduced to its digits (a telephone keeps
// its "+"); an e-mail address or random key in small letters.
QString normalisedKey(const QString& typed);

// A name or city as the code may carry it: letters without accents, other
// characters outside plain ASCII dropped, blanks run together, at most
// maxLength characters.
QString plainText(const QString& text, int maxLength);

// CRC16-CCITT (polynomial 0x1021, initial 0xFFFF) of the bytes.
quint16 crc16(const QByteArray& bytes);

// The payload; empty when the charge has no key or no positive amount.
QString payload(const PixCharge& charge);

// The charge of an order of the company: key, name and city from the
// company row (company), the amount and number given. No key in the row:
// an empty key, and so no code.
PixCharge chargeFor(db::Dataset& company, db::Money total, qint64 orderCod);

} // namespace pix
