#include "platform/db/dataset/Dataset.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/KeyedReread.h"
#include "platform/db/dataset/RowReader.h"
#include "platform/db/engine/SqlText.h"

#include <algorithm>

// What a dataset reads: its table or query, its fields, opening and
// closing, the order of its rows, and rows read again by key. The cursor
// and the edit states are in Dataset.cpp.

namespace db {

// ------------------------------------------------------------------ setup

Dataset::Dataset(Connection* connection, QObject* parent, const QString& name)
    : QObject(parent)
{
    setObjectName(name);
    setConnection(connection);
}

Dataset::~Dataset()
{
    // No events run while the screen that owns the dataset goes away.
    beforeClose = afterClose = nullptr;
    // No notification goes out from here: the controls may be going away in
    // the same teardown; they hold the dataset through a guarded pointer.
    for (const auto& source : sources_) {
        if (source)
            source->dataset_ = nullptr;
    }
    if (master_ && master_->dataset()) {
        auto& list = master_->dataset()->details_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void Dataset::setConnection(Connection* connection)
{
    if (connection_ == connection)
        return;
    close();
    if (connection_)
        disconnect(connection_, nullptr, this, nullptr);
    connection_ = connection;
    if (connection_) {
        connect(connection_, &Connection::closing, this, &Dataset::close);
        // A server's connection made again: what was read before may have
        // changed meanwhile. Read once the action under way has ended; a row
        // being edited keeps its edits. Rows that cannot be read now (the
        // server gone again) leave the list closed, as any failed reading
        // does; the screen's next reading opens it.
        connect(
            connection_, &Connection::reconnected, this,
            [this] {
                if (!isActive() || isEditing() || (connection_ && connection_->inTransaction()))
                    return;
                try {
                    reopen();
                } catch (const Error&) {
                }
            },
            Qt::QueuedConnection);
    }
}

void Dataset::setTableName(const QString& table)
{
    close();
    statements_.setTable(table);
}

void Dataset::setColumnNames(const QStringList& columns)
{
    close();
    statements_.setColumns(columns);
}

void Dataset::setIndexFieldNames(const QString& names)
{
    // On an open table a name that is not a field is refused before
    // anything changes.
    const auto keys = isActive() ? parseOrder(names, true) : RowOrder::Keys();
    statements_.setIndexFieldNames(names);
    if (isActive() && sort_.isEmpty()) {
        rowOrder_.setKeys(keys);
        applySort();
    }
}

void Dataset::setFilter(const QString& filter)
{
    if (statements_.filter() == filter)
        return;
    statements_.setFilter(filter);
    if (isActive())
        reopen();
}

void Dataset::setMasterLink(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    if (master_ && master_->dataset()) {
        auto& list = master_->dataset()->details_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    master_ = master;
    masterFields_ = sql::splitNames(masterFields);
    statements_.setDetailFields(sql::splitNames(detailFields));
    statements_.setMasterParams({});
    if (master_ && master_->dataset())
        master_->dataset()->details_.push_back(this);
}

void Dataset::setMasterParams(DataSource* master, const QString& masterFields)
{
    setMasterLink(master, masterFields, {});
    statements_.setMasterParams(masterFields_);
}

void Dataset::setSql(const QString& sql)
{
    setSqlLines(sql.split(QLatin1Char('\n')));
}

void Dataset::setSqlLines(const QStringList& lines)
{
    close();
    statements_.setSqlLines(lines);
}

void Dataset::setSqlLine(int index, const QString& line)
{
    close();
    statements_.setSqlLine(index, line);
}

void Dataset::setParam(const QString& name, const Value& value)
{
    statements_.setParam(name, value);
}

void Dataset::setParam(const QString& name, const QDateTime& value)
{
    setParam(name, value.date().isValid() ? Value(packed::toSqlText(packed::fromDateTime(value))) : Value());
}

void Dataset::setParam(const QString& name, const QDate& value)
{
    setParam(name, QDateTime(value, QTime(0, 0)));
}

void Dataset::setSort(const QString& sort)
{
    const auto keys = parseOrder(sort, isActive());
    sort_ = sort;
    if (isActive()) {
        rowOrder_.setKeys(sort.trimmed().isEmpty() ? parseOrder(statements_.indexFieldNames(), false) : keys);
        applySort();
    }
}

// ---------------------------------------------------------------- fields

Field* Dataset::findField(const QString& name) const
{
    return fields_.find(name);
}

QList<Value> Dataset::valuesOf(const QString& fieldName) const
{
    const Field* f = findField(fieldName);
    if (!f)
        raise(QStringLiteral("Field '%1' not found").arg(fieldName));
    QList<Value> values;
    values.reserve(recordCount());
    for (int p = 0; p < recordCount(); ++p)
        values.append(atPosition(p, [f] { return f->value(); }));
    return values;
}

Field& Dataset::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    if (isActive())
        raise(QStringLiteral("Field '%1' not found").arg(name));
    return declareField(name, FieldKind::Unknown);
}

Field& Dataset::declareField(const QString& name, FieldKind kind, int size)
{
    return fields_.declare(name, kind, size);
}

Field& Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* lookupDataset,
                               const QString& lookupKey, const QString& lookupResult, int size)
{
    return fields_.addLookup(name, keyField, lookupDataset, lookupKey, lookupResult, size);
}

Field& Dataset::addCalculatedField(const QString& name, FieldKind kind, int size)
{
    return fields_.addCalculated(name, kind, size);
}

// ------------------------------------------------------------ open, close

QList<Value> Dataset::masterValues() const
{
    QList<Value> values;
    Dataset* master = master_ ? master_->dataset() : nullptr;
    for (const QString& name : masterFields_) {
        Field* f = master && master->isActive() ? master->findField(name) : nullptr;
        values.append(f && (!master->isEmpty() || master->isEditing()) ? f->value() : Value());
    }
    return values;
}

bool Dataset::matchesNothing(const QList<Value>& master) const
{
    // The same on either engine, so the rows are not asked for: a detail
    // left without its master row (the last order received) costs no read.
    const bool linked = statements_.isTable() ? !statements_.detailFields().isEmpty() : statements_.hasMasterParams();
    return linked && std::any_of(master.begin(), master.end(), [](const Value& v) { return v.isNull(); });
}

void Dataset::setUpFields(Statement& stmt, const QString& sql)
{
    // The statement of the last opening has the same columns: its fields
    // are set up already (a parameter query asked again and again, as the
    // order screen's duplicate check and totals are). Columns whose kind
    // only their values tell are set up each time.
    if (fields_.isSetUpFor(sql))
        return;
    fields_.setSetUpFor({});
    fields_.setUp(stmt, *connection_, statements_.table());
    const auto& list = fields_.list();
    const bool kindsKnown = std::none_of(list.begin(), list.end(), [](const Field* f) {
        return f->role() == FieldRole::Data && f->kind() == FieldKind::Unknown;
    });
    if (kindsKnown)
        fields_.setSetUpFor(sql);
}

std::vector<int> Dataset::readAll()
{
    std::vector<int> order;
    if (!readInIndexOrder(order)) {
        const QString sql = statements_.select();
        Statement stmt = connection_->prepare(sql);
        const QList<Value> master = masterValues();
        statements_.bind(stmt, master);
        setUpFields(stmt, sql);
        if (matchesNothing(master))
            readNoRows(fields_.columns(stmt.columnCount()), store_);
        else
            readRows(stmt, fields_.columns(stmt.columnCount()), store_);
        order.resize(size_t(store_.rowCount()));
        for (int i = 0; i < store_.rowCount(); ++i)
            order[size_t(i)] = i;
    }
    // A sort naming no field of the rows leaves the dataset closed.
    rowOrder_.setKeys(parseOrder(sort_.isEmpty() ? statements_.indexFieldNames() : sort_, !sort_.isEmpty()));
    return order;
}

// A table in an index order, keyed by its integer row key: the rows are read
// in the order they are stored, and their order is the order of the keys
// read from the index alone. In a table of a million products, visiting the
// rows in name order costs more than reading them all twice over.
bool Dataset::readInIndexOrder(std::vector<int>& order)
{
    if (!statements_.isTable() || sql::splitNames(statements_.indexFieldNames()).isEmpty())
        return false;
    const QList<Value> master = masterValues();
    const QString sql = statements_.selectInStoredOrder();
    Statement rows = connection_->prepare(sql);
    statements_.bind(rows, master);
    setUpFields(rows, sql);
    const Field* key = fields_.keyField();
    if (!key || key->role() != FieldRole::Data || (key->kind() != FieldKind::AutoInc && key->kind() != FieldKind::Integer))
        return false;
    const int keyColumn = key->index();
    order.clear();
    if (matchesNothing(master)) {
        readNoRows(fields_.columns(rows.columnCount()), store_);
        return true;
    }

    Statement keys = connection_->prepare(statements_.selectKeysInOrder(key->baseColumn()));
    statements_.bind(keys, master);
    // The keys' statement is stepped first and stays active while the rows
    // are read, so that both read the same state of the file.
    bool moreKeys = keys.step();
    readRows(rows, fields_.columns(rows.columnCount()), store_);
    const int count = store_.rowCount();

    // Rows in stored order are in key order: a key is found by halving.
    bool ascending = true;
    for (int row = 1; row < count && ascending; ++row)
        ascending = store_.intAt(row - 1, keyColumn) < store_.intAt(row, keyColumn);
    QHash<qint64, int> byKey;
    if (!ascending) {
        byKey.reserve(count);
        for (int row = 0; row < count; ++row)
            byKey.insert(store_.intAt(row, keyColumn), row);
    }
    // Keys with no gap (products numbered 1, 2, 3...) give a key's row by
    // subtraction, with no halving over a million keys.
    const qint64 firstKey = count > 0 ? store_.intAt(0, keyColumn) : 0;
    const bool dense = ascending && count > 0 && store_.intAt(count - 1, keyColumn) - firstKey == count - 1;
    const auto rowOf = [&](qint64 k) {
        if (dense)
            return k >= firstKey && k - firstKey < count ? int(k - firstKey) : -1;
        if (!ascending)
            return byKey.value(k, -1);
        int low = 0, high = count;
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (store_.intAt(mid, keyColumn) < k)
                low = mid + 1;
            else
                high = mid;
        }
        return low < count && store_.intAt(low, keyColumn) == k ? low : -1;
    };

    order.reserve(size_t(count));
    std::vector<unsigned char> listed(size_t(count), 0);
    for (; moreKeys; moreKeys = keys.step()) {
        const int row = keys.isNull(0) ? -1 : rowOf(keys.intAt(0));
        if (row >= 0 && !listed[size_t(row)]) {
            listed[size_t(row)] = 1;
            order.push_back(row);
        }
    }
    // An engine that gives each statement a moment of its own may show a
    // row to one of the two only: a row without its key in the order takes
    // its place by the order's fields, a key without its row is passed over.
    if (int(order.size()) < count) {
        RowOrder byIndex(store_);
        byIndex.setKeys(parseOrder(statements_.indexFieldNames(), false));
        for (int row = 0; row < count; ++row)
            if (!listed[size_t(row)])
                byIndex.place(order, row, int(order.size()), -1);
    }
    return true;
}

void Dataset::open()
{
    if (isActive())
        return;
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    if (statements_.isEmpty())
        raise(QStringLiteral("No SQL statement or table name"));
    if (beforeOpen)
        beforeOpen(*this);
    std::vector<int> order;
    try {
        order = readAll();
    } catch (...) {
        store_.clear();
        throw;
    }
    openedMasterValues_ = masterValues();
    dropIndexes();
    order_ = std::move(order);

    state_ = DatasetState::Browse;
    if (!sort_.isEmpty())
        rowOrder_.sort(order_);
    position_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    modified_ = false;
    ++openCount_;
    ++generation_;
    calcValues_.clear();
    calcRow_ = -2;

    if (afterOpen)
        afterOpen(*this);
    tell(All);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    if (beforeClose)
        beforeClose(*this);
    state_ = DatasetState::Inactive;
    store_.clear();
    order_.clear();
    dropIndexes();
    buffer_.clear();
    position_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    ++openCount_;
    ++generation_;
    if (afterClose)
        afterClose(*this);
    tell(All);
}

void Dataset::reopen()
{
    Field* key = fields_.keyField();
    const Value keyValue = isActive() && key && !isEmpty() && !isEditing() ? key->value() : Value();
    const QString keyName = key ? key->name() : QString();
    if (isEditing())
        cancel();
    close();
    open();
    if (!keyValue.isNull() && findField(keyName))
        locate(keyName, keyValue);
}

// ------------------------------------------------------- rows read again

void Dataset::refreshRows(const QList<Value>& keys)
{
    rereadRows(keys, true);
}

void Dataset::forgetRows(const QList<Value>& keys)
{
    rereadRows(keys, false);
}

void Dataset::rereadRows(const QList<Value>& keys, bool read)
{
    checkBrowseMode();
    Field* key = fields_.keyField();
    if (!statements_.isTable() || !key)
        raise(QStringLiteral("Só as linhas de uma tabela com chave podem ser lidas novamente"));

    KeyedReread reread(store_, key->index());
    if (!reread.want(keys))
        return;
    const QList<Value> master = masterValues();
    const auto select = [&](const QList<Value>& chunkKeys) {
        Statement stmt = connection_->prepare(
            statements_.select(StatementBuilder::keyIn(key->baseColumn(), int(chunkKeys.size()))));
        statements_.bind(stmt, master, chunkKeys);
        return stmt;
    };
    // Rows not read are rows the database no longer gives.
    if (read && !reread.fetch(select, cellLoads(fields_.columns(store_.columnCount()), store_)))
        raise(QStringLiteral("As colunas da tabela mudaram desde que ela foi aberta"));

    const int current = currentRow();
    const int rowsBefore = store_.rowCount();
    // The index over an integer key is built by the first re-read and kept
    // with the rows from then on: each later one finds its k rows by k
    // look-ups, however long the list (a table of a million products was
    // walked row by row for a receipt's 50 lines).
    const RowIndex* keyIndex = store_.storage(key->index()) == RowStore::Storage::Int ? &indexOf(key->index())
                                                                                      : existingIndex(key->index());
    KeyedReread::Outcome outcome = reread.apply(order_, rowOrder_, keyIndex);
    if (!outcome.changed && outcome.dropped.empty())
        return;
    for (const int row : outcome.dropped)
        indexRowRemoved(row);
    for (const auto& [row, column, before] : outcome.old)
        indexCellChanged(row, column, before);
    for (int row = rowsBefore; row < store_.rowCount(); ++row)
        indexRowAdded(row);
    const bool orderChanged = !outcome.dropped.empty() || !outcome.toPlace.empty();
    std::vector<int> orderBefore;
    if (orderChanged) {
        orderBefore = order_;
        // The dropped rows leave the list, and so do the rows to be placed
        // again, so that the others stay sorted while each finds its place.
        std::vector<int> leaving = outcome.dropped;
        leaving.insert(leaving.end(), outcome.toPlace.begin(), outcome.toPlace.end());
        std::sort(leaving.begin(), leaving.end());
        const auto leaves = [&](int row) { return std::binary_search(leaving.begin(), leaving.end(), row); };
        order_.erase(std::remove_if(order_.begin(), order_.end(), leaves), order_.end());
    }
    for (const int row : outcome.toPlace)
        placeInOrder(row, int(order_.size()), -1);

    recordUndo([old = std::move(outcome.old), orderChanged, orderBefore = std::move(orderBefore)](Dataset& d) {
        const int row = d.currentRow();
        for (const auto& [r, c, value] : old)
            d.store_.set(r, c, value);
        if (orderChanged) {
            d.order_ = orderBefore;
            const auto it = std::find(d.order_.begin(), d.order_.end(), row);
            if (it != d.order_.end())
                d.position_ = int(it - d.order_.begin());
        }
    });

    // Found through the positions kept, not by a walk of the list.
    if (const int at = current >= 0 ? positionOf(current) : -1; at >= 0)
        position_ = at;
    settleCursor();
    ++generation_;
    tell(Layout | Data);
}

// ------------------------------------------------------------------ order

RowOrder::Keys Dataset::parseOrder(const QString& text, bool strict) const
{
    QString unknown;
    RowOrder::Keys keys = RowOrder::parse(
        text,
        [this](const QString& name) -> const Field* {
            const Field* f = findField(name);
            return f && f->role() == FieldRole::Data ? f : nullptr;
        },
        &unknown);
    if (!unknown.isEmpty() && strict)
        raise(QStringLiteral("Field '%1' not found").arg(unknown));
    return keys;
}

void Dataset::applySort()
{
    const int row = currentRow();
    rowOrder_.sort(order_);
    if (row >= 0)
        position_ = int(std::find(order_.begin(), order_.end(), row) - order_.begin());
    ++generation_;
    tell(Layout | Data);
}

} // namespace db
