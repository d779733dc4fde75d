/*
 * Keeps the rows of one table or query in memory and lets callers walk, sort, search and edit
 * them. open() runs a SELECT, matches the fields to its columns and copies the rows into store_,
 * where a row keeps its number until close(); order_ lists those numbers in the order shown, and
 * position_ is a place in order_. edit() and insert() work on buffer_, a single row's values,
 * until post() writes it to the database first and to store_ after, or cancel() drops it. Inside a
 * transaction, changes to the rows leave undo steps with the connection, so that a rollback
 * restores the list as well as the file. generation_ rises when values may have changed, which is
 * how cached lookup and calculated values are known to be stale.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/TextCompare.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <algorithm>
#include <tuple>

namespace db {
namespace {

// Makes a name one SQL identifier, whatever it contains: spaces and reserved words are held by the
// quotes, and an inner quote is doubled, so a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList splitNames(const QString& names)
{
    // Called on every locate: split by hand rather than building a regular
    // expression each time.
    QStringList out;
    qsizetype start = 0;
    // The loop runs one step past the last character to close the final name, which has no
    // separator after it: in "A; B" the step i = 4 cuts " B", trimmed to "B".
    for (qsizetype i = 0; i <= names.size(); ++i) {
        if (i < names.size() && names[i] != u';' && names[i] != u',')
            continue;
        const QStringView part = QStringView(names).mid(start, i - start).trimmed();
        // Empty parts are dropped, so "A;;B" gives two names and a blank text gives none.
        if (!part.isEmpty())
            out.append(part.toString());
        start = i + 1;
    }
    return out;
}

// The filters of the program are written as the data layer it grew up with
// wrote them: True and False are words. SQLite of this version has no such
// literals, so they become 1 and 0 outside quoted text.
QString translateFilter(const QString& filter)
{
    QString out;
    out.reserve(filter.size());
    // Null while outside quoted text, otherwise the character that will end it.
    QChar quote;
    for (qsizetype i = 0; i < filter.size();) {
        const QChar c = filter.at(i);
        if (!quote.isNull()) {
            out.append(c);
            // A doubled quote, as in 'a''b', closes the text here and opens it again at the next
            // character. Nothing lies between the two, so no part of the text is taken for a word.
            if (c == quote)
                quote = QChar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out.append(c);
            ++i;
            continue;
        }
        if (c.isLetter() || c == u'_') {
            // The whole word is taken before it is compared, so a column named TrueCost is copied
            // as it stands.
            qsizetype j = i;
            while (j < filter.size() && (filter.at(j).isLetterOrNumber() || filter.at(j) == u'_'))
                ++j;
            const QStringView word = QStringView(filter).mid(i, j - i);
            // A word after a colon is a parameter: ":true" must keep its name, or bindParams()
            // would not find its value.
            const bool colon = i > 0 && filter.at(i - 1) == u':';
            if (!colon && word.compare(u"true", Qt::CaseInsensitive) == 0)
                out.append(u'1');
            else if (!colon && word.compare(u"false", Qt::CaseInsensitive) == 0)
                out.append(u'0');
            else
                out.append(word);
            i = j;
            continue;
        }
        out.append(c);
        ++i;
    }
    return out;
}

// What a column's declaration tells about its field. The size is 0 unless a character type states
// a length.
struct KindOfColumn
{
    FieldKind kind;
    int size;
};

// The first match wins, so the order of the tests matters: SMALLINT contains INT and would become
// Integer if INT were asked first. An empty declaration, which is what an expression column has,
// gives Unknown, and loadRows() then decides from the first value.
KindOfColumn kindFromDeclaredType(const QString& declared, bool primaryKey)
{
    const QString t = declared.toUpper();
    if (t.isEmpty())
        return {FieldKind::Unknown, 0};
    // In an ordinary SQLite table a lone INTEGER primary key is the rowid, which the engine
    // numbers when an insert leaves it out. AutoInc makes the field read-only in setupFields() and
    // lets post() accept it empty.
    if (primaryKey && t.startsWith(QLatin1String("INTEGER")))
        return {FieldKind::AutoInc, 0};
    if (t.contains(QLatin1String("CURRENCY")))
        return {FieldKind::Currency, 0};
    if (t.contains(QLatin1String("BOOLEAN")))
        return {FieldKind::Boolean, 0};
    if (t.contains(QLatin1String("DATETIME")))
        return {FieldKind::DateTime, 0};
    if (t.contains(QLatin1String("WORD")))
        return {FieldKind::Word, 0};
    if (t.contains(QLatin1String("SMALLINT")))
        return {FieldKind::SmallInt, 0};
    if (t.contains(QLatin1String("MEMO")))
        return {FieldKind::Memo, 0};
    if (t.contains(QLatin1String("CHAR"))) {
        const int open = int(t.indexOf(u'(')), close = int(t.indexOf(u')'));
        // For VARCHAR(40) the brackets are at 7 and 10, so two characters from 8 are read, giving
        // 40. Without brackets, or with something that is not a whole number between them, the
        // size is 0.
        const int size = open > 0 && close > open ? t.mid(open + 1, close - open - 1).trimmed().toInt() : 0;
        return {FieldKind::String, size};
    }
    if (t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("DOUB")))
        return {FieldKind::Float, 0};
    if (t.contains(QLatin1String("INT")))
        return {FieldKind::Integer, 0};
    if (t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB")))
        return {FieldKind::Memo, 0};
    return {FieldKind::Unknown, 0};
}

// Used for a column that declares no known type. The first row settles the kind for the whole
// column; a first value that is neither an integer nor a text, a null included, gives Float.
FieldKind kindFromValueType(int type)
{
    switch (type) {
    case SQLITE_INTEGER: return FieldKind::LargeInt;
    case SQLITE_TEXT: return FieldKind::Memo;
    default: return FieldKind::Float;
    }
}

// Dates, booleans, currency and the integer kinds share the 64-bit integer cell. A date is text in
// the database and a packed number here; loadRows() and writeRow() convert between the two.
RowStore::Storage storageOf(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Float: return RowStore::Storage::Real;
    case FieldKind::String:
    case FieldKind::Memo:
    case FieldKind::Unknown: return RowStore::Storage::Text;
    default: return RowStore::Storage::Int;
    }
}

// A key of a lookup, whatever kind it is stored as: a salesperson's
// neighbourhood kept as the text "7" finds neighbourhood 7.
QString lookupKeyText(const Value& v)
{
    if (v.isText())
        return v.toText().trimmed();
    if (v.isReal()) {
        // A whole number is written without a fraction, so 7.0 and the integer 7 both give "7" and
        // find the same entry. Other values get 17 significant digits, enough to keep two
        // different doubles apart.
        const double d = v.toReal();
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'g', 17);
    }
    return QString::number(v.toInt());
}

} // namespace

// ------------------------------------------------------------------ setup

Dataset::Dataset(Connection* connection, QObject* parent, const QString& name)
    : QObject(parent)
{
    // raise() puts this name in front of its messages.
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
    // Done while the guarded pointers in the master's list still compare equal to this object; the
    // QObject destructor, which runs later, sets them to null and the entry could no longer be
    // found.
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
    // Connection::close() emits closing before it finalizes statements or shuts the engine, so
    // close handlers of the dataset still find an open database.
    if (connection_)
        connect(connection_, &Connection::closing, this, &Dataset::close);
}

// A table name and a free statement exclude each other: setTableName() and setSqlLines() each
// clear what the other set, and selectSql() looks at the table name first.
void Dataset::setTableName(const QString& table)
{
    close();
    table_ = table;
    sql_.clear();
}

void Dataset::setColumnNames(const QStringList& columns)
{
    close();
    columnNames_ = columns;
}

void Dataset::setIndexFieldNames(const QString& names)
{
    // On an open table a name that is not a field is refused before
    // anything changes.
    const auto keys = isActive() ? parseOrder(names, true) : std::vector<std::pair<int, bool>>();
    indexFieldNames_ = names;
    // An order given by setSort() outranks the index names. They are then only remembered, and
    // take effect when the sort is cleared.
    if (isActive() && sort_.isEmpty()) {
        orderKeys_ = keys;
        applySort();
    }
}

void Dataset::setFilter(const QString& filter)
{
    if (filter_ == filter)
        return;
    filter_ = filter;
    // The filter is part of the SELECT, so the rows must be read again. reopen() cancels a pending
    // edit, and otherwise returns to the same row if the new filter still lists it.
    if (isActive())
        reopen();
}

// Rows already read are not touched; the link enters the SELECT at the next open().
void Dataset::setMasterLink(DataSource* master, const QString& masterFields, const QString& detailFields)
{
    if (master_ && master_->dataset()) {
        auto& list = master_->dataset()->details_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    master_ = master;
    // The two lists are paired by position: the first detail field is compared with the value of
    // the first master field, and so on.
    masterFields_ = splitNames(masterFields);
    detailFields_ = splitNames(detailFields);
    // From now on the master's notifyData() calls masterChanged() here, which reads the rows again
    // when a linked value differs.
    if (master_ && master_->dataset())
        master_->dataset()->details_.push_back(this);
}

void Dataset::setSql(const QString& sql)
{
    setSqlLines(sql.split(QLatin1Char('\n')));
}

void Dataset::setSqlLines(const QStringList& lines)
{
    close();
    sql_ = lines;
    table_.clear();
}

void Dataset::setSqlLine(int index, const QString& line)
{
    close();
    while (sql_.size() <= index)
        sql_.append(QString());
    sql_[index] = line;
}

// Names are given without the colon and kept in lower case, as bindParams() asks for them. Setting
// a value does not read the rows again: it counts at the next open(), while refreshRows() and
// rowPassesFilter() use whatever is set when they run.
void Dataset::setParam(const QString& name, const Value& value)
{
    params_.insert(name.toLower(), value);
}

void Dataset::setParam(const QString& name, const QDateTime& value)
{
    // The date is passed as the same text that writeRow() stores, so that SQL compares like with
    // like. An invalid date becomes null.
    setParam(name, value.date().isValid() ? Value(packed::toSqlText(packed::fromDateTime(value))) : Value());
}

void Dataset::setParam(const QString& name, const QDate& value)
{
    setParam(name, QDateTime(value, QTime(0, 0)));
}

void Dataset::setSort(const QString& sort)
{
    // Parsed before anything is assigned: on an open dataset an unknown name throws here and the
    // old sort stays. On a closed one the fields may not exist yet, so open() makes the check.
    const auto keys = parseOrder(sort, isActive());
    sort_ = sort;
    if (isActive()) {
        // An empty sort falls back to the index names; if these give no keys either, applySort()
        // restores the order in which the rows were read.
        orderKeys_ = sort.trimmed().isEmpty() ? parseOrder(indexFieldNames_, false) : keys;
        applySort();
    }
}

// ---------------------------------------------------------------- fields

Field* Dataset::findField(const QString& name) const
{
    // The program names fields as they are spelt: that look-up costs no
    // lower-casing, which every bound control pays on every change.
    if (Field* f = fieldsBySpelling_.value(name, nullptr))
        return f;
    // A name spelt in another case is still found here, at the cost of lower-casing it. Null means
    // there is no such field.
    return fieldsByName_.value(name.toLower(), nullptr);
}

// Gives one value for each listed row, in the order shown. atPosition() makes the field read row p
// while the cursor stays where it is, so no scroll handler runs and a pending edit is left alone.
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

void Dataset::nameField(Field* f)
{
    fieldsByName_.insert(f->name_.toLower(), f);
    fieldsBySpelling_.insert(f->name_, f);
}

Field& Dataset::field(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    // On a closed dataset a missing name is not an error: a field without a kind is created, so it
    // can be set up before the columns are known. setupFields() completes it when a column of that
    // name arrives.
    if (isActive())
        raise(QStringLiteral("Field '%1' not found").arg(name));
    return declareField(name, FieldKind::Unknown);
}

Field& Dataset::declareField(const QString& name, FieldKind kind, int size)
{
    // The set of fields changes, so the next open() must run setupFields() even if the SQL text is
    // the same as last time.
    fieldsSetUpFor_.clear();
    Field* f = findField(name);
    if (!f) {
        // ownedFields_ keeps the field for the life of the dataset, while fieldList_ and the two
        // name tables hold plain pointers to it. A reference handed out therefore stays valid
        // across close() and open().
        ownedFields_.push_back(std::make_unique<Field>(*this, name, kind, FieldRole::Data));
        f = ownedFields_.back().get();
        nameField(f);
        fieldList_.push_back(f);
    }
    f->kind_ = kind;
    f->size_ = size;
    // A kind given by the program is kept by setupFields(); Unknown leaves the choice to the
    // column.
    f->declared_ = kind != FieldKind::Unknown;
    return *f;
}

// keyField names a field of this dataset; lookupKey and lookupResult name fields of the other one.
// The value is found by lookupValue() at each read and has no cell in store_, hence the field is
// read-only.
Field& Dataset::addLookupField(const QString& name, const QString& keyField, Dataset* lookupDataset,
                               const QString& lookupKey, const QString& lookupResult, int size)
{
    fieldsSetUpFor_.clear();
    ownedFields_.push_back(std::make_unique<Field>(*this, name, FieldKind::String, FieldRole::Lookup));
    Field* f = ownedFields_.back().get();
    f->size_ = size;
    f->keyField_ = keyField;
    f->lookupDataset_ = lookupDataset;
    f->lookupKey_ = lookupKey;
    f->lookupResult_ = lookupResult;
    f->readOnly_ = true;
    nameField(f);
    fieldList_.push_back(f);
    return *f;
}

Field& Dataset::addCalculatedField(const QString& name, FieldKind kind, int size)
{
    fieldsSetUpFor_.clear();
    ownedFields_.push_back(std::make_unique<Field>(*this, name, kind, FieldRole::Calculated));
    Field* f = ownedFields_.back().get();
    f->size_ = size;
    // For a calculated field index_ is a slot in calcValues_, not a column. Slots follow the order
    // of creation: with two calculated fields already there, the new one gets slot 2.
    int slot = 0;
    for (const auto& other : ownedFields_)
        if (other->role_ == FieldRole::Calculated && other.get() != f)
            ++slot;
    f->index_ = slot;
    nameField(f);
    fieldList_.push_back(f);
    return *f;
}

// ------------------------------------------------------------ open, close

QString Dataset::selectSql(const QString& extraCondition) const
{
    // A free statement goes out as written: filter, master link, index names and extra condition
    // are added only to the SELECT built for a table.
    if (table_.isEmpty())
        return sql_.join(QLatin1Char('\n'));

    QString columns = QStringLiteral("*");
    if (!columnNames_.isEmpty()) {
        QStringList list;
        for (const QString& c : columnNames_)
            list.append(quoted(c));
        columns = list.join(QStringLiteral(", "));
    }
    QStringList conditions;
    // The brackets keep an OR inside the filter from reaching the conditions that follow: A = 1 OR
    // B = 2 AND C = 3 would let through rows with A = 1 whatever C is.
    if (!filter_.trimmed().isEmpty())
        conditions.append(QLatin1Char('(') + translateFilter(filter_) + QLatin1Char(')'));
    // The number in the parameter's name is the place in the master lists; bindParams() reads it
    // back.
    for (int i = 0; i < detailFields_.size(); ++i)
        conditions.append(QStringLiteral("%1 = :__master%2").arg(quoted(detailFields_[i])).arg(i));
    if (!extraCondition.isEmpty())
        conditions.append(extraCondition);

    // For a table Items with filter "Paid = False" and detail field OrderId the result is: SELECT
    // * FROM "Items" WHERE (Paid = 0) AND "OrderId" = :__master0 ORDER BY rowid.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, quoted(table_));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // Only the index names are sorted by the engine; an order from setSort() is applied in memory
    // by open().
    const QStringList order = splitNames(indexFieldNames_);
    if (!order.isEmpty()) {
        QStringList list;
        for (const QString& o : order)
            list.append(quoted(o));
        sql += QStringLiteral(" ORDER BY ") + list.join(QStringLiteral(", "));
    } else {
        sql += QStringLiteral(" ORDER BY rowid"); // stored order
    }
    return sql;
}

// Gives one value for each master field, null where the master is missing or closed or lacks the
// field, so that places in the list keep matching the detail fields.
QList<Value> Dataset::masterValues() const
{
    QList<Value> values;
    Dataset* master = master_ ? master_->dataset() : nullptr;
    for (const QString& name : masterFields_) {
        Field* f = master && master->isActive() ? master->findField(name) : nullptr;
        // Nulls from an empty master make the detail empty too, since "=" with a null holds for no
        // row. A master inserting its first row has no listed row yet but does have values in its
        // buffer, hence the test for editing.
        values.append(f && (!master->isEmpty() || master->isEditing()) ? f->value() : Value());
    }
    return values;
}

void Dataset::bindParams(Statement& stmt, const QList<Value>& keys) const
{
    const QList<Value> master = masterValues();
    for (int i = 1; i <= stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        // Both prefixes are eight characters long, so mid(8) leaves the number: "__rowkey12" asks
        // for keys[12]. A name that was not set with setParam() is bound as null.
        if (name.startsWith(QLatin1String("__rowkey")))
            stmt.bind(i, keys.value(name.mid(8).toInt()));
        else if (name.startsWith(QLatin1String("__master")))
            stmt.bind(i, master.value(name.mid(8).toInt()));
        else
            stmt.bind(i, params_.value(name.toLower()));
    }
}

void Dataset::setupFields(Statement& stmt)
{
    sqlite3_stmt* h = stmt.handle();
    const int count = stmt.columnCount();
    std::vector<Field*> dataFields;
    keyField_ = nullptr;
    // Rows are written to one table only. For a query this starts empty and becomes the table of
    // the first result column that is a primary key; if none is, checkCanModify() refuses changes.
    updateTable_ = table_;

    struct Origin
    {
        QString table;
        ColumnInfo info;
        bool known = false;
    };
    std::vector<Origin> origins(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const char* table = sqlite3_column_table_name(h, i);
        const char* column = sqlite3_column_origin_name(h, i);
        // An expression has no table or origin column. It stays unknown and so cannot be written.
        if (!table || !column)
            continue;
        Origin& o = origins[size_t(i)];
        o.table = QString::fromUtf8(table);
        const QString columnName = QString::fromUtf8(column);
        for (const ColumnInfo& info : connection_->columns(o.table)) {
            if (info.name.compare(columnName, Qt::CaseInsensitive) == 0) {
                o.info = info;
                o.known = true;
                break;
            }
        }
        if (updateTable_.isEmpty() && o.known && o.info.primaryKey)
            updateTable_ = o.table;
    }

    // A second pass, because writable_ depends on updateTable_, and the key column that settles it
    // may come after other columns.
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(h, i));
        const Origin& o = origins[size_t(i)];
        const char* declared = sqlite3_column_decltype(h, i);
        const KindOfColumn k = kindFromDeclaredType(declared ? QString::fromUtf8(declared) : QString(),
                                                     o.known && o.info.primaryKey);
        Field* f = findField(name);
        if (f && f->role_ != FieldRole::Data)
            raise(QStringLiteral("Field '%1' is both a column and a lookup or calculated field").arg(name));
        if (!f) {
            ownedFields_.push_back(std::make_unique<Field>(*this, name, k.kind, FieldRole::Data));
            f = ownedFields_.back().get();
            f->size_ = k.size;
            // An empty key is left to the engine to number, and a boolean is stored as 0 when
            // empty, so neither is demanded from the user even if the column is NOT NULL.
            f->required_ = o.known && o.info.notNull && !o.info.primaryKey && k.kind != FieldKind::Boolean;
        } else if (!f->declared_) {
            // The field was asked for by name before opening. It takes the column's kind, but
            // keeps a size that was already set.
            f->kind_ = k.kind;
            if (f->size_ == 0)
                f->size_ = k.size;
            if (o.known && o.info.notNull && !o.info.primaryKey && k.kind != FieldKind::Boolean)
                f->required_ = true;
        }
        f->index_ = i;
        f->primaryKey_ = o.known && o.info.primaryKey;
        // In a join the columns of the other tables can be read, but writeRow() leaves them out of
        // its SQL.
        f->writable_ = o.known && o.table.compare(updateTable_, Qt::CaseInsensitive) == 0;
        // The column's real name, which the SQL of writeRow() needs: for "SELECT Name AS Client"
        // the field is Client and the base column is Name.
        f->baseColumn_ = o.known ? o.info.name : name;
        if (f->kind_ == FieldKind::AutoInc)
            f->readOnly_ = true;
        // The first key column of the table written to. UPDATE, DELETE, refreshRows() and reopen()
        // identify a row by this field alone.
        if (f->primaryKey_ && f->writable_ && !keyField_)
            keyField_ = f;
        dataFields.push_back(f);
    }

    // Fields declared as columns that the rows do not have are a mistake of
    // the program: report it instead of showing empty values.
    std::vector<Field*> list = dataFields;
    for (Field* f : fieldList_) {
        if (f->role_ != FieldRole::Data) {
            list.push_back(f);
            continue;
        }
        if (std::find(dataFields.begin(), dataFields.end(), f) == dataFields.end() && f->declared_)
            raise(QStringLiteral("Field '%1' not found").arg(f->name_));
    }
    // Columns come first, in the order of the SELECT, then the lookup and calculated fields.
    // orderKeys_ holds places in this list, so open() parses the order only after it is rebuilt. A
    // field created without a kind that met no column leaves the list here without an error.
    fieldList_ = list;
    fieldsByName_.clear();
    fieldsBySpelling_.clear();
    for (Field* f : fieldList_)
        nameField(f);
}

// The statement must be bound and not yet stepped.
void Dataset::loadRows(Statement& stmt)
{
    sqlite3_stmt* h = stmt.handle();
    const int count = stmt.columnCount();
    std::vector<Field*> columns(static_cast<size_t>(count));
    for (Field* f : fieldList_)
        if (f->role_ == FieldRole::Data)
            columns[size_t(f->index_)] = f;

    // The first step is taken before the cells are laid out, since columns of unknown kind need a
    // value to look at.
    bool hasRow = stmt.step();
    // Expression columns take their kind from their first value.
    for (Field* f : columns) {
        if (f->kind_ == FieldKind::Unknown)
            f->kind_ = hasRow ? kindFromValueType(sqlite3_column_type(h, f->index_)) : FieldKind::Float;
    }
    // How a cell is read differs from how it is stored only for dates, which come as text and are
    // kept as integers. The choice is made once for each column rather than again for each cell.
    enum class Load : unsigned char { Int, DateTime, Real, Text };
    std::vector<Load> loads(static_cast<size_t>(count));
    std::vector<RowStore::Storage> storages(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        storages[size_t(i)] = storageOf(columns[size_t(i)]->kind_);
        loads[size_t(i)] = columns[size_t(i)]->kind_ == FieldKind::DateTime ? Load::DateTime
            : storages[size_t(i)] == RowStore::Storage::Int                ? Load::Int
            : storages[size_t(i)] == RowStore::Storage::Real               ? Load::Real
                                                                            : Load::Text;
    }
    store_.reset(storages);

    while (hasRow) {
        const int row = store_.appendRow();
        for (int i = 0; i < count; ++i) {
            // Nothing is set for a null, so the cell stays as appendRow() left it.
            if (sqlite3_column_type(h, i) == SQLITE_NULL)
                continue;
            switch (loads[size_t(i)]) {
            case Load::Int: store_.setInt(row, i, sqlite3_column_int64(h, i)); break;
            case Load::Real: store_.setReal(row, i, sqlite3_column_double(h, i)); break;
            case Load::Text: {
                // The text is fetched before its length is asked, so that sqlite3_column_bytes()
                // counts the UTF-8 form just returned.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
                store_.setText(row, i, QString::fromUtf8(text, sqlite3_column_bytes(h, i)));
                break;
            }
            case Load::DateTime: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
                qint64 p;
                // A text that cannot be read as a date leaves the cell null instead of failing the
                // whole opening.
                if (packed::fromSqlText(text, sqlite3_column_bytes(h, i), p))
                    store_.setInt(row, i, p);
                break;
            }
            }
        }
        hasRow = stmt.step();
    }
}

void Dataset::open()
{
    if (isActive())
        return;
    if (!connection_ || !connection_->isOpen())
        throw DatabaseError(DatabaseError::Kind::Sql, QStringLiteral("O banco de dados não está aberto."));
    if (table_.isEmpty() && sql_.join(QString()).trimmed().isEmpty())
        raise(QStringLiteral("No SQL statement or table name"));
    // Runs before the SQL is built and the parameters are bound, so the handler can still change
    // the filter or set parameters for this opening.
    if (beforeOpen)
        beforeOpen(*this);

    try {
        const QString sql = selectSql();
        Statement stmt = connection_->prepare(sql);
        bindParams(stmt);
        // The statement of the last opening has the same columns: its
        // fields are set up already (a parameter query asked again and
        // again, as the order screen's duplicate check and totals are).
        // Columns whose kind only their values tell are set up each time.
        if (sql != fieldsSetUpFor_) {
            // Cleared before the fields are touched: if setupFields() throws halfway, the next
            // open() does not take the half-made fields for finished ones.
            fieldsSetUpFor_.clear();
            setupFields(stmt);
            const bool kindsKnown = std::none_of(fieldList_.begin(), fieldList_.end(), [](const Field* f) {
                return f->role_ == FieldRole::Data && f->kind_ == FieldKind::Unknown;
            });
            if (kindsKnown)
                fieldsSetUpFor_ = sql;
        }
        loadRows(stmt);
        // A sort naming no field of the rows leaves the dataset closed.
        orderKeys_ = parseOrder(sort_.isEmpty() ? indexFieldNames_ : sort_, !sort_.isEmpty());
    } catch (...) {
        // state_ is still Inactive, so only the rows read so far have to go; the dataset counts as
        // closed.
        store_.clear();
        throw;
    }
    // Remembered so that masterChanged() can tell whether the rows still belong to the master's
    // current values.
    openedMasterValues_ = masterValues();
    order_.resize(size_t(store_.rowCount()));
    for (int i = 0; i < store_.rowCount(); ++i)
        order_[size_t(i)] = i;

    state_ = DatasetState::Browse;
    // A table's index names are already in its ORDER BY, so only an order from setSort() is left
    // to do. The stable sort keeps rows with equal keys in the order in which they were read.
    if (!sort_.isEmpty())
        std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
    position_ = order_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.empty();
    modified_ = false;
    // Undo steps carry this number and do nothing once it has changed, since their row numbers
    // belong to another opening.
    ++openCount_;
    ++generation_;
    calcValues_.clear();
    // Here -1 stands for the edit buffer or no row at all, so -2 matches nothing and forces the
    // first calculation.
    calcRow_ = -2;

    if (afterOpen)
        afterOpen(*this);
    notifyState();
    notifyLayout();
    notifyData(nullptr);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::close()
{
    if (!isActive())
        return;
    // The handler still sees the rows and any pending edit, and can post it. After it returns, an
    // unposted buffer is discarded without the cancel handlers.
    if (beforeClose)
        beforeClose(*this);
    state_ = DatasetState::Inactive;
    store_.clear();
    order_.clear();
    buffer_.clear();
    position_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    // Undo steps recorded so far refer to rows that are gone; the new number makes them skip this
    // dataset.
    ++openCount_;
    ++generation_;
    if (afterClose)
        afterClose(*this);
    notifyState();
    notifyLayout();
    // Details hear of it too: masterValues() now gives them nulls, which differ from what they
    // were opened with, so they read again and become empty.
    notifyData(nullptr);
}

void Dataset::reopen()
{
    // The row is remembered by its key, because row numbers do not survive close(). With a pending
    // edit no key is kept: the edit is cancelled and the dataset comes back on its first row.
    const Value key = isActive() && keyField_ && !isEmpty() && !isEditing() ? keyField_->value() : Value();
    // Copied as text, since setupFields() may clear and choose keyField_ again during open().
    const QString keyName = keyField_ ? keyField_->name_ : QString();
    if (isEditing())
        cancel();
    close();
    open();
    // If the row is no longer listed, locate() leaves the cursor on the first row.
    if (!key.isNull() && findField(keyName))
        locate(keyName, key);
}

// ------------------------------------------------------- rows read again

namespace {

// Rows found by their key as the store holds it (an integer, a double or a
// text, after the key field's kind).
class KeyIndex
{
public:
    // Keys are kept apart by type, so the integer 7 and the text "7" are different entries.
    // Callers pass keys through storedKey() first, which gives those of one field the same type.
    void insert(const Value& key, int index)
    {
        if (key.isInt())
            ints_.insert(key.toInt(), index);
        else if (key.isReal())
            reals_.insert(key.toReal(), index);
        else if (key.isText())
            texts_.insert(key.toText(), index);
    }
    // Saves building a Value for each row when refreshRows() walks a long list with integer keys.
    int findInt(qint64 key) const { return ints_.value(key, -1); }
    int find(const Value& key) const
    {
        if (key.isInt())
            return ints_.value(key.toInt(), -1);
        if (key.isReal())
            return reals_.value(key.toReal(), -1);
        if (key.isText())
            return texts_.value(key.toText(), -1);
        return -1;
    }
    bool isEmpty() const { return ints_.isEmpty() && reals_.isEmpty() && texts_.isEmpty(); }

private:
    QHash<qint64, int> ints_;
    QHash<double, int> reals_;
    QHash<QString, int> texts_;
};

// A key given by the program in the form the store keeps it; null when the
// key field cannot hold it.
Value storedKey(const Value& key, RowStore::Storage storage)
{
    if (key.isNull())
        return {};
    switch (storage) {
    case RowStore::Storage::Int:
        if (key.isInt())
            return key;
        // A real is accepted only if it is whole: 7.0 becomes 7, while 7.5 becomes null because no
        // integer key can equal it.
        if (key.isReal())
            return key.toReal() == double(qint64(key.toReal())) ? Value(qint64(key.toReal())) : Value();
        {
            bool ok = false;
            // Spaces around the number are allowed: " 7 " gives 7, while "7a" gives null.
            const qint64 i = key.toText().trimmed().toLongLong(&ok);
            return ok ? Value(i) : Value();
        }
    case RowStore::Storage::Real:
        if (key.isText()) {
            bool ok = false;
            const double d = key.toText().trimmed().toDouble(&ok);
            return ok ? Value(d) : Value();
        }
        return key.toReal();
    // A number is turned into text and a text is trimmed. Keys read from the rows pass through
    // here as well, so both sides are compared in the same form.
    case RowStore::Storage::Text: return lookupKeyText(key);
    }
    return {};
}

} // namespace

Value Dataset::columnValue(Statement& stmt, int column) const
{
    // Reads a cell in the form loadRows() gave it, following the storage chosen when the dataset
    // was opened. refreshRows() depends on this: it compares with the stored cell, and another
    // form would count as a change.
    sqlite3_stmt* h = stmt.handle();
    if (sqlite3_column_type(h, column) == SQLITE_NULL)
        return {};
    const Field* f = nullptr;
    for (const Field* candidate : fieldList_) {
        if (candidate->role_ == FieldRole::Data && candidate->index_ == column) {
            f = candidate;
            break;
        }
    }
    switch (store_.storage(column)) {
    case RowStore::Storage::Int:
        if (f && f->kind_ == FieldKind::DateTime) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
            qint64 p;
            return packed::fromSqlText(text, sqlite3_column_bytes(h, column), p) ? Value(p) : Value();
        }
        return qint64(sqlite3_column_int64(h, column));
    case RowStore::Storage::Real: return sqlite3_column_double(h, column);
    case RowStore::Storage::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(h, column));
    }
    }
    return {};
}

// Brings the named rows up to date without reading the whole table: changed rows get their new
// values, rows not yet listed are added, and rows that are gone or no longer meet the filter leave
// the list. Keys may repeat or be unknown.
void Dataset::refreshRows(const QList<Value>& keys)
{
    // A pending edit is posted or cancelled first, since the row it belongs to may be changed or
    // dropped below.
    checkBrowseMode();
    if (table_.isEmpty() || !keyField_)
        raise(QStringLiteral("Rows can be read again only from a table with a key"));
    const int keyColumn = keyField_->index_;
    const RowStore::Storage keyStorage = store_.storage(keyColumn);

    // The keys asked for, once each.
    std::vector<Value> wanted;
    KeyIndex wantedIndex;
    for (const Value& k : keys) {
        const Value key = storedKey(k, keyStorage);
        // Keys that the field cannot hold match no row, and a repeated key would fetch its row
        // twice.
        if (key.isNull() || wantedIndex.find(key) >= 0)
            continue;
        wantedIndex.insert(key, int(wanted.size()));
        wanted.push_back(key);
    }
    if (wanted.empty())
        return;

    // The rows as the file has them now, a few hundred keys a statement.
    std::vector<std::vector<Value>> fetched;
    KeyIndex fetchedIndex;
    // Limits the number of parameters in one statement, of which SQLite accepts only so many: 1200
    // keys are asked for in groups of 500, 500 and 200.
    constexpr size_t chunk = 500;
    for (size_t from = 0; from < wanted.size(); from += chunk) {
        const size_t to = std::min(wanted.size(), from + chunk);
        QStringList marks;
        QList<Value> chunkKeys;
        for (size_t i = from; i < to; ++i) {
            // The numbers restart at 0 in each group, so that full groups have the same SQL text
            // and the key list passed to bindParams() can be indexed directly.
            marks.append(QStringLiteral(":__rowkey%1").arg(i - from));
            chunkKeys.append(wanted[i]);
        }
        // selectSql() adds the filter and the master link again, so a row that exists but no
        // longer meets them is not returned and counts as gone.
        Statement stmt = connection_->prepare(
            selectSql(QStringLiteral("%1 IN (%2)").arg(quoted(keyField_->baseColumn_), marks.join(QStringLiteral(", ")))));
        bindParams(stmt, chunkKeys);
        // With SELECT * a column added to or dropped from the table would shift the cells against
        // the layout made at opening.
        if (stmt.columnCount() != store_.columnCount())
            raise(QStringLiteral("The columns of the table have changed since it was opened"));
        while (stmt.step()) {
            std::vector<Value> values(size_t(store_.columnCount()));
            for (int c = 0; c < store_.columnCount(); ++c)
                values[size_t(c)] = columnValue(stmt, c);
            const Value key = storedKey(values[size_t(keyColumn)], keyStorage);
            if (key.isNull() || fetchedIndex.find(key) >= 0)
                continue;
            fetchedIndex.insert(key, int(fetched.size()));
            fetched.push_back(std::move(values));
        }
    }

    // The listed rows with those keys.
    std::vector<int> rowOfFetched(fetched.size(), -1);
    std::vector<int> dropped; // rows of the store
    const bool intKeys = keyStorage == RowStore::Storage::Int;
    for (const int row : order_) {
        if (store_.isNull(row, keyColumn))
            continue;
        // Integer keys (the usual ones) are tested as stored: a table of
        // 100 000 rows is walked for a few keys.
        Value key;
        if (intKeys) {
            const qint64 stored = store_.intAt(row, keyColumn);
            if (wantedIndex.findInt(stored) < 0)
                continue;
            key = Value(stored);
        } else {
            key = storedKey(store_.get(row, keyColumn), keyStorage);
            if (wantedIndex.find(key) < 0)
                continue;
        }
        // A wanted row that was not fetched has been deleted or filtered out. If a key is listed
        // twice, the first row takes the new values and the others are dropped. Fetched rows that
        // keep -1 are new to the list.
        const int f = fetchedIndex.find(key);
        if (f >= 0 && rowOfFetched[size_t(f)] < 0)
            rowOfFetched[size_t(f)] = row;
        else
            dropped.push_back(row);
    }

    // Kept as a row number, because places in order_ shift below.
    const int current = currentRow();
    std::vector<std::tuple<int, int, Value>> old; // (row, column, value before)
    std::vector<int> toPlace;
    bool changed = false;

    for (size_t f = 0; f < fetched.size(); ++f) {
        int row = rowOfFetched[f];
        if (row < 0) {
            // All cells are set before placeInOrder() sees the row, since it compares the values
            // in the store.
            row = store_.appendRow();
            for (int c = 0; c < store_.columnCount(); ++c)
                store_.set(row, c, fetched[f][size_t(c)]);
            toPlace.push_back(row);
            changed = true;
            continue;
        }
        bool orderKeyChanged = false;
        for (int c = 0; c < store_.columnCount(); ++c) {
            const Value before = store_.get(row, c);
            if (before == fetched[f][size_t(c)])
                continue;
            old.emplace_back(row, c, before);
            store_.set(row, c, fetched[f][size_t(c)]);
            changed = true;
            // Order keys are places in fieldList_, so they are turned into column numbers for the
            // test. A row whose order value changed may no longer be sorted where it stands.
            for (const auto& [index, descending] : orderKeys_)
                if (fieldList_[size_t(index)]->index_ == c)
                    orderKeyChanged = true;
        }
        if (orderKeyChanged)
            toPlace.push_back(row);
    }
    // Nothing differs from the file, so the controls are left in peace.
    if (!changed && dropped.empty())
        return;
    const bool orderChanged = !dropped.empty() || !toPlace.empty();
    std::vector<int> orderBefore;
    if (orderChanged)
        orderBefore = order_;
    // The dropped rows leave the list, and so do the rows to be placed again,
    // so that the others stay sorted while each one finds its place.
    if (!dropped.empty() || !toPlace.empty()) {
        order_.erase(std::remove_if(order_.begin(), order_.end(),
                                    [&](int row) {
                                        return std::find(dropped.begin(), dropped.end(), row) != dropped.end()
                                            || std::find(toPlace.begin(), toPlace.end(), row) != toPlace.end();
                                    }),
                     order_.end());
    }
    // Without order keys a row goes to the end; with them it goes to its sorted place. The call
    // also moves position_, which is put right further down.
    for (const int row : toPlace)
        placeInOrder(row, int(order_.size()));

    // Each changed cell is listed once, so it does not matter in which order the old values go
    // back. Rows appended above remain in the store but are missing from the old order, and so are
    // out of sight.
    recordUndo([old, orderChanged, orderBefore = std::move(orderBefore)](Dataset& d) {
        const int row = d.currentRow();
        for (const auto& [r, c, value] : old)
            d.store_.set(r, c, value);
        // The cursor is kept on the row it stood on when the rollback came, if the old order lists
        // it.
        if (orderChanged) {
            d.order_ = orderBefore;
            const auto it = std::find(d.order_.begin(), d.order_.end(), row);
            if (it != d.order_.end())
                d.position_ = int(it - d.order_.begin());
        }
    });

    // The cursor follows its row to the new place. If that row was dropped, the position is only
    // forced into range. The scroll handlers do not run here.
    const auto it = current >= 0 ? std::find(order_.begin(), order_.end(), current) : order_.end();
    if (it != order_.end())
        position_ = int(it - order_.begin());
    else
        position_ = order_.empty() ? -1 : std::clamp(position_, 0, int(order_.size()) - 1);
    bof_ = position_ <= 0;
    eof_ = order_.empty();
    ++generation_;
    notifyLayout();
    notifyData(nullptr);
}

// ---------------------------------------------------------- notifications

void Dataset::notifyData(Field* field)
{
    if (controlsDisabled_) {
        // Held notices are not counted or told apart: enableControls() later sends one complete
        // set, which covers a change of a single field too.
        pendingNotify_ = true;
        return;
    }
    // A handler may attach or remove sources while the loop runs, so it goes over a copy; the
    // guarded pointers in the copy turn null for those deleted meanwhile.
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyData(field);
    // Details follow after the controls. While controls are disabled this is held back too, so
    // details keep the rows of the previous master row until they are enabled.
    for (const auto& detail : std::vector<QPointer<Dataset>>(details_))
            if (detail)
                detail->masterChanged();
}

void Dataset::notifyLayout()
{
    if (controlsDisabled_) {
        pendingNotify_ = true;
        return;
    }
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyLayout();
}

void Dataset::notifyState()
{
    if (controlsDisabled_) {
        pendingNotify_ = true;
        return;
    }
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyState();
}

void Dataset::enableControls()
{
    // Calls to disable nest, and only the last enable sends the notices.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingNotify_) {
        // Cleared before sending, so that a handler which disables and enables the controls again
        // does not send the whole set a second time.
        pendingNotify_ = false;
        notifyState();
        notifyLayout();
        notifyData(nullptr);
    }
}

void Dataset::updateRecord()
{
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->requestUpdate();
}

void Dataset::masterChanged()
{
    if (!isActive())
        return;
    // The master announces every change of a field or row, but only a different link value calls
    // for a new read.
    if (masterValues() == openedMasterValues_)
        return;
    // A pending edit of the detail is posted or cancelled before its rows go. If the post fails,
    // the error goes up and the old rows stay.
    checkBrowseMode();
    close();
    open();
}

// ------------------------------------------------------------- the cursor

void Dataset::raise(const QString& message) const
{
    throw DataError(objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message);
}

void Dataset::checkActive() const
{
    if (!isActive())
        raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    // Comes before the test of modified_, because a control may still hold typed text, and handing
    // it in is what sets the flag.
    updateRecord();
    // An untouched edit or new row is cancelled, not saved. When post() throws, the caller's move
    // does not happen and the row stays in editing.
    if (modified_)
        post();
    else
        cancel();
}

// Counted from 1; 0 means there is no current row.
int Dataset::recNo() const
{
    return position_ < 0 ? 0 : position_ + 1;
}

void Dataset::setRecNo(int recNo)
{
    checkBrowseMode();
    // Numbers out of range go to the nearest end: with 10 rows, 15 selects the last one and 0 the
    // first.
    if (!order_.empty())
        moveTo(std::clamp(recNo - 1, 0, int(order_.size()) - 1));
}

// Makes no check of its own: callers have left edit mode and pass a valid place, or -1 for an
// empty list. They set bof_ or eof_ afterwards where the move calls for it.
void Dataset::moveTo(int position)
{
    if (beforeScroll)
        beforeScroll(*this);
    position_ = position;
    bof_ = position_ <= 0;
    eof_ = order_.empty();
    notifyData(nullptr);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::first()
{
    checkBrowseMode();
    moveTo(order_.empty() ? -1 : 0);
    bof_ = true;
}

void Dataset::last()
{
    checkBrowseMode();
    moveTo(int(order_.size()) - 1);
    // moveTo() sets eof_ only for an empty list, so last() has to set it itself.
    eof_ = true;
}

void Dataset::next()
{
    checkBrowseMode();
    if (position_ + 1 < int(order_.size())) {
        moveTo(position_ + 1);
        bof_ = false;
    } else {
        // The end is reported by the step past the last row, not on arriving there. With three
        // rows, two calls move and the third sets eof_, so a loop that runs until the end also
        // handles the last row.
        eof_ = true;
    }
}

void Dataset::prior()
{
    checkBrowseMode();
    if (position_ > 0) {
        moveTo(position_ - 1);
        eof_ = false;
    } else {
        bof_ = true;
    }
}

void Dataset::moveBy(int distance)
{
    checkBrowseMode();
    if (order_.empty())
        return;
    // With 10 rows at position 7, a distance of 5 aims at 12: the cursor stops at 9 and eof_ is
    // set. A distance of 2 also stops at 9 but leaves eof_ false.
    const int target = std::clamp(position_ + distance, 0, int(order_.size()) - 1);
    const bool hitEnd = position_ + distance >= int(order_.size());
    const bool hitStart = position_ + distance < 0;
    // A move that ends where it began runs no scroll handlers.
    if (target != position_)
        moveTo(target);
    eof_ = hitEnd;
    bof_ = hitStart || target == 0;
}

// Looks for the first listed row that matches all the values and moves there. When none does, it
// returns false and the cursor stays; a pending edit has been posted or cancelled in either case.
bool Dataset::locate(const QString& fieldNames, const QList<Value>& values, LocateOptions options)
{
    checkBrowseMode();
    const QStringList names = splitNames(fieldNames);
    if (names.size() != values.size())
        raise(QStringLiteral("Locate needs one value for each field"));
    std::vector<Field*> fields;
    std::vector<Value> wanted;
    for (int i = 0; i < names.size(); ++i) {
        Field& f = field(names[i]);
        fields.push_back(&f);
        // A value for a text field is compared as text, so a number is first written as the field
        // would write it. A null stays null and matches only empty cells.
        if (f.isText() || values[i].isNull()) {
            wanted.push_back(values[i].isNull() ? Value() : Value(values[i].isText() ? values[i].toText() : f.textOf(values[i], false)));
        } else {
            try {
                wanted.push_back(f.convert(values[i]));
            } catch (const DataError&) {
                return false; // a value the field cannot hold matches no row
            }
        }
    }
    // One integer column: its cells are compared as they are stored.
    if (fields.size() == 1 && fields[0]->role_ == FieldRole::Data && wanted[0].isInt()
        && store_.storage(fields[0]->index_) == RowStore::Storage::Int) {
        const int column = fields[0]->index_;
        const qint64 want = wanted[0].toInt();
        for (int p = 0; p < int(order_.size()); ++p) {
            const int row = order_[size_t(p)];
            // A null cell may also come out of intAt() as a number; without the second test a
            // search for that number could stop on an empty cell.
            if (store_.intAt(row, column) == want && !store_.isNull(row, column)) {
                moveTo(p);
                return true;
            }
        }
        return false;
    }
    for (int p = 0; p < int(order_.size()); ++p) {
        const bool match = atPosition(p, [&] {
            for (size_t i = 0; i < fields.size(); ++i) {
                const Value v = fields[i]->value();
                // Two nulls are equal here, unlike in SQL; a null against a value is a mismatch.
                if (wanted[i].isNull() || v.isNull()) {
                    if (wanted[i].isNull() != v.isNull())
                        return false;
                    continue;
                }
                if (fields[i]->isText()) {
                    const QString have = v.toText(), want = wanted[i].toText();
                    const bool ok = options.caseInsensitive
                        ? (options.partialKey ? startsWithText(have, want) : sameText(have, want))
                        : (options.partialKey ? have.startsWith(want) : have == want);
                    if (!ok)
                        return false;
                } else if (fields[i]->compare(v, wanted[i]) != 0) {
                    return false;
                }
            }
            return true;
        });
        if (match) {
            moveTo(p);
            return true;
        }
    }
    return false;
}

// Finds the first row whose text is equal to or greater than the one given, as for a list that
// follows what is typed.
bool Dataset::locateAtOrAfter(const QString& fieldName, const QString& text)
{
    checkBrowseMode();
    Field& f = field(fieldName);
    const auto notLess = [&](int p) {
        return atPosition(p, [&] { return compareText(f.asString(), text) >= 0; });
    };
    int found = -1;
    // Halving works only when the rows are sorted upwards by this very field, so it must be the
    // first order key and not descending.
    if (!orderKeys_.empty() && fieldList_[size_t(orderKeys_.front().first)] == &f && !orderKeys_.front().second) {
        // The rows are in this field's order: the first one not less is
        // found by halving.
        int low = 0, high = int(order_.size());
        // Rows before low are less, rows from high on are not. For Ana, Bia, Caio, Davi and the
        // text "C": position 2 is not less, so high = 2; position 1 is less, so low = 2, and Caio
        // is found.
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (notLess(mid))
                high = mid;
            else
                low = mid + 1;
        }
        found = low < int(order_.size()) ? low : -1;
    } else {
        // In any other order this finds the first such row as listed, which need not be the
        // nearest in the alphabet.
        for (int p = 0; p < int(order_.size()); ++p) {
            if (notLess(p)) {
                found = p;
                break;
            }
        }
    }
    if (found < 0)
        return false;
    moveTo(found);
    return true;
}

// Gives a row number of the store, or -1 when there is none. A read position set for atPosition()
// takes precedence over the cursor, which lets fields be read from another row without moving.
int Dataset::currentRow() const
{
    if (readPosition_ >= 0)
        return readPosition_ < int(order_.size()) ? order_[size_t(readPosition_)] : -1;
    return position_ >= 0 && position_ < int(order_.size()) ? order_[size_t(position_)] : -1;
}

// ------------------------------------------------------------ field values

Value Dataset::readValue(const Field& field) const
{
    if (!isActive())
        return {};
    switch (field.role_) {
    case FieldRole::Lookup: return lookupValue(field);
    case FieldRole::Calculated:
        computeCalcFields();
        return size_t(field.index_) < calcValues_.size() ? calcValues_[size_t(field.index_)] : Value();
    case FieldRole::Data: break;
    }
    // The edit buffer stands in only for the current row; reads through atPosition() still see the
    // stored rows, even while one is being edited.
    if (readPosition_ < 0 && isEditing())
        return buffer_[size_t(field.index_)];
    const int row = currentRow();
    return row >= 0 ? store_.get(row, field.index_) : Value();
}

void Dataset::computeCalcFields() const
{
    // The handler may itself read a calculated field; without this it would be called again
    // without end. Such a read gets what has been assigned so far.
    if (calculating_)
        return;
    const int row = readPosition_ < 0 && isEditing() ? -1 : currentRow();
    // Nothing is calculated again while the row and generation_ stay the same. writeValue() raises
    // generation_, so an edited field leads to a new calculation at the next read.
    if (calcRow_ == row && calcGeneration_ == generation_)
        return;
    int slotCount = 0;
    for (Field* f : fieldList_)
        if (f->role_ == FieldRole::Calculated)
            ++slotCount;
    calcValues_.assign(size_t(slotCount), Value());
    calcRow_ = row;
    calcGeneration_ = generation_;
    // With no row to calculate from, the values stay null.
    if (!onCalcFields || (row < 0 && !isEditing()))
        return;
    calculating_ = true;
    try {
        // The handler assigns through writeValue(), which accepts calculated fields only while
        // calculating_ is set. The flag is cleared on a throw as well, or the values would not be
        // calculated again.
        onCalcFields(const_cast<Dataset&>(*this));
    } catch (...) {
        calculating_ = false;
        throw;
    }
    calculating_ = false;
}

Value Dataset::lookupValue(const Field& field) const
{
    Dataset* list = field.lookupDataset_.data();
    Field* key = findField(field.keyField_);
    if (!list || !list->isActive() || !key)
        return {};
    const Value k = key->value();
    if (k.isNull())
        return {};
    Field& cacheOwner = const_cast<Field&>(field);
    // The other dataset is read into a table of key and result once, and again only after its
    // generation or the dataset itself has changed. Showing a long list then costs one hash
    // look-up for each row.
    if (cacheOwner.lookupGeneration_ != list->generation_ || cacheOwner.lookupSource_ != list) {
        cacheOwner.lookupCache_.clear();
        Field* listKey = list->findField(field.lookupKey_);
        Field* listResult = list->findField(field.lookupResult_);
        if (listKey && listResult) {
            for (int p = 0; p < list->recordCount(); ++p) {
                list->atPosition(p, [&] {
                    const QString keyText = lookupKeyText(listKey->value());
                    // If a key appears twice in the list, the first row counts.
                    if (!cacheOwner.lookupCache_.contains(keyText))
                        cacheOwner.lookupCache_.insert(keyText, listResult->value());
                });
            }
        }
        cacheOwner.lookupGeneration_ = list->generation_;
        cacheOwner.lookupSource_ = list;
    }
    // A key that is not in the list gives null, not an error.
    return cacheOwner.lookupCache_.value(lookupKeyText(k));
}

void Dataset::writeValue(Field& field, const Value& value)
{
    // Calculated fields are written only from within onCalcFields; at other times the check below
    // refuses them.
    if (field.role_ == FieldRole::Calculated && calculating_) {
        calcValues_[size_t(field.index_)] = value;
        return;
    }
    checkActive();
    if (field.role_ != FieldRole::Data || field.readOnly_)
        raise(QStringLiteral("Field '%1' cannot be modified").arg(field.name_));
    if (!isEditing())
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    // The new value is put in place before onValidate runs, so the handler reads it through the
    // field as usual. If it throws, the old value returns and neither modified_ nor generation_ is
    // touched.
    Value& slot = buffer_[size_t(field.index_)];
    const Value old = slot;
    // A boolean is never null: cleared, it is false.
    slot = value.isNull() && field.kind_ == FieldKind::Boolean ? Value(qint64(0)) : value;
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            slot = old;
            throw;
        }
    }
    modified_ = true;
    // Raised before onChange, so that a handler reading calculated fields gets them worked out
    // from the new value.
    ++generation_;
    if (field.onChange)
        field.onChange(field);
    notifyData(&field);
}

// ---------------------------------------------------------------- editing

void Dataset::checkCanModify() const
{
    // Without a key field there would be no way to say in SQL which row to update or delete.
    if (readOnly_ || updateTable_.isEmpty() || !keyField_)
        raise(QStringLiteral("Cannot modify a read-only dataset"));
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    // With no row to edit, editing starts a new one.
    if (order_.empty())
        return insert();
    checkCanModify();
    if (beforeEdit)
        beforeEdit(*this);
    const int row = order_[size_t(position_)];
    // The whole row is copied, so store_ keeps the original: writeRow() compares against it, and
    // cancel() has only to drop the copy.
    buffer_.resize(size_t(store_.columnCount()));
    for (int c = 0; c < store_.columnCount(); ++c)
        buffer_[size_t(c)] = store_.get(row, c);
    state_ = DatasetState::Edit;
    modified_ = false;
    ++generation_;
    // Rolled back, the action leaves the row browsed as it was, also when
    // its post was the failing step.
    recordUndo([](Dataset&) {});
    notifyState();
    if (afterEdit)
        afterEdit(*this);
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::beginInsert(bool append)
{
    checkBrowseMode();
    checkCanModify();
    if (beforeInsert)
        beforeInsert(*this);
    if (beforeScroll)
        beforeScroll(*this);
    // The new row is not in order_ until it is posted. position_ stays on the row where the insert
    // began, and cancel() returns to it.
    positionBeforeInsert_ = position_;
    // An insert goes before the current row, an append or the first row of an empty list goes to
    // the end. placeInOrder() follows this only when there are no order keys.
    insertPosition_ = append || position_ < 0 ? int(order_.size()) : position_;
    buffer_.assign(size_t(store_.columnCount()), Value());
    for (Field* f : fieldList_)
        if (f->role_ == FieldRole::Data && f->kind_ == FieldKind::Boolean)
            buffer_[size_t(f->index_)] = qint64(0);
    const QList<Value> master = masterValues();
    // The link values are filled in so that the new row belongs to the current master row; a null
    // master value leaves its field empty.
    for (int i = 0; i < detailFields_.size(); ++i) {
        if (Field* f = findField(detailFields_[i]); f && f->role_ == FieldRole::Data && !master.value(i).isNull())
            buffer_[size_t(f->index_)] = f->convert(master.value(i));
    }
    state_ = DatasetState::Insert;
    ++generation_;
    // The handler fills in defaults through the fields, so the state must already be Insert. If it
    // throws, the dataset returns to browsing on the row where it was.
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        buffer_.clear();
        state_ = DatasetState::Browse;
        notifyState();
        throw;
    }
    // The defaults do not count as input: a new row left without typing anything is cancelled by
    // checkBrowseMode(), not saved.
    modified_ = false;
    recordUndo([before = positionBeforeInsert_](Dataset& d) { d.position_ = before; });
    notifyState();
    notifyData(nullptr);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Does nothing when no edit is pending, so it can be called freely on an open dataset.
void Dataset::post()
{
    checkActive();
    updateRecord();
    if (!isEditing())
        return;
    {
        // What the rule before the save assigns is shown once, with the
        // saved row (or, when the save fails, with the row as it stands),
        // not field by field. The controls wrote what they held above.
        HeldControls held{this};
        if (beforePost)
            beforePost(*this);
        // Checked after beforePost, which may still fill in missing values.
        for (Field* f : fieldList_) {
            if (f->role_ == FieldRole::Data && f->required_ && f->kind_ != FieldKind::AutoInc
                && buffer_[size_t(f->index_)].isNull())
                throw DataError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
        }
        // When the database refuses the row this throws before the lines below, so the dataset is
        // still editing and buffer_ still holds what was typed.
        writeRow();
        state_ = DatasetState::Browse;
        buffer_.clear();
        modified_ = false;
        ++generation_;
        bof_ = position_ <= 0;
        eof_ = order_.empty();
        notifyState();
        notifyLayout();
        notifyData(nullptr);
    }
    // Runs after the held notices have gone out, with the dataset browsing the saved row.
    if (afterPost)
        afterPost(*this);
}

void Dataset::writeRow()
{
    QStringList columns;
    QList<Value> values;
    // Converts from the form in memory to the form in the file: a packed date becomes text and an
    // empty boolean becomes 0.
    auto sqlValue = [](const Field* f, const Value& v) -> Value {
        if (v.isNull())
            return f->kind_ == FieldKind::Boolean ? Value(qint64(0)) : Value();
        if (f->kind_ == FieldKind::DateTime)
            return packed::toSqlText(v.toInt());
        return v;
    };

    if (state_ == DatasetState::Insert) {
        for (Field* f : fieldList_) {
            if (f->role_ != FieldRole::Data || !f->writable_)
                continue;
            const Value& v = buffer_[size_t(f->index_)];
            // Empty fields are left out of the INSERT, so that a DEFAULT declared in the table can
            // apply.
            if (v.isNull() && f->kind_ != FieldKind::Boolean)
                continue;
            columns.append(quoted(f->baseColumn_));
            values.append(sqlValue(f, v));
        }
        QString sql;
        // SQL does not accept an empty column list; this form inserts a row made of defaults.
        if (columns.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(updateTable_));
        } else {
            QStringList marks;
            for (int i = 1; i <= columns.size(); ++i)
                marks.append(QStringLiteral("?%1").arg(i));
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(updateTable_), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        // The database comes first: if it refuses the row, the rows in memory have not changed.
        connection_->exec(sql, values);
        // The key was numbered by the engine. It is taken into the row at once, since later
        // updates and deletes find the row by it.
        if (buffer_[size_t(keyField_->index_)].isNull())
            buffer_[size_t(keyField_->index_)] = connection_->lastInsertId();

        const int row = store_.appendRow();
        for (int c = 0; c < store_.columnCount(); ++c)
            store_.set(row, c, buffer_[size_t(c)]);
        for (Field* f : fieldList_)
            if (f->role_ == FieldRole::Data && f->kind_ == FieldKind::Boolean && buffer_[size_t(f->index_)].isNull())
                store_.set(row, f->index_, qint64(0));
        placeInOrder(row, insertPosition_);
        // Only the row's number leaves the list. Its cells stay in the store, so the numbers of
        // other rows, which other undo steps hold, keep their meaning.
        recordUndo([row](Dataset& d) {
            auto it = std::find(d.order_.begin(), d.order_.end(), row);
            if (it != d.order_.end())
                d.order_.erase(it);
        });
        // This may take the new row off the list again and record its own undo step. Undo runs
        // backwards, so that step puts the row back first and the one above then removes it.
        rowPassesFilter(row);
        return;
    }

    const int row = order_[size_t(position_)];
    std::vector<std::pair<int, Value>> old;
    bool filterTouched = false;
    for (Field* f : fieldList_) {
        if (f->role_ != FieldRole::Data)
            continue;
        const Value& v = buffer_[size_t(f->index_)];
        // Only changed columns are written, so the others keep what another program may have saved
        // in them since the rows were read.
        if (v == store_.get(row, f->index_))
            continue;
        old.emplace_back(f->index_, store_.get(row, f->index_));
        filterTouched = filterTouched || filterNames(f->baseColumn_);
        // The change still enters old, so a column of another table is updated in memory but not
        // in the file.
        if (!f->writable_)
            continue;
        // The marks are numbered as columns are added. With Name and Price changed and the key Id
        // this gives: UPDATE "T" SET "Name" = ?1, "Price" = ?2 WHERE "Id" = ?3.
        columns.append(QStringLiteral("%1 = ?%2").arg(quoted(f->baseColumn_)).arg(columns.size() + 1));
        values.append(sqlValue(f, v));
    }
    if (!columns.isEmpty()) {
        // The key is taken from the store, not the buffer: if the key itself was edited, the file
        // still knows the row by the old one.
        values.append(store_.get(row, keyField_->index_));
        connection_->exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                              .arg(quoted(updateTable_), columns.join(QStringLiteral(", ")),
                                   quoted(keyField_->baseColumn_))
                              .arg(values.size()),
                          values);
        // No row carries that key any more, for instance because it was deleted elsewhere. Raised
        // before store_ is touched, so the edit stays pending.
        if (connection_->changes() == 0)
            raise(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was "
                                 "last read."));
    }
    for (const auto& [column, value] : old)
        store_.set(row, column, buffer_[size_t(column)]);
    // Undone, the row also goes back to where it was before it moved to its
    // place in the order.
    const int at = position_;
    // After the old values, the row goes back to its old place, limited to the list's present
    // length.
    recordUndo([row, old, at](Dataset& d) {
        for (const auto& [column, value] : old)
            d.store_.set(row, column, value);
        auto it = std::find(d.order_.begin(), d.order_.end(), row);
        if (it != d.order_.end()) {
            d.order_.erase(it);
            d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row);
        }
    });
    placeInOrder(row, position_);
    // A filter that names none of the changed columns still holds for the
    // row; only the others are asked of the database again.
    if (filterTouched)
        rowPassesFilter(row);
}

// Tells whether the filter mentions the column as a whole name. In "DatePaid = 1 AND Date > 5" the
// search for Date skips the first hit, which runs on into Paid, and accepts the one at 17. A hit
// inside quoted text counts too, at the cost of one more query.
bool Dataset::filterNames(const QString& column) const
{
    const auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (qsizetype at = filter_.indexOf(column, 0, Qt::CaseInsensitive); at >= 0;
         at = filter_.indexOf(column, at + 1, Qt::CaseInsensitive)) {
        const qsizetype end = at + column.size();
        if ((at == 0 || !isNamePart(filter_[at - 1])) && (end >= filter_.size() || !isNamePart(filter_[end])))
            return true;
    }
    return false;
}

// A row posted through a filtered table leaves the list when it no longer
// meets the filter, as a paid instalment leaves the list of open ones.
bool Dataset::rowPassesFilter(int row)
{
    if (table_.isEmpty() || filter_.trimmed().isEmpty())
        return true;
    QList<Value> params;
    // The engine judges the filter, so the answer follows the same rules as the SELECT that filled
    // the list. It is asked after the write and sees the saved values, committed or not.
    Statement stmt = connection_->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :__key AND (%3)")
                                              .arg(quoted(table_), quoted(keyField_->baseColumn_),
                                                   translateFilter(filter_)));
    for (int i = 1; i <= stmt.parameterCount(); ++i) {
        const QString name = stmt.parameterName(i);
        stmt.bind(i, name == QLatin1String("__key") ? store_.get(row, keyField_->index_) : params_.value(name.toLower()));
    }
    if (stmt.step())
        return true;
    const auto it = std::find(order_.begin(), order_.end(), row);
    if (it != order_.end()) {
        const int at = int(it - order_.begin());
        order_.erase(it);
        recordUndo([row, at](Dataset& d) { d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row); });
        // The row that followed takes its place under the cursor, or the new last row if there was
        // none.
        position_ = order_.empty() ? -1 : std::min(at, int(order_.size()) - 1);
    }
    return false;
}

// Puts a row where the order wants it and moves the cursor onto it. Its cells must already be in
// the store, because the comparison reads them there.
void Dataset::placeInOrder(int row, int preferredPosition)
{
    auto it = std::find(order_.begin(), order_.end(), row);
    if (it != order_.end()) {
        const int at = int(it - order_.begin());
        // A row whose order keys still sort it between its neighbours keeps
        // its place (among rows of equal keys too).
        const bool inPlace = orderKeys_.empty()
            || ((at == 0 || compareRows(order_[size_t(at - 1)], row) <= 0)
                && (at + 1 == int(order_.size()) || compareRows(row, order_[size_t(at + 1)]) <= 0));
        if (inPlace) {
            position_ = at;
            return;
        }
        // Taken out before the search below, which needs the remaining rows to be sorted.
        order_.erase(it);
    }
    int at = std::clamp(preferredPosition, 0, int(order_.size()));
    if (!orderKeys_.empty()) {
        // A row goes after those with equal keys: placing a 20 among 10, 20, 20, 30 gives position
        // 3.
        at = int(std::upper_bound(order_.begin(), order_.end(), row,
                                  [this](int a, int b) { return compareRows(a, b) < 0; })
                 - order_.begin());
    }
    order_.insert(order_.begin() + at, row);
    position_ = at;
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    // Noted before the state changes, because only an insert needs its old position back.
    const bool wasInsert = state_ == DatasetState::Insert;
    state_ = DatasetState::Browse;
    buffer_.clear();
    modified_ = false;
    ++generation_;
    if (wasInsert)
        position_ = order_.empty() ? -1 : std::clamp(positionBeforeInsert_, 0, int(order_.size()) - 1);
    notifyState();
    notifyData(nullptr);
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    checkActive();
    // A new row that was not posted is not in the database, so cancelling it is enough.
    if (state_ == DatasetState::Insert)
        return cancel();
    if (order_.empty())
        raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkCanModify();
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    const int row = order_[size_t(position_)];
    // Deleted in the database first; if that fails, the list still shows the row.
    connection_->exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?1").arg(quoted(updateTable_), quoted(keyField_->baseColumn_)),
                      {store_.get(row, keyField_->index_)});
    const int at = position_;
    // Only the number leaves order_. The cells stay in the store, so the undo step needs nothing
    // but the number and the place.
    order_.erase(order_.begin() + at);
    recordUndo([row, at](Dataset& d) { d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row); });
    state_ = DatasetState::Browse;
    buffer_.clear();
    modified_ = false;
    ++generation_;
    // The cursor stays in place and so lands on the next row; of five rows, deleting the one at 4
    // leaves it at 3.
    position_ = order_.empty() ? -1 : std::min(at, int(order_.size()) - 1);
    bof_ = position_ <= 0;
    eof_ = order_.empty();
    notifyState();
    notifyLayout();
    notifyData(nullptr);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

// Hands the connection a step that puts the rows in memory back. Connection::rollback() runs the
// steps after undoing the database, the newest first, so each one finds the list as it left it.
void Dataset::recordUndo(std::function<void(Dataset&)> undo)
{
    // Outside a transaction the write is already final and there is nothing to go back to.
    if (!connection_ || !connection_->inTransaction())
        return;
    // The dataset may be destroyed, or closed and opened again, before the rollback comes. Either
    // way the recorded row numbers are void and the step does nothing.
    QPointer<Dataset> self(this);
    const quint64 opened = openCount_;
    connection_->recordUndo([self, opened, undo = std::move(undo)] {
        if (!self || self->openCount_ != opened)
            return;
        // An edit still pending belongs to the undone action and is dropped without the cancel
        // handlers, before the step changes the list.
        if (self->isEditing()) {
            self->state_ = DatasetState::Browse;
            self->buffer_.clear();
            self->modified_ = false;
        }
        undo(*self);
        ++self->generation_;
        // Steps may leave the position outside the shortened or restored list, so it is forced
        // into range after them and before the controls are told.
        self->position_ = self->order_.empty() ? -1 : std::clamp(self->position_, 0, int(self->order_.size()) - 1);
        self->bof_ = self->position_ <= 0;
        self->eof_ = self->order_.empty();
        self->notifyState();
        self->notifyLayout();
        self->notifyData(nullptr);
    });
}

// ------------------------------------------------------------------ order

std::vector<std::pair<int, bool>> Dataset::parseOrder(const QString& text, bool strict) const
{
    std::vector<std::pair<int, bool>> keys;
    for (const QString& part : splitNames(text)) {
        QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool descending = false;
        if (words.size() == 2 && words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0)
            descending = true;
        else if (words.size() == 2 && words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
            descending = false;
        else if (words.size() != 1) {
            if (strict)
                raise(QStringLiteral("Field '%1' not found").arg(part));
            return {};
        }
        const Field* f = findField(words[0]);
        if (!f || f->role_ != FieldRole::Data) {
            if (strict)
                raise(QStringLiteral("Field '%1' not found").arg(words[0]));
            return {};
        }
        // The place in fieldList_, not the column number: compareRows() needs the field to compare
        // by its kind.
        const auto index = std::find(fieldList_.begin(), fieldList_.end(), f) - fieldList_.begin();
        keys.emplace_back(int(index), descending);
    }
    return keys;
}

// Takes row numbers of the store, not places in the list. The first key that differs decides; 0
// means equal on every key, or that there are no keys.
int Dataset::compareRows(int a, int b) const
{
    for (const auto& [index, descending] : orderKeys_) {
        const Field* f = fieldList_[size_t(index)];
        const int c = f->compare(store_.get(a, f->index_), store_.get(b, f->index_));
        if (c != 0)
            return descending ? -c : c;
    }
    return 0;
}

void Dataset::applySort()
{
    // Remembered by number, so that the cursor stays on the same row when its place changes.
    const int row = currentRow();
    // Without keys the rows go back to the order they were read in, the
    // rows posted since then after them.
    if (orderKeys_.empty())
        std::sort(order_.begin(), order_.end());
    else
        std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return compareRows(a, b) < 0; });
    if (row >= 0)
        position_ = int(std::find(order_.begin(), order_.end(), row) - order_.begin());
    // Row numbers are unchanged, but a new generation makes lookups into this dataset be built
    // again: with repeated keys the first listed row counts, and that may now be another.
    ++generation_;
    notifyLayout();
    notifyData(nullptr);
}

} // namespace db
