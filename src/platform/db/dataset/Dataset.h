#pragma once

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Field.h"
#include "platform/db/dataset/FieldSet.h"
#include "platform/db/dataset/RowIndex.h"
#include "platform/db/dataset/RowOrder.h"
#include "platform/db/dataset/RowStore.h"
#include "platform/db/dataset/StatementBuilder.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db {

class Connection;
class DataSource;

enum class DatasetState { Inactive, Browse, Edit, Insert };

struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false;
};

// A table or a query of the connection, read into a snapshot when opened:
// it shows those rows, plus the changes made through it, until it is closed
// and opened again.
//
// A table has an index order, a filter and a master link; a query has SQL
// whose lines the program may replace, with named parameters (":name").
// Moving the cursor or starting another row while a row is being edited
// posts it first. Rows are written to the database one post at a time.
class Dataset : public QObject
{
    Q_OBJECT

public:
    explicit Dataset(Connection* connection = nullptr, QObject* parent = nullptr, const QString& name = {});
    ~Dataset() override;

    Connection* connection() const { return connection_; }
    void setConnection(Connection* connection);

    // Table datasets.
    void setTableName(const QString& table);
    const QString& tableName() const { return statements_.table(); }
    // Restricts a table to these columns (the rest are never read or written).
    void setColumnNames(const QStringList& columns);
    // Order of the rows: field names separated by ';'.
    void setIndexFieldNames(const QString& names);
    const QString& indexFieldNames() const { return statements_.indexFieldNames(); }
    // Rows shown: an SQL condition ("Concluido = False and Pago = False";
    // the words True and False are understood), which may use parameters.
    // Setting it on an open table reads the rows again.
    void setFilter(const QString& filter);
    const QString& filter() const { return statements_.filter(); }
    // Detail of another dataset: only rows whose detailFields equal the
    // masterFields of the master's current row; new rows get those values.
    void setMasterLink(DataSource* master, const QString& masterFields, const QString& detailFields);
    // Detail of another dataset by a query: its parameters named as the
    // masterFields take the values of the master's current row, and the
    // query is asked again as that row changes (rows related to the master's
    // through another table, which no column of their own matches). A
    // master without a row, or a new one without those values yet, has
    // none of them: no row is listed, and the query is not asked.
    void setMasterParams(DataSource* master, const QString& masterFields);

    // Query datasets.
    void setSql(const QString& sql);
    void setSqlLines(const QStringList& lines);
    const QStringList& sqlLines() const { return statements_.sqlLines(); }
    void setSqlLine(int index, const QString& line);
    // Named parameters of the query or the filter.
    void setParam(const QString& name, const Value& value);
    void setParam(const QString& name, const QDateTime& value);
    void setParam(const QString& name, const QDate& value);
    void setParam(const QString& name, Money value) { setParam(name, Value(value.raw())); }
    void clearParams() { statements_.clearParams(); }

    // Sort of the open rows by field names typed by the operator ("DataVcto",
    // "Nome;Cod", "Data DESC"); only names of this dataset's fields are taken.
    void setSort(const QString& sort);
    const QString& sort() const { return sort_; }

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    // Fields. field() on a closed dataset declares the field, so that its
    // properties (formats, required, range) can be set before opening.
    Field& field(const QString& name);
    Field* findField(const QString& name) const;
    const std::vector<Field*>& fields() const { return fields_.list(); }
    Field& declareField(const QString& name, FieldKind kind, int size = 0);
    Field& addLookupField(const QString& name, const QString& keyField, Dataset* lookupDataset,
                          const QString& lookupKey, const QString& lookupResult, int size = 20);
    Field& addCalculatedField(const QString& name, FieldKind kind, int size = 0);

    // Opening and closing.
    void open();
    void close();
    void reopen(); // close and open again, keeping the current key when it is still there
    // Reads again from the file only the rows of an open table with these
    // values of its key: a changed row takes the file's values (and its
    // place in the order), a row not read before is added, a row gone from
    // the file (or no longer meeting the filter or the master link) leaves
    // the list. The current row stays current while it is listed. Within a
    // transaction, a rollback brings the rows back as they were.
    void refreshRows(const QList<Value>& keys);
    void refreshRow(const Value& key) { refreshRows(QList<Value>{key}); }
    // The rows with these keys leave the list, as refreshRows() has a row
    // leave that no longer meets the filter, without reading: for rows the
    // program has just written out of it (an order received leaves those
    // awaiting payment), the statement's count of rows having shown it.
    void forgetRows(const QList<Value>& keys);
    bool isActive() const { return state_ != DatasetState::Inactive; }
    DatasetState state() const { return state_; }
    bool isEditing() const { return state_ == DatasetState::Edit || state_ == DatasetState::Insert; }
    bool isModified() const { return modified_; }
    // Where a row being inserted will stand (0-based) once posted, unless
    // the dataset's order puts it elsewhere.
    int insertPosition() const { return insertPosition_; }

    // The cursor.
    int recordCount() const { return int(order_.size()); }
    bool isEmpty() const { return order_.empty(); }
    int recNo() const; // 1-based, 0 when empty
    void setRecNo(int recNo);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool locate(const QString& fieldNames, const QList<Value>& values, LocateOptions options = {});
    bool locate(const QString& fieldName, const Value& value, LocateOptions options = {})
    {
        return locate(fieldName, QList<Value>{value}, options);
    }
    // Makes current the first row, in the dataset's order, whose text in
    // fieldName is not less than text in the program's text order.
    bool locateAtOrAfter(const QString& fieldName, const QString& text);

    // Editing.
    void edit();
    void insert(); // before the current row
    void append(); // at the end
    void post();
    void cancel();
    void remove(); // deletes the current row
    // Asks the controls bound to this dataset to write what they hold.
    void updateRecord();

    // The value of result in the first listed row whose keyField equals key,
    // keys compared as lookups compare them (the text "7" finds 7); null when
    // no row has it. An index over the key column answers, kept row by row as
    // rows change, so that a grid's lookups never walk the list.
    Value lookup(const Field& keyField, const Value& key, const Field& result) const;
    // The position (0-based) of that row, -1 when no row has the key.
    int positionOfKey(const Field& keyField, const Value& key) const;

    // One field's values over every listed row, in the dataset's order
    // (the keys of an order's lines, say).
    QList<Value> valuesOf(const QString& fieldName) const;

    // Reading another row than the current one (grids, lookups): the field
    // getters see the row at position (0-based) while fn runs.
    template <typename Fn>
    auto atPosition(int position, Fn fn) const
    {
        const int saved = readPosition_;
        readPosition_ = position;
        struct Restore
        {
            const Dataset* d;
            int saved;
            ~Restore() { d->readPosition_ = saved; }
        } restore{this, saved};
        return fn();
    }

    // The stored value of a field of this dataset in the row read (the
    // current one, the one being edited, or the one atPosition() names),
    // and storing a value the field has converted and checked: the field's
    // getters and setters come here.
    Value fieldValue(const Field& field) const;
    void setFieldValue(Field& field, const Value& value);

    // Throws the data layer's error, the message led by the dataset's name.
    [[noreturn]] void raise(const QString& message) const;

    // Notifications go out once controls are enabled again: one of each kind
    // held back (state, fields, rows), the rows told as a whole.
    void disableControls() { ++controlsDisabled_; }
    void enableControls();
    bool controlsDisabled() const { return controlsDisabled_ > 0; }

    // Grows on every change of rows, so that caches (lookups) know when to
    // read again.
    quint64 generation() const { return generation_; }

    // Events, in the order and at the moments the screens rely on.
    using Event = std::function<void(Dataset&)>;
    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeInsert, onNewRecord, afterInsert;
    Event beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Event beforeDelete, afterDelete, beforeScroll, afterScroll;
    Event onCalcFields;

private:
    friend class DataSource;

    // What the controls are told after a change, in this order.
    enum Tell : unsigned { State = 1, Layout = 2, Data = 4, All = State | Layout | Data };
    void tell(unsigned what);
    void notifyData(Field* field);
    void notifyLayout();
    void notifyState();
    // The cursor within the rows after they changed: the position kept in
    // range, begin and end of data following it.
    void settleCursor();
    void leaveEditing(); // back to browsing, the edit buffer dropped
    void checkActive() const;
    void checkBrowseMode();
    void checkCanModify() const;
    void moveTo(int position);
    int currentRow() const;

    QList<Value> masterValues() const;
    // A detail whose master has no value to match (no master row, or a new
    // one without its key yet) lists no row: "column = NULL" holds for none,
    // and so does a query of master parameters.
    bool matchesNothing(const QList<Value>& master) const;
    void masterChanged();
    // Reads the rows into the store; their order as read.
    std::vector<int> readAll();
    bool readInIndexOrder(std::vector<int>& order);
    // refreshRows(), or forgetRows() when read is false.
    void rereadRows(const QList<Value>& keys, bool read);
    void setUpFields(Statement& stmt, const QString& sql);
    void beginInsert(bool append);
    void checkRequired() const;
    void insertRow();
    void updateRow();
    Value sqlValue(const Field& field, const Value& value) const;
    // The columns of the update table this dataset holds, but the key:
    // what a write checks is still stored, with the values of row as read.
    const QList<StatementBuilder::ReadValue>& checkedColumns() const;
    void readValues(int row, QList<Value>& values) const;
    // The UPDATE of these columns, with the row check, built once.
    const QString& updateSql(const QStringList& columns);
    // The INSERT of these columns, built once.
    const QString& insertSql(const QStringList& columns);
    void forgetOtherOpeningsSql();
    // A write that found the row changed elsewhere: the row is read again
    // (a rollback of the action does not bring the stale copy back), the
    // edit dropped, and the refusal thrown.
    [[noreturn]] void changedElsewhere(const Value& key);
    bool rowPassesFilter(int row);
    // listedAt: where row is listed now, -1 when it is not.
    void placeInOrder(int row, int preferredPosition, int listedAt);
    RowOrder::Keys parseOrder(const QString& text, bool strict) const;
    void applySort();
    bool locateStored(const Field& field, qint64 value);

    // Indexes over store columns (built when first asked for) and the
    // position of a store row in the list, kept as rows change.
    RowIndex& indexOf(int column) const;
    RowIndex* existingIndex(int column) const;
    int positionOf(int row) const; // -1 when the row is not listed
    void indexRowAdded(int row);
    void indexRowRemoved(int row);
    void indexCellChanged(int row, int column, const Value& before);
    void dropIndexes();
    void computeCalcFields() const;
    void recordUndo(std::function<void(Dataset&)> undo);

    QPointer<Connection> connection_;
    StatementBuilder statements_;
    QString sort_;
    bool readOnly_ = false;

    // Data sources and detail datasets are told of changes by direct calls,
    // so that an event handler's exception reaches the caller of the
    // operation that caused it.
    std::vector<QPointer<DataSource>> sources_;
    std::vector<QPointer<Dataset>> details_;
    QPointer<DataSource> master_;
    QStringList masterFields_;
    QList<Value> openedMasterValues_;

    FieldSet fields_{*this};

    RowStore store_;
    std::vector<int> order_; // row numbers of the store, in the dataset's order
    RowOrder rowOrder_{store_};
    mutable std::vector<std::unique_ptr<RowIndex>> indexes_; // by store column
    mutable std::vector<int> positions_;                    // by store row, checked before use
    int position_ = -1;
    mutable int readPosition_ = -1;
    bool bof_ = true;
    bool eof_ = true;

    DatasetState state_ = DatasetState::Inactive;
    std::vector<Value> buffer_; // the row being edited or inserted
    int insertPosition_ = 0;
    int positionBeforeInsert_ = -1;
    bool modified_ = false;

    mutable std::vector<Value> calcValues_;
    mutable int calcRow_ = -2;
    mutable quint64 calcGeneration_ = 0;
    mutable bool calculating_ = false;

    int controlsDisabled_ = 0;
    unsigned pendingNotify_ = 0; // the Tell kinds held back
    quint64 generation_ = 1;
    quint64 openCount_ = 0;
    bool undoHeld_ = false; // what changes now is not undone by a rollback
    // The writes' row check and its statements, for the fields as opened.
    mutable QList<StatementBuilder::ReadValue> checked_;
    mutable std::vector<const Field*> checkedFields_;
    mutable quint64 checkedFor_ = 0;
    QHash<QString, QString> updateSql_;
    QHash<QString, QString> insertSql_;
    quint64 updateSqlFor_ = 0; // the opening both were last checked for
    QList<StatementBuilder::ReadValue> sqlChecked_; // what both were built for
    QString sqlTable_, sqlKey_;
};

// Holds back what the datasets tell their controls while an action writes
// through them, and lets it out once when the scope ends (also when it ends
// by an exception): the screen shows the outcome, not each step.
class HeldControls
{
public:
    explicit HeldControls(std::initializer_list<Dataset*> datasets)
    {
        for (Dataset* dataset : datasets) {
            dataset->disableControls();
            datasets_.push_back(dataset);
        }
    }
    ~HeldControls()
    {
        for (const QPointer<Dataset>& dataset : datasets_)
            if (dataset)
                dataset->enableControls();
    }
    HeldControls(const HeldControls&) = delete;
    HeldControls& operator=(const HeldControls&) = delete;

private:
    std::vector<QPointer<Dataset>> datasets_;
};

// Calls visit(dataset) on every row, first to last, with the dataset's
// controls held; the row current before is current again afterwards,
// also when visit throws.
template <typename Visit>
void forEachRow(Dataset& dataset, Visit&& visit)
{
    struct Restore
    {
        Dataset& dataset;
        int at;
        ~Restore()
        {
            if (at > 0)
                dataset.setRecNo(at);
            dataset.enableControls();
        }
    };
    const int at = dataset.recNo();
    dataset.disableControls();
    const Restore restore{dataset, at};
    for (dataset.first(); !dataset.eof(); dataset.next())
        visit(dataset);
}

} // namespace db
