#pragma once

#include <QString>

namespace db {
class Dataset;
} // namespace db

// The Brazilian tax numbers the registers keep as typed: the CPF of a person
// (11 digits) and the CNPJ of a firm (14 characters: 12 that identify it,
// digits or, in the numbers given since July 2026, capital letters, and two
// check digits). Punctuation and blanks are ignored; nothing here rewrites
// what is stored.
namespace data {

// The letters and digits of a typed number, in capitals: "12.ABC.345/01DE-35"
// gives "12ABC34501DE35".
QString taxNumberCharacters(const QString& typed);

// Whether the check digits of an 11-digit CPF or a 14-character CNPJ are
// right. A number of any other length, or with every digit the same
// ("111.111.111-11", which the check digits alone would let pass), is not
// valid. Letters count by their character code minus 48 ('A' is 17), as in
// the alphanumeric CNPJ.
bool isValidCpf(const QString& characters);
bool isValidCnpj(const QString& characters);

// Empty, or a valid CPF or CNPJ.
bool isValidTaxNumber(const QString& typed);

// On saving a row: a tax number that is not valid is asked about ("O
// CPF/CNPJ ... não é válido. Gravar assim mesmo?"); true when it is valid,
// empty, or the operator answers "Sim" (the row is then saved as typed).
bool confirmTaxNumber(db::Dataset& row, const QString& fieldName);

// Saves a row, a row in editing once its tax number is confirmed as above;
// false when the operator answers "Não", the row left in editing as typed.
bool postConfirmingTaxNumber(db::Dataset& row, const QString& fieldName);

} // namespace data
