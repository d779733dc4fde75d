/*
 * Writes instalments into Pagtos and settles them into the cash table Caixa, returning a rejected
 * action as a Refusal while database failures travel as exceptions. A launch checks the whole
 * series, settles which level-3 account to use, then writes all rows in one transaction, through
 * the dataset or in a single INSERT on a server. A settlement puts the current row in edit, checks
 * it, then writes the cash debit and posts the row in one transaction. Both do their checks before
 * the transaction opens, so a refusal has nothing to undo.
 */
#include "payables/Payables.h"

#include "data/ClosedCashPeriod.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"

#include <QStringList>

#include <tuple>

using namespace Qt::StringLiterals;

namespace payables {

namespace {

const QString AccountMissing = u"Entre com a Conta!"_s;

// Null, integer 0 and blank text all count as nothing chosen. Only an integer is compared with 0,
// so the text "0" is a chosen key.
bool chosen(const db::Value& key)
{
    return !key.isNull() && !(key.isInt() && key.toInt() == 0) && !(key.isText() && key.toText().trimmed().isEmpty());
}

Refusal refuse(Refusal::Entry entry, const QString& message)
{
    return Refusal{entry, message};
}

// Instalment k (from 0) of the series, Parcela "k+1/count", into the row
// being appended; account3 is the series' own or, when it names none, the
// default one.
void fillInstalment(db::Dataset& pagtos, const Series& s, const db::Value& account3, int k, const QString& count)
{
    pagtos.field(u"Doc"_s).setString(s.doc);
    pagtos.field(u"CdCedente"_s).setValue(s.creditor);
    pagtos.field(u"Parcela"_s).setString(QString::number(k + 1) + u'/' + count);
    pagtos.field(u"CdConta1"_s).setValue(s.account1);
    pagtos.field(u"CdConta2"_s).setValue(s.account2);
    pagtos.field(u"CdConta3"_s).setValue(account3);
    pagtos.field(u"CdForPgto"_s).setValue(s.paymentForm);
    pagtos.field(u"DataReg"_s).setDate(s.registered);
    pagtos.field(u"DataVcto"_s).setDate(dueDate(s.firstDue, *s.period, k));
    pagtos.field(u"Valor"_s).setFloat(s.value);
    pagtos.field(u"Obs"_s).setString(s.obs);
    pagtos.field(u"PgtoOk"_s).setText(u"F"_s);
}

} // namespace

// Weeks and fortnights are fixed numbers of days, the other periods calendar months. Quinzena
// steps 14 days, not half a month: from 01/03, index 2 falls on 29/03. Index 0 gives the first
// date itself.
QDate dueDate(const QDate& first, Period period, int index)
{
    switch (period) {
    case Period::Semana: return first.addDays(7LL * index);
    case Period::Quinzena: return first.addDays(14LL * index);
    case Period::Mes: return first.addMonths(index);
    case Period::Bimestre: return first.addMonths(2 * index);
    case Period::Trimestre: return first.addMonths(3 * index);
    case Period::Semestre: return first.addMonths(6 * index);
    case Period::Ano: return first.addMonths(12 * index);
    }
    // Reached only with a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new Period is left without a case.
    return first;
}

Payables::Payables(db::Connection* connection, QObject* parent)
    : QObject(parent), connection_(connection)
{
    TbCaixa = new db::Dataset(connection, this, u"TbCaixa"_s);
    TbCaixa->setTableName(u"Caixa"_s);
    TbCaixa->setIndexFieldNames(u"Data;Cod"_s);
    TbCaixa->setFilter(u"Cod = 0"_s);
}

std::optional<QString> Payables::amountTooLarge(double amount, const QString& what)
{
    // Negative amounts pass here, so callers test the sign themselves first. The limit itself is
    // refused: 99999999999.99 passes, 1e11 does not.
    if (amount < MaxAmount)
        return std::nullopt;
    return u"%1 deve ser menor que %2: valores maiores não são guardados com exatidão!"_s.arg(
        what, db::formatFloat(u",0.00"_s, MaxAmount));
}

// Nothing is written or changed here. The period must be tested because fillInstalment()
// dereferences it unconditionally. A missing account3 is no refusal, since launch() fills it in
// from account2.
std::optional<Refusal> Payables::checkSeries(const Series& s) const
{
    using enum Refusal::Entry;
    if (!s.period)
        return refuse(Period, u"Escolha o período de lançamento!"_s);
    if (s.count < 1 || s.count > MaxCount)
        return refuse(Count, u"A quantidade de parcelas deve ser de 1 a %1!"_s.arg(MaxCount));
    if (s.doc.trimmed().isEmpty())
        return refuse(Doc, u"Entre com o número do Documento!"_s);
    if (!chosen(s.creditor))
        return refuse(Creditor, u"Entre com Fornecedor!"_s);
    if (!chosen(s.account1))
        return refuse(Account1, AccountMissing);
    if (!chosen(s.account2))
        return refuse(Account2, AccountMissing);
    if (!chosen(s.paymentForm))
        return refuse(PaymentForm, u"Entre com a Forma de Pagamento!"_s);
    if (!s.registered.isValid())
        return refuse(RegistrationDate, u"Entre com a Data de Registro!"_s);
    if (!s.firstDue.isValid())
        return refuse(FirstDueDate, u"Entre com a Data do 1º Vencimento!"_s);
    // Zero is told apart from a negative value only to give it the message of an entry left blank.
    // The negated comparison that follows also turns away NaN, which compares false with
    // everything.
    if (s.value == 0)
        return refuse(Value, u"Entre com o Valor!"_s);
    // An instalment below zero could never be settled.
    if (!(s.value > 0))
        return refuse(Value, u"O valor da parcela deve ser maior que zero!"_s);
    if (auto tooLarge = amountTooLarge(s.value, u"O valor da parcela"_s))
        return refuse(Value, *tooLarge);
    return std::nullopt;
}

// Cod breaks the tie between accounts of the same name, so the choice is the same each time. The
// series then carries 0 instead of null as its account3.
db::Value Payables::defaultAccount3(const db::Value& account2) const
{
    const db::Value first = connection_->scalar(u"SELECT Cod FROM Conta3 WHERE CdConta2 = ?1 ORDER BY Nome, Cod LIMIT 1"_s,
                                                {account2});
    return first.isNull() ? db::Value(0) : first;
}

std::optional<Refusal> Payables::launch(db::Dataset& pagtos, const Series& s)
{
    if (auto refusal = checkSeries(s))
        return refusal;
    // Resolved once for the series, so every instalment is booked under the same account. It comes
    // after the checks because the default is looked up by account2, which must have been chosen.
    const db::Value account3 = chosen(s.account3) ? s.account3 : defaultAccount3(s.account2);
    const QString count = QString::number(s.count);

    // Both routes below write under this transaction. An exception in the middle, say at
    // instalment 7 of 12, leaves before the commit and takes the first six with it.
    db::Transaction launch(*connection_);
    db::HeldControls held{&pagtos};
    // The server route uses the dataset's insert row as scratch space and reads the new rows back
    // into it, so it needs an open dataset with no edit pending. In other cases the rows are
    // posted one by one.
    if (connection_->isServer() && pagtos.isActive() && !pagtos.isEditing()) {
        launchOnServer(pagtos, s, account3);
        launch.commit();
        return std::nullopt;
    }
    for (int k = 0; k < s.count; ++k) {
        pagtos.append();
        fillInstalment(pagtos, s, account3, k, count);
        pagtos.post();
    }
    launch.commit();
    return std::nullopt;
}

// Must run inside the transaction of launch(), which also commits. The column list has to name
// every field fillInstalment() sets: one missing here would be filled in the scratch row and then
// lost. With 12 columns and at most 99 instalments the statement takes up to 1188 parameters.
void Payables::launchOnServer(db::Dataset& pagtos, const Series& s, const db::Value& account3)
{
    // Each instalment's values as the dataset's fields take them (widths,
    // kinds and all), without writing; then every instalment in one INSERT
    // and the dataset's rows read back by their keys, inside the
    // transaction, so that they go again should it be rolled back.
    static const QStringList columns{u"Doc"_s, u"CdCedente"_s, u"Parcela"_s, u"CdConta1"_s, u"CdConta2"_s, u"CdConta3"_s,
                                     u"CdForPgto"_s, u"DataReg"_s, u"DataVcto"_s, u"Valor"_s, u"Obs"_s, u"PgtoOk"_s};
    const QString count = QString::number(s.count);
    QList<db::Value> values;
    QString rows;
    for (int k = 0; k < s.count; ++k) {
        pagtos.append();
        try {
            fillInstalment(pagtos, s, account3, k, count);
        } catch (...) {
            // A value the field rejects must not leave the dataset stuck in a half-filled insert.
            pagtos.cancel();
            throw;
        }
        rows += k == 0 ? u"("_s : u", ("_s;
        for (int c = 0; c < columns.size(); ++c) {
            // Dates as the database keeps them, as a save writes them.
            const db::Field& field = pagtos.field(columns[c]);
            const db::Value value = field.value();
            values.append(field.kind() == db::FieldKind::DateTime && !value.isNull()
                              ? db::Value(db::packed::toSqlText(value.toInt()))
                              : value);
            // Parameters are numbered through all rows, the size of the list after the append
            // being the number of the value just added. The first instalment takes ?1 to ?12, the
            // second ?13 to ?24.
            rows += (c == 0 ? u"?"_s : u", ?"_s) + QString::number(values.size());
        }
        rows += u')';
        // The scratch row is dropped once its values are copied; posting it as well would write
        // the instalment twice.
        pagtos.cancel();
    }
    db::Statement insert = connection_->prepare(u"INSERT INTO Pagtos ("_s + columns.join(u", "_s) + u") VALUES "_s + rows
                                                    + u" RETURNING Reg"_s,
                                                false);
    for (int i = 0; i < values.size(); ++i)
        insert.bind(i + 1, values[i]);
    QList<db::Value> keys;
    while (insert.step())
        keys.append(insert.intAt(0));
    // Thrown before the commit, so the INSERT is undone. Past this point the list holds at least
    // one key, as checkSeries() requires a count of 1 or more, and keys.last() is valid.
    if (keys.size() != s.count)
        throw db::ChangedElsewhere();
    pagtos.refreshRows(keys);
    // The last instalment current, as after saving them one by one.
    pagtos.locate(u"Reg"_s, keys.last());
}

db::Money Payables::totalOf(double valor, double juros, double desconto)
{
    return db::Money::fromDouble(valor + juros - desconto);
}

db::Money Payables::totalOf(const db::Dataset& instalment)
{
    const auto amount = [&](const char* column) { return instalment.findField(QString::fromLatin1(column))->asFloat(); };
    return totalOf(amount("Valor"), amount("Juros"), amount("Desconto"));
}

std::optional<Refusal> Payables::closedPeriodRefusal(const QDate& date) const
{
    const std::optional<data::ClosedCashPeriod> period = data::closedCashPeriod(*connection_, date);
    if (!period)
        return std::nullopt;
    const QString closed = db::dateText(period->last);
    // A period without a valid first day has no lower limit, so only its end is named. If January
    // is the period found and February is closed too, the message names January as closed but asks
    // for a date after the end of February.
    const QString range = period->first.isValid() ? u"de %1 a %2"_s.arg(db::dateText(period->first), closed)
                                                  : u"até %1"_s.arg(closed);
    // The first day the payment may take is after the last closing, which
    // is this period's own end unless later periods were closed too.
    return refuse(Refusal::Entry::PaymentDate,
                  u"O caixa %1 já está fechado: a data do pagamento deve ser posterior a %2!"_s.arg(
                      range, db::dateText(period->closedUpTo)));
}

// The row is put in edit before the checks, so each later refusal leaves it open for correction.
// With Valor 100, Juros 5 and Desconto 2 the cash debit is 103.
std::optional<Refusal> Payables::settle(db::Dataset& instalment, const QDate& today)
{
    using enum Refusal::Entry;
    const QString noInstalment = u"Não há conta a pagar em aberto para dar baixa!"_s;
    if (instalment.state() == db::DatasetState::Insert) {
        instalment.cancel();
        return refuse(Instalment, noInstalment);
    }
    if (!instalment.isEditing() && instalment.isEmpty())
        return refuse(Instalment, noInstalment);
    if (!instalment.isEditing())
        instalment.edit();
    instalment.updateRecord();

    const db::Field& registered = instalment.field(u"DataReg"_s);
    const db::Field& due = instalment.field(u"DataVcto"_s);
    const db::Field& paid = instalment.field(u"DataPgto"_s);
    // Falling due on the day of registration is accepted, and a row without a due date skips this
    // check.
    if (!due.isNull() && due.asDate() < registered.asDate())
        return refuse(DueDate, u"Data de entrega > que data do vencimento !"_s);
    if (!paid.isNull() && paid.asDate() > today)
        return refuse(PaymentDate, u"A data não pode ser superior a de hoje!"_s);
    if (!(instalment.field(u"Valor"_s).asFloat() > 0))
        return refuse(Value, u"O Valor deve ser  maior que zero!"_s);
    if (instalment.field(u"Juros"_s).asFloat() < 0)
        return refuse(Interest, u"O Juro deve ser  maior que zero!"_s);
    if (instalment.field(u"Desconto"_s).asFloat() < 0)
        return refuse(Discount, u"O Desconto deve ser  maior que zero!"_s);
    // Each amount is tested by itself so that the focus goes to the one at fault, and before
    // totalOf() turns them into money.
    for (const auto& [entry, column, what] : {std::tuple{Value, "Valor", u"O Valor"_s}, std::tuple{Interest, "Juros", u"O Juro"_s},
                                              std::tuple{Discount, "Desconto", u"O Desconto"_s}}) {
        if (auto tooLarge = amountTooLarge(instalment.field(QString::fromLatin1(column)).asFloat(), what))
            return refuse(entry, *tooLarge);
    }
    // A discount larger than what is owed would book money coming in.
    if (!(totalOf(instalment) > db::Money()))
        return refuse(Discount, u"O Desconto não pode ser maior que o Valor com os Juros!"_s);
    // The payment date alone decides between paying and just saving. Closed periods matter only to
    // a payment, as no cash row is written without one.
    const bool payment = !paid.isNull();
    if (payment) {
        if (auto closed = closedPeriodRefusal(paid.asDate()))
            return closed;
    }

    db::Field& state = instalment.field(u"PgtoOk"_s);
    // The flag has to change before the post, so its old value is kept for a settlement that
    // fails.
    const db::Value stateBefore = state.value();
    try {
        // Declared inside the try block, so it is already destroyed when the handler runs and the
        // flag is put back.
        db::Transaction settlement(*connection_);
        state.setText(payment ? u"True"_s : u"False"_s);
        // The debit goes before the post: if it fails, the instalment is still in edit.
        if (payment)
            writeDebit(instalment);
        instalment.post();
        settlement.commit();
    } catch (...) {
        // The row stays in edit for correction, as the operator left it.
        if (instalment.isEditing())
            state.setValue(stateBefore);
        throw;
    }
    return std::nullopt;
}

// Must be called inside the transaction of settle(), or a debit could remain without its paid
// instalment. The creditor's name is copied as text into Historico, so a later change of name does
// not alter the cash row.
void Payables::writeDebit(const db::Dataset& instalment)
{
    const auto value = [&](const char* column) { return instalment.findField(QString::fromLatin1(column))->value(); };
    const db::Value creditor = connection_->scalar(u"SELECT Nome FROM Cedente WHERE Cod = ?1"_s, {value("CdCedente")});

    db::Dataset& cash = *TbCaixa;
    // Opened at the first payment and left open for those that follow.
    if (!cash.isActive())
        cash.open();
    cash.append();
    cash.field(u"Doc"_s).setValue(value("Doc"));
    cash.field(u"Data"_s).setDate(instalment.findField(u"DataPgto"_s)->asDate());
    cash.field(u"Conta1"_s).setValue(value("CdConta1"));
    cash.field(u"Conta2"_s).setValue(value("CdConta2"));
    cash.field(u"Conta3"_s).setValue(value("CdConta3"));
    cash.field(u"Historico"_s).setValue(creditor);
    cash.field(u"CdFormaPagto"_s).setValue(value("CdForPgto"));
    cash.field(u"Obs"_s).setValue(value("Obs"));
    cash.field(u"Debito"_s).setMoney(totalOf(instalment));
    cash.field(u"Ok"_s).setText(u"False"_s);
    cash.field(u"CdTipo"_s).setInteger(3);
    cash.post();
}

// Only checks the text and does not change it. Case and surrounding spaces are ignored and empty
// parts skipped, so "valor; ;Doc" passes. Each part must be a column name and nothing more: "Valor
// desc" is refused.
std::optional<QString> Payables::sortRefusal(const QString& sort) const
{
    QStringList columns;
    for (const db::ColumnInfo& column : connection_->columns(u"Pagtos"_s))
        columns << column.name;
    for (const QString& part : sort.split(u';')) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            continue;
        if (!columns.contains(name, Qt::CaseInsensitive))
            return u"Não é possível organizar por \"%1\": use nomes de colunas separados por \";\" (%2)."_s.arg(
                name, columns.join(u", "_s));
    }
    return std::nullopt;
}

} // namespace payables
