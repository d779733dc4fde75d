/*
 * Changes the open cash entries through QryCaixa and then reads list, period and sums again, so
 * that what is shown follows the file. A hook set in the constructor checks an entry at each post,
 * whether save() or remove() started it. A successful change ends in rereadAt(), which also clears
 * listBehind_. A refusal because the entry is no longer open, or a refresh asked for during
 * editing, sets that flag, and cancel() acts on it. Refusals reach the caller as db::DataError.
 */
#include "cashbook/CaixaMovement.h"

#include "cashbook/CaixaData.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// Must stand before NoLongerOpenToSave, which is built from it: the constants of one file are
// initialised in the order they are written.
const QString NoLongerOpen = u"Este lançamento não está mais em aberto: foi confirmado por um fechamento de caixa "
                             "ou excluído."_s;
// Cancelling reads the list again (see listBehind()).
const QString NoLongerOpenToSave = NoLongerOpen + u" Cancele a alteração: a lista será lida novamente."_s;

// What the removal log keeps of an entry, copied from the file's row.
const QString LogRemoval = u"INSERT INTO CaixaExclusao (CdCaixa, DataExclusao, Data, Doc, Historico, Obs, Conta1, Conta2, "
                           "Conta3, CdFormaPagto, CdTipo, Credito, Debito, Ok) "
                           "SELECT Cod, ?2, Data, Doc, Historico, Obs, Conta1, Conta2, Conta3, CdFormaPagto, CdTipo, "
                           "Credito, Debito, Ok FROM Caixa WHERE Cod = ?1 AND Ok = 0 AND CdTipo IN (2, 3)"_s;

QString now()
{
    return QDateTime::currentDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

} // namespace

CaixaMovement::CaixaMovement(db::Connection* connection, QObject* parent)
    : OpenPeriod(connection, parent)
{
    // Whatever saves a change of an entry, the entry must still be open.
    QryCaixa->beforePost = [this](db::Dataset& entry) {
        // A new entry has no row in the file yet, so only a changed one is looked up.
        if (entry.state() == db::DatasetState::Edit)
            refuseUnlessOpen(entry.field(u"Cod"_s).value());
        if (const auto refusal = amountRefusal())
            throw db::DataError(refusal->message);
    };
}

std::optional<CaixaMovement::AmountRefusal> CaixaMovement::amountRefusal() const
{
    // An entry being added to an empty list is still checked; an empty list with nothing pending
    // has no amount to read.
    if (!QryCaixa->isActive() || (QryCaixa->isEmpty() && !QryCaixa->isEditing()))
        return std::nullopt;
    for (const auto& [column, name] : {std::pair{u"Credito"_s, u"crédito"_s}, std::pair{u"Debito"_s, u"débito"_s}}) {
        const db::Field& amount = QryCaixa->field(column);
        // An empty amount passes, 0.01 passes, 0.00 and -5.00 are refused. Credito comes first, so
        // it is the column named when both are wrong.
        if (!amount.isNull() && !(amount.asMoney() > db::Money()))
            return AmountRefusal{column, u"O valor do %1 deve ser maior que zero!"_s.arg(name)};
    }
    return std::nullopt;
}

void CaixaMovement::open()
{
    OpenPeriod::open();
    QryCaixa->last();
}

void CaixaMovement::rereadPeriod()
{
    QryCaixaFech->close();
    QryCaixaFech->open();
    refreshTotals();
}

void CaixaMovement::rereadAt(const db::Value& cod)
{
    QryCaixaFech->close();
    QryCaixaFech->open();
    // The list comes before the sums: refreshTotals() emits totalsChanged, and whoever listens
    // then counts the list, which must already be the new one.
    reopenAt(cod);
    refreshTotals();
    // Reached only when the reads above succeeded; an error among them leaves the flag as it was.
    listBehind_ = false;
}

void CaixaMovement::refresh()
{
    if (QryCaixa->isEditing()) {
        // The operator's pending entry first; the balance is the new
        // period's already.
        listBehind_ = true;
        rereadPeriod();
        return;
    }
    // Taken before the list is closed. A null value makes reopenAt() settle on the first entry.
    const db::Value cod = QryCaixa->isActive() && !QryCaixa->isEmpty() ? QryCaixa->field(u"Cod"_s).value() : db::Value();
    rereadAt(cod);
}

void CaixaMovement::refuseUnlessOpen(const db::Value& cod)
{
    // Asks the file and not the list, because the row may have been confirmed or removed since the
    // list was read.
    const db::Value open = connection_->scalar(u"SELECT 1 FROM Caixa WHERE Cod = ?1 AND Ok = 0 AND CdTipo IN (2, 3)"_s, {cod});
    if (open.isNull()) {
        listBehind_ = true;
        throw db::DataError(QryCaixa->isEditing() ? NoLongerOpenToSave : NoLongerOpen);
    }
}

void CaixaMovement::newEntry(EntryKind kind)
{
    QryCaixa->append();
    QryCaixa->field(u"CdTipo"_s).setInteger(kind);
    QryCaixa->field(u"Ok"_s).setBoolean(false);
}

void CaixaMovement::kindChosen()
{
    if (!QryCaixa->isEditing())
        return;
    db::Field& credit = QryCaixa->field(u"Credito"_s);
    db::Field& debit = QryCaixa->field(u"Debito"_s);
    const qint64 kind = QryCaixa->field(u"CdTipo"_s).asInteger();
    // With 50.00 in Debito, choosing Credit gives Credito 50.00 and an empty Debito. When the
    // other column is empty nothing moves, so choosing the same kind twice keeps the amount.
    if (kind == Credit && !debit.isNull()) {
        credit.setMoney(debit.asMoney());
        debit.clear();
    } else if (kind == Debit && !credit.isNull()) {
        debit.setMoney(credit.asMoney());
        credit.clear();
    }
}

void CaixaMovement::save()
{
    QryCaixa->post();
    rereadAt(QryCaixa->field(u"Cod"_s).value());
}

void CaixaMovement::cancel()
{
    QryCaixa->cancel();
    if (listBehind_)
        refresh();
}

void CaixaMovement::remove()
{
    if (!QryCaixa->isActive() || QryCaixa->isEmpty())
        return;
    if (QryCaixa->isEditing())
        QryCaixa->cancel();
    db::Dataset& entry = *QryCaixa;
    const db::Value cod = entry.field(u"Cod"_s).value();
    try {
        db::HeldControls held{QryCaixa};
        db::Transaction removal(*connection_);
        connection_->exec(LogRemoval, {cod, now()});
        // The INSERT copies one row while the entry is open and none otherwise, so the count of
        // changed rows also serves as the test that it is still open.
        if (connection_->changes() != 1) {
            listBehind_ = true;
            throw db::DataError(NoLongerOpen);
        }
        entry.edit();
        entry.field(u"Data"_s).clear();
        entry.field(u"Doc"_s).setString(u"0"_s);
        entry.field(u"Historico"_s).setString(u"0"_s);
        entry.field(u"Obs"_s).clear();
        for (const char* column : {"Conta1", "Conta2", "Conta3", "CdFormaPagto"})
            entry.field(QString::fromLatin1(column)).setInteger(0);
        entry.field(u"CdTipo"_s).setInteger(Removed);
        for (const char* column : {"Credito", "Debito", "Saldo"})
            entry.field(QString::fromLatin1(column)).clear();
        entry.field(u"Ok"_s).setBoolean(false);
        // The hook runs here too. It passes because the stored row keeps kind 2 or 3 until this
        // post writes it, and because empty amounts are not refused.
        entry.post();
        removal.commit();
    } catch (...) {
        // The file and the list are as they were; the entry stays current.
        if (entry.isEditing())
            entry.cancel();
        throw;
    }
    const bool last = entry.recNo() >= entry.recordCount();
    // Found before the list is read again, while the removed row still marks the place. Of three
    // entries, removing the second makes the third current; removing the third gives null, hence
    // the first.
    const db::Value next = last ? db::Value() : (entry.next(), entry.field(u"Cod"_s).value());
    rereadAt(next);
}

} // namespace cashbook
