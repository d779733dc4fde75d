#pragma once

#include "platform/db/values/Money.h"

#include <QDate>
#include <QString>

class QObject;

namespace db {
class Connection;
class Dataset;
class Field;
} // namespace db

// The datasets the cash screens share, declared once: the cash book's
// entries, the current period, the sums, the account lists and the kinds.
namespace cashbook {

// Kinds of a cash entry (Caixa.CdTipo): a removed entry is blanked to kind 1
// and drops out of every list and sum.
enum EntryKind : int { Removed = 1, Credit = 2, Debit = 3 };

// The refusal of a closing date or a search whose dates are missing or out
// of order.
extern const QString InvalidPeriod;

// Line 1 of the entries' and the sums' SQL is their condition; these are
// the open entries of kind 2 or 3.
extern const QString OpenCondition;

// Entries of Caixa: all columns, ordered by Data then Cod, with the display
// column Forma_Pagto (the payment form's name, from the data module's
// TbFormaPagto). Its condition is line 1 of its SQL (OpenCondition at first).
db::Dataset* newEntriesQuery(db::Connection* connection, QObject* parent);
// The current period: the CaixaFech rows whose Ativo is true, the first
// (by Cod) being the one the cash screens read.
db::Dataset* newPeriodQuery(db::Connection* connection, QObject* parent);
// One row with the sums Credito and Debito over the rows of its condition
// (line 1 of its SQL, OpenCondition at first).
db::Dataset* newSumQuery(db::Connection* connection, QObject* parent);
// One level (1 to 3) of the chart of accounts: Cod, Nome, CdTipo, Ativo
// and, on levels 2 and 3, the account above; accounts of kind 1, 2 or 3 by
// name, the condition being line 1 of its SQL.
db::Dataset* newAccountQuery(int level, db::Connection* connection, QObject* parent);
// The kinds of entry an operator may choose: ContaTipo without the neutral.
db::Dataset* newKindsTable(db::Connection* connection, QObject* parent);

// A money field's value, empty counting as 0.
db::Money moneyOf(const db::Field& field);

} // namespace cashbook
