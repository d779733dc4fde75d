/*
 * Moves a cursor over a list of rows and carries one row at a time through edit or insert to post,
 * cancel or remove. order_ lists row numbers of store_ in the sequence shown, and position_ points
 * into it, -1 when there is no current row. An edited row lives in buffer_ until post has run its
 * SQL; only then do the store, the indexes and the order follow. Cursor moves first settle an open
 * edit through checkBrowseMode. Changes go out through the notify methods, which hold them while
 * controls are disabled, and changes made inside a transaction leave an undo with the connection.
 */
#include "platform/db/dataset/Dataset.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/DataSource.h"
#include "platform/db/values/Errors.h"
#include "platform/db/engine/SqlText.h"
#include "platform/db/values/TextCompare.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

// The cursor and the edit states of a dataset; what it reads (setup,
// opening, rows read again, order) is in DatasetReading.cpp. Its
// collaborators each do one job of it: StatementBuilder writes the SQL,
// FieldSet sets up the fields, RowReader reads rows into the store,
// RowOrder places rows in the order, KeyedReread reads rows again by key,
// and a lookup field's own LookupCache holds its results.

namespace db {

// ---------------------------------------------------------- notifications

void Dataset::tell(unsigned what)
{
    // State goes out first and data last, so whoever reads values on the data call has already
    // heard of the new state and layout.
    if (what & State)
        notifyState();
    if (what & Layout)
        notifyLayout();
    if (what & Data)
        notifyData(nullptr);
}

void Dataset::notifyData(Field* field)
{
    if (controlsDisabled_) {
        // The field is not remembered: once controls are enabled again, a single call with nullptr
        // stands for all the changes held, and the details follow their master only then.
        pendingNotify_ |= Data;
        return;
    }
    // The loop runs over a copy of guarded pointers, because a handler may attach, detach or
    // destroy sources meanwhile; a destroyed one reads as null and is passed over. The other loops
    // over sources and details do the same.
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyData(field);
    for (const auto& detail : std::vector<QPointer<Dataset>>(details_))
        if (detail)
            detail->masterChanged();
}

void Dataset::notifyLayout()
{
    if (controlsDisabled_) {
        pendingNotify_ |= Layout;
        return;
    }
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyLayout();
}

void Dataset::notifyState()
{
    if (controlsDisabled_) {
        pendingNotify_ |= State;
        return;
    }
    for (const auto& source : std::vector<QPointer<DataSource>>(sources_))
        if (source)
            source->notifyState();
}

void Dataset::enableControls()
{
    // Disabling nests, so only the call that brings the count to zero sends what was held. The
    // flags are cleared before tell runs; a change held anew by a handler is therefore kept for
    // the next time.
    if (controlsDisabled_ > 0 && --controlsDisabled_ == 0 && pendingNotify_ != 0)
        tell(std::exchange(pendingNotify_, 0u));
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
    // Editing a master field that is not part of the link also arrives here; the link values are
    // then equal and the rows need not be read again.
    if (masterValues() == openedMasterValues_)
        return;
    // An edit open in the detail is settled before its rows go. If that post throws, close is not
    // reached.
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
        raise(QStringLiteral("Esta operação não pode ser feita com a tabela fechada"));
}

void Dataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    // The controls may still hold typed text, so they write it first; only after that does
    // modified_ tell whether there is something to post or just an untouched edit to drop.
    updateRecord();
    if (modified_)
        post();
    else
        cancel();
}

void Dataset::settleCursor()
{
    // Brings position_ back into the list after rows have come or gone. With the last of four rows
    // removed, position_ is 3 and three rows remain, so it becomes 2; an empty list gives -1 with
    // both bof_ and eof_ set.
    position_ = order_.empty() ? -1 : std::clamp(position_, 0, int(order_.size()) - 1);
    bof_ = position_ <= 0;
    eof_ = order_.empty();
}

void Dataset::leaveEditing()
{
    state_ = DatasetState::Browse;
    buffer_.clear();
    modified_ = false;
    // Calculated values are cached per generation, so raising it makes the next read compute them
    // from the stored row instead of the dropped buffer.
    ++generation_;
}

int Dataset::recNo() const
{
    // Counted from 1, with 0 for no current row. An insert leaves position_ where it was until the
    // post, so meanwhile this is still the number of the row that was current before.
    return position_ < 0 ? 0 : position_ + 1;
}

void Dataset::setRecNo(int recNo)
{
    checkBrowseMode();
    // Numbers out of range go to the nearest row: in a list of ten, 0 leads to the first and 99 to
    // the tenth. An empty list is left alone.
    if (!order_.empty())
        moveTo(std::clamp(recNo - 1, 0, int(order_.size()) - 1));
}

void Dataset::moveTo(int position)
{
    if (beforeScroll)
        beforeScroll(*this);
    // The position is taken as given, so callers pass one inside the list, or -1 when it is empty.
    // Arriving on the last row does not set eof_; callers that want it set do so after this
    // returns.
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
    eof_ = true;
}

void Dataset::next()
{
    checkBrowseMode();
    if (position_ + 1 < int(order_.size())) {
        moveTo(position_ + 1);
        bof_ = false;
    } else {
        // On the last row the cursor stays and only eof_ rises, so a loop that runs until the end
        // still handles that row. prior mirrors this with bof_.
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
    // With ten rows and the cursor at 7, a distance of 5 asks for 12: the target is 9 and eof_ is
    // set. A distance of 2 also lands on 9 but leaves eof_ false, whereas landing exactly on 0
    // does set bof_.
    const int target = std::clamp(position_ + distance, 0, int(order_.size()) - 1);
    const bool hitEnd = position_ + distance >= int(order_.size());
    const bool hitStart = position_ + distance < 0;
    if (target != position_)
        moveTo(target);
    eof_ = hitEnd;
    bof_ = hitStart || target == 0;
}

bool Dataset::locateStored(const Field& field, qint64 value)
{
    const int column = field.index();
    // The answer is a row, None, or another negative number when several rows share the value.
    // Only that last case needs the scan below, since the index does not tell which of them is
    // listed first.
    const int row = indexOf(column).findStored(value);
    if (row == RowIndex::None)
        return false;
    if (row >= 0) {
        moveTo(positionOf(row));
        return true;
    }
    // Rows sharing the value: the first of them in the list.
    for (int p = 0; p < int(order_.size()); ++p) {
        const int r = order_[size_t(p)];
        // The null test keeps an empty cell from matching through whatever integer the store gives
        // for it.
        if (store_.intAt(r, column) == value && !store_.isNull(r, column)) {
            moveTo(p);
            return true;
        }
    }
    return false;
}

bool Dataset::locate(const QString& fieldNames, const QList<Value>& values, LocateOptions options)
{
    checkBrowseMode();
    const QStringList names = sql::splitNames(fieldNames);
    if (names.size() != values.size())
        raise(QStringLiteral("A busca precisa de um valor para cada campo"));
    std::vector<Field*> fields;
    std::vector<Value> wanted;
    for (int i = 0; i < names.size(); ++i) {
        Field& f = field(names[i]);
        fields.push_back(&f);
        // Wanted values are brought to the field's own form once, before any row is looked at:
        // text stays text, another type given for a text field is formatted by that field, and
        // null stays null for every kind.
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
    if (fields.size() == 1 && fields[0]->role() == FieldRole::Data && wanted[0].isInt()
        && store_.storage(fields[0]->index()) == RowStore::Storage::Int)
        return locateStored(*fields[0], wanted[0].toInt());
    const auto matches = [&] {
        for (size_t i = 0; i < fields.size(); ++i) {
            const Value v = fields[i]->value();
            // Null matches only null, so searching for null finds empty cells and never an empty
            // text or a zero. partialKey and caseInsensitive have effect on text fields alone.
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
    };
    for (int p = 0; p < int(order_.size()); ++p) {
        if (atPosition(p, matches)) {
            moveTo(p);
            return true;
        }
    }
    return false;
}

bool Dataset::locateAtOrAfter(const QString& fieldName, const QString& text)
{
    checkBrowseMode();
    Field& f = field(fieldName);
    // A stored text is compared where it is kept: a halving over a large
    // list would otherwise copy the text of every row it looks at.
    const bool inPlace = f.role() == FieldRole::Data && store_.storage(f.index()) == RowStore::Storage::Text
                         && (f.kind() == FieldKind::String || f.kind() == FieldKind::Memo);
    const auto notLess = [&](int p) {
        if (inPlace)
            return compareText(store_.textAt(order_[size_t(p)], f.index()), text) >= 0;
        return atPosition(p, [&] { return compareText(f.asString(), text) >= 0; });
    };
    int found = -1;
    if (rowOrder_.leadsWith(&f)) {
        // The rows are in this field's order: the first one not less is
        // found by halving.
        int low = 0, high = int(order_.size());
        // Everything before low is less than the text and everything from high on is not. For Ana,
        // Caio, Rui and the text B: mid 1 is not less, so high becomes 1; mid 0 is less, so low
        // becomes 1, and Caio is found. If low reaches the size, no row qualifies.
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (notLess(mid))
                high = mid;
            else
                low = mid + 1;
        }
        found = low < int(order_.size()) ? low : -1;
    } else {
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

Value Dataset::lookup(const Field& keyField, const Value& key, const Field& result) const
{
    // The cursor stays where it is, and a key that is null or not found gives a null value. A
    // stored result comes straight from store_, so what is typed but not yet posted is not seen.
    const int position = positionOfKey(keyField, key);
    if (position < 0)
        return {};
    if (result.role() == FieldRole::Data)
        return store_.get(order_[size_t(position)], result.index());
    return atPosition(position, [&] { return result.value(); });
}

int Dataset::positionOfKey(const Field& keyField, const Value& key) const
{
    if (!isActive() || key.isNull())
        return -1;
    if (keyField.role() == FieldRole::Data) {
        const int row = indexOf(keyField.index()).findLookupKey(key);
        if (row == RowIndex::None)
            return -1;
        if (row >= 0)
            return positionOf(row);
    }
    // A key several rows share, or one that is not stored: the first row
    // in the list that has it.
    const QString wanted = lookupKeyText(key);
    for (int p = 0; p < int(order_.size()); ++p) {
        const Value v = atPosition(p, [&] { return keyField.value(); });
        if (!v.isNull() && lookupKeyText(v) == wanted)
            return p;
    }
    return -1;
}

RowIndex* Dataset::existingIndex(int column) const
{
    return size_t(column) < indexes_.size() ? indexes_[size_t(column)].get() : nullptr;
}

RowIndex& Dataset::indexOf(int column) const
{
    if (RowIndex* index = existingIndex(column))
        return *index;
    if (indexes_.size() <= size_t(column))
        indexes_.resize(size_t(column) + 1);
    // Built at the first question about a column, from the listed rows only; from then on the
    // indexRow and indexCell methods keep it in step until dropIndexes. Being held by pointer, an
    // index does not move when the vector grows for another column.
    auto index = std::make_unique<RowIndex>(store_, column);
    index->build(order_);
    indexes_[size_t(column)] = std::move(index);
    return *indexes_[size_t(column)];
}

int Dataset::positionOf(int row) const
{
    const auto listedAt = [this](int r) {
        if (r < 0 || size_t(r) >= positions_.size())
            return -1;
        const int p = positions_[size_t(r)];
        // An entry counts only if order_ still has the row there, so a stale one is noticed rather
        // than returned. With rows 4, 7, 9 listed, row 9 is noted at 2; once 7 is erased, 2 is
        // past the end, and the positions are taken again and give 1.
        return p >= 0 && size_t(p) < order_.size() && order_[size_t(p)] == r ? p : -1;
    };
    if (const int p = listedAt(row); p >= 0)
        return p;
    // The list changed since the positions were taken: taken again once,
    // and good until rows are added, removed or moved.
    positions_.assign(size_t(store_.rowCount()), -1);
    for (size_t p = 0; p < order_.size(); ++p)
        positions_[size_t(order_[p])] = int(p);
    return listedAt(row);
}

void Dataset::indexRowAdded(int row)
{
    for (const auto& index : indexes_)
        if (index)
            index->add(row);
}

void Dataset::indexRowRemoved(int row)
{
    // The index needs the value it filed the row under, which is read from the store here, so this
    // must run while the row still holds that value.
    for (const auto& index : indexes_)
        if (index)
            index->remove(row, store_.get(row, index->column()));
}

void Dataset::indexCellChanged(int row, int column, const Value& before)
{
    if (RowIndex* index = existingIndex(column)) {
        // The store already holds the new value at this point, so the old one has to be handed in;
        // without it the row could not be found under its former value.
        index->remove(row, before);
        index->add(row);
    }
}

void Dataset::dropIndexes()
{
    indexes_.clear();
    positions_.clear();
}

int Dataset::currentRow() const
{
    // While readPosition_ is set it takes the place of the cursor, which lets code read another
    // row through the fields without moving and without scroll events.
    if (readPosition_ >= 0)
        return readPosition_ < int(order_.size()) ? order_[size_t(readPosition_)] : -1;
    return position_ >= 0 && position_ < int(order_.size()) ? order_[size_t(position_)] : -1;
}

// ------------------------------------------------------------ field values

Value Dataset::fieldValue(const Field& field) const
{
    if (!isActive())
        return {};
    switch (field.role()) {
    case FieldRole::Lookup: return field.value();
    case FieldRole::Calculated:
        computeCalcFields();
        return size_t(field.index()) < calcValues_.size() ? calcValues_[size_t(field.index())] : Value();
    case FieldRole::Data: break;
    }
    // Values being edited belong to the row under the cursor only. A row read through
    // readPosition_ comes from the store even during an edit.
    if (readPosition_ < 0 && isEditing())
        return buffer_[size_t(field.index())];
    const int row = currentRow();
    return row >= 0 ? store_.get(row, field.index()) : Value();
}

void Dataset::computeCalcFields() const
{
    // The handler may itself read calculated fields, which leads back here; it then gets what has
    // been assigned so far instead of starting the calculation again.
    if (calculating_)
        return;
    // -1 stands for the buffer, so values calculated for a row being edited are not taken for
    // those of the stored row. Together with the generation this decides whether the last results
    // still hold.
    const int row = readPosition_ < 0 && isEditing() ? -1 : currentRow();
    if (calcRow_ == row && calcGeneration_ == generation_)
        return;
    calcValues_.assign(size_t(fields_.calculatedCount()), Value());
    calcRow_ = row;
    calcGeneration_ = generation_;
    if (!onCalcFields || (row < 0 && !isEditing()))
        return;
    calculating_ = true;
    // If the flag stayed set after a throw, later calculations would be skipped and calculated
    // fields could be assigned from anywhere.
    try {
        onCalcFields(const_cast<Dataset&>(*this));
    } catch (...) {
        calculating_ = false;
        throw;
    }
    calculating_ = false;
}

void Dataset::setFieldValue(Field& field, const Value& value)
{
    // A calculated field takes values only while onCalcFields runs, and such an assignment neither
    // marks the row modified nor tells anyone.
    if (field.role() == FieldRole::Calculated && calculating_) {
        calcValues_[size_t(field.index())] = value;
        return;
    }
    checkActive();
    if (field.role() != FieldRole::Data || field.readOnly())
        raise(QStringLiteral("Field '%1' cannot be modified").arg(field.name()));
    if (!isEditing())
        raise(QStringLiteral("A tabela não está em edição nem em inclusão"));
    Value& slot = buffer_[size_t(field.index())];
    const Value old = slot;
    // A boolean is never null: cleared, it is false.
    slot = value.isNull() && field.kind() == FieldKind::Boolean ? Value(qint64(0)) : value;
    // The new value is already in the buffer, so the handler reads it from the field as usual.
    // When it throws, the old value returns, and neither onChange nor the notification follows.
    if (field.onValidate) {
        try {
            field.onValidate(field);
        } catch (...) {
            slot = old;
            throw;
        }
    }
    modified_ = true;
    // Raised before onChange, so that calculated fields read by the handler already take the new
    // value into account.
    ++generation_;
    if (field.onChange)
        field.onChange(field);
    notifyData(&field);
}

// ---------------------------------------------------------------- editing

void Dataset::checkCanModify() const
{
    // Without a key field there is no way to name the row in an UPDATE or DELETE, so such a result
    // is refused as if it were read-only.
    if (readOnly_ || fields_.updateTable().isEmpty() || !fields_.keyField())
        raise(QStringLiteral("Esta tabela é somente para leitura e não pode ser alterada"));
}

void Dataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (order_.empty())
        return insert();
    checkCanModify();
    if (beforeEdit)
        beforeEdit(*this);
    const int row = order_[size_t(position_)];
    // Editing works on a copy indexed by column like the store. The stored row stays as it was
    // read, which is what cancel returns to and what updateRow compares with.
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
    positionBeforeInsert_ = position_;
    // With the cursor at 2 of five rows, insert asks for place 2, before the current row, and
    // append for place 5, the end. It is a preference handed to rowOrder_ at the post.
    insertPosition_ = append || position_ < 0 ? int(order_.size()) : position_;
    buffer_.assign(size_t(store_.columnCount()), Value());
    for (Field* f : fields_.list())
        if (f->role() == FieldRole::Data && f->kind() == FieldKind::Boolean)
            buffer_[size_t(f->index())] = qint64(0);
    // A new detail row starts with its master's link values, converted to the kind of each field;
    // a null master value leaves the field as it is.
    const QList<Value> master = masterValues();
    const QStringList& detailFields = statements_.detailFields();
    for (int i = 0; i < detailFields.size(); ++i) {
        if (Field* f = findField(detailFields[i]); f && f->role() == FieldRole::Data && !master.value(i).isNull())
            buffer_[size_t(f->index())] = f->convert(master.value(i));
    }
    // The state must change before onNewRecord, because setFieldValue refuses assignments outside
    // an edit or insert.
    state_ = DatasetState::Insert;
    ++generation_;
    try {
        if (onNewRecord)
            onNewRecord(*this);
    } catch (...) {
        buffer_.clear();
        state_ = DatasetState::Browse;
        notifyState();
        throw;
    }
    // Defaults set by onNewRecord do not count as a modification, so moving away from a new row
    // nobody touched cancels it instead of posting it.
    modified_ = false;
    recordUndo([before = positionBeforeInsert_](Dataset& d) { d.position_ = before; });
    tell(State | Data);
    if (afterInsert)
        afterInsert(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::checkRequired() const
{
    // An AutoInc field may be null here, since insertRow fills an empty key from the number the
    // database gave.
    for (const Field* f : fields_.list()) {
        if (f->role() == FieldRole::Data && f->required() && f->kind() != FieldKind::AutoInc
            && buffer_[size_t(f->index())].isNull())
            throw DataError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
    }
}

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
        // If this handler, the required check or the statement itself throws, leaveEditing is not
        // reached and the row stays in edit with its buffer. The exception is changedElsewhere,
        // which ends the edit before it throws.
        if (beforePost)
            beforePost(*this);
        checkRequired();
        if (state_ == DatasetState::Insert)
            insertRow();
        else
            updateRow();
        leaveEditing();
        settleCursor();
        tell(All);
    }
    if (afterPost)
        afterPost(*this);
}

Value Dataset::sqlValue(const Field& field, const Value& value) const
{
    if (value.isNull())
        return field.kind() == FieldKind::Boolean ? Value(qint64(0)) : Value();
    // The store keeps a date and time as a packed integer, while the statements get it as text.
    // readValues does the same for the values it compares, so both sides have one form.
    if (field.kind() == FieldKind::DateTime)
        return packed::toSqlText(value.toInt());
    return value;
}

const QList<StatementBuilder::ReadValue>& Dataset::checkedColumns() const
{
    if (checkedFor_ != openCount_) {
        checked_.clear();
        checkedFields_.clear();
        const Field* key = fields_.keyField();
        for (const Field* f : fields_.list()) {
            // The key is left out because the statements name it separately. Both lists grow
            // together, so readValues supplies its values in the sequence of the columns in the
            // SQL.
            if (f->role() != FieldRole::Data || !f->isWritable() || f == key)
                continue;
            checked_.append({f->baseColumn(), f->isText()});
            checkedFields_.push_back(f);
        }
        checkedFor_ = openCount_;
    }
    return checked_;
}

void Dataset::readValues(int row, QList<Value>& values) const
{
    checkedColumns();
    for (const Field* f : checkedFields_) {
        // Taken from the store and not from the buffer: the statement has to compare the row with
        // what was read, not with what was typed.
        const Value& v = store_.get(row, f->index());
        values.append(f->kind() == FieldKind::DateTime && !v.isNull() ? Value(packed::toSqlText(v.toInt())) : v);
    }
}

void Dataset::forgetOtherOpeningsSql()
{
    // Another opening may hold other columns. A detail opens again at
    // every move of its master with the same ones: the statements are built
    // again only when the table, its key or the columns an update checks
    // are no longer the same (an INSERT names its columns in its key).
    if (updateSqlFor_ != openCount_) {
        const QList<StatementBuilder::ReadValue>& checked = checkedColumns();
        const QString table = fields_.updateTable(), keyColumn = fields_.keyField()->baseColumn();
        if (checked != sqlChecked_ || table != sqlTable_ || keyColumn != sqlKey_) {
            updateSql_.clear();
            insertSql_.clear();
            sqlChecked_ = checked;
            sqlTable_ = table;
            sqlKey_ = keyColumn;
        }
        updateSqlFor_ = openCount_;
    }
}

const QString& Dataset::updateSql(const QStringList& columns)
{
    forgetOtherOpeningsSql();
    // Each list of columns has its own statement, so posts that change the same fields reuse one
    // text.
    const QString key = columns.join(QLatin1Char(','));
    auto it = updateSql_.find(key);
    if (it == updateSql_.end())
        it = updateSql_.insert(key, StatementBuilder::update(fields_.updateTable(), columns,
                                                             fields_.keyField()->baseColumn(), checkedColumns()));
    return *it;
}

const QString& Dataset::insertSql(const QStringList& columns)
{
    forgetOtherOpeningsSql();
    const QString key = columns.join(QLatin1Char(','));
    auto it = insertSql_.find(key);
    if (it == insertSql_.end())
        it = insertSql_.insert(key, StatementBuilder::insert(fields_.updateTable(), columns));
    return *it;
}

// Always ends in a throw, which updateRow and remove count on to skip their own changes to the
// store and the order. Before that the edit is dropped and the current data read: one row by key
// for a table, everything for other statements.
void Dataset::changedElsewhere(const Value& key)
{
    if (isEditing())
        leaveEditing();
    {
        // Reading again brings in what the database holds and is no change of this dataset, so
        // nothing is recorded to undo it.
        const QScopedValueRollback<bool> held(undoHeld_, true);
        if (statements_.isTable())
            refreshRow(key);
        else
            reopen();
    }
    settleCursor();
    tell(All);
    throw ChangedElsewhere();
}

void Dataset::insertRow()
{
    QStringList columns;
    QList<Value> values;
    for (const Field* f : fields_.list()) {
        if (f->role() != FieldRole::Data || !f->isWritable())
            continue;
        const Value& v = buffer_[size_t(f->index())];
        // Null values are left out of the INSERT, so its column list varies from row to row. A
        // null boolean stays in, and sqlValue turns it into 0.
        if (v.isNull() && f->kind() != FieldKind::Boolean)
            continue;
        columns.append(f->baseColumn());
        values.append(sqlValue(*f, v));
    }
    connection_->exec(insertSql(columns), values);
    const int keyColumn = fields_.keyField()->index();
    // The new number goes into the buffer before the row is copied to the store, because the
    // filter check and later updates find the row by its stored key.
    if (buffer_[size_t(keyColumn)].isNull())
        buffer_[size_t(keyColumn)] = connection_->lastInsertId();

    // The store grows only after the INSERT succeeded, so a failed one leaves no trace in the
    // list.
    const int row = store_.appendRow();
    for (int c = 0; c < store_.columnCount(); ++c)
        store_.set(row, c, buffer_[size_t(c)]);
    for (const Field* f : fields_.list())
        if (f->role() == FieldRole::Data && f->kind() == FieldKind::Boolean && buffer_[size_t(f->index())].isNull())
            store_.set(row, f->index(), qint64(0));
    placeInOrder(row, insertPosition_, -1);
    indexRowAdded(row);
    // Only the listing is undone. The row stays in the store, so the row numbers held by order_
    // and by other undo steps keep their meaning.
    recordUndo([row](Dataset& d) {
        auto it = std::find(d.order_.begin(), d.order_.end(), row);
        if (it != d.order_.end())
            d.order_.erase(it);
    });
    rowPassesFilter(row);
}

void Dataset::updateRow()
{
    const int row = order_[size_t(position_)];
    const Field& key = *fields_.keyField();
    QStringList columns;
    QList<Value> values;
    std::vector<std::pair<int, Value>> old;
    bool filterTouched = false;
    for (const Field* f : fields_.list()) {
        if (f->role() != FieldRole::Data)
            continue;
        const Value& v = buffer_[size_t(f->index())];
        if (v == store_.get(row, f->index()))
            continue;
        // Noted before the writable test: a changed field that cannot be written is missing from
        // the UPDATE, yet the store, the indexes and the undo still handle it.
        old.emplace_back(f->index(), store_.get(row, f->index()));
        filterTouched = filterTouched || statements_.filterNames(f->baseColumn());
        if (!f->isWritable())
            continue;
        columns.append(f->baseColumn());
        values.append(sqlValue(*f, v));
    }
    if (!columns.isEmpty()) {
        const Value keyValue = store_.get(row, key.index());
        // The sequence is new values, key, values as read. Two changed columns and three checked
        // ones make 2 + 1 + 3 = 6 values.
        values.append(keyValue);
        readValues(row, values);
        connection_->exec(updateSql(columns), values);
        if (connection_->changes() == 0)
            changedElsewhere(keyValue);
    }
    for (const auto& [column, value] : old) {
        store_.set(row, column, buffer_[size_t(column)]);
        indexCellChanged(row, column, value);
    }
    // Undone, the row also goes back to where it was before it moved to its
    // place in the order.
    const int at = position_;
    recordUndo([row, old, at](Dataset& d) {
        for (const auto& [column, value] : old)
            d.store_.set(row, column, value);
        auto it = std::find(d.order_.begin(), d.order_.end(), row);
        if (it != d.order_.end()) {
            d.order_.erase(it);
            d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row);
        }
    });
    placeInOrder(row, position_, position_);
    // A filter that names none of the changed columns still holds for the
    // row; only the others are asked of the database again.
    if (filterTouched)
        rowPassesFilter(row);
}

// A row posted through a filtered table leaves the list when it no longer
// meets the filter, as a paid instalment leaves the list of open ones.
bool Dataset::rowPassesFilter(int row)
{
    if (!statements_.isTable() || !statements_.hasFilter())
        return true;
    const Field& key = *fields_.keyField();
    Statement stmt = connection_->prepare(statements_.filterCheck(key.baseColumn()));
    statements_.bindFilterCheck(stmt, store_.get(row, key.index()));
    if (stmt.step())
        return true;
    // The row is looked up again because placeInOrder may have moved it. The cursor goes to the
    // row that takes its place, or to the new last one: leaving place 4 of five rows gives 3.
    if (const int at = positionOf(row); at >= 0) {
        indexRowRemoved(row);
        order_.erase(order_.begin() + at);
        recordUndo([row, at](Dataset& d) { d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row); });
        position_ = order_.empty() ? -1 : std::min(at, int(order_.size()) - 1);
    }
    return false;
}

void Dataset::placeInOrder(int row, int preferredPosition, int listedAt)
{
    // The cursor follows the row to wherever it is placed. listedAt is its present place, or -1
    // for a row not yet in the list.
    position_ = rowOrder_.place(order_, row, preferredPosition, listedAt);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    if (beforeCancel)
        beforeCancel(*this);
    // Read before leaveEditing, which resets the state to Browse.
    const bool wasInsert = state_ == DatasetState::Insert;
    leaveEditing();
    if (wasInsert)
        position_ = order_.empty() ? -1 : std::clamp(positionBeforeInsert_, 0, int(order_.size()) - 1);
    tell(State | Data);
    if (afterCancel)
        afterCancel(*this);
}

void Dataset::remove()
{
    checkActive();
    // A row still being inserted exists only in the buffer, so removing it is a cancel and no
    // statement is run.
    if (state_ == DatasetState::Insert)
        return cancel();
    if (order_.empty())
        raise(QStringLiteral("Esta operação não pode ser feita numa tabela vazia"));
    checkCanModify();
    if (beforeDelete)
        beforeDelete(*this);
    if (beforeScroll)
        beforeScroll(*this);
    const int row = order_[size_t(position_)];
    const Field& key = *fields_.keyField();
    const Value keyValue = store_.get(row, key.index());
    QList<Value> values{keyValue};
    readValues(row, values);
    connection_->exec(StatementBuilder::remove(fields_.updateTable(), key.baseColumn(), checkedColumns()), values);
    // The DELETE also carries the values read earlier, so no deletion means the row is gone or
    // differs by now.
    if (connection_->changes() == 0)
        changedElsewhere(keyValue);
    const int at = position_;
    // The row leaves the indexes and the list but keeps its cells in the store, which is why the
    // undo only has to list its number again. With position_ unchanged, the cursor rests on the
    // row that followed.
    indexRowRemoved(row);
    order_.erase(order_.begin() + at);
    recordUndo([row, at](Dataset& d) { d.order_.insert(d.order_.begin() + std::min<int>(at, int(d.order_.size())), row); });
    leaveEditing();
    position_ = at;
    settleCursor();
    tell(All);
    if (afterDelete)
        afterDelete(*this);
    if (afterScroll)
        afterScroll(*this);
}

void Dataset::recordUndo(std::function<void(Dataset&)> undo)
{
    // Outside a transaction there is nothing to roll back, so no step is kept.
    if (!connection_ || !connection_->inTransaction() || undoHeld_)
        return;
    QPointer<Dataset> self(this);
    const quint64 opened = openCount_;
    connection_->recordUndo([self, opened, undo = std::move(undo)] {
        // The step names rows by number, and after another opening those numbers may belong to
        // other rows; it then does nothing, as when the dataset no longer exists.
        if (!self || self->openCount_ != opened)
            return;
        // An edit begun since then may concern a row that is about to move or vanish, so its
        // buffer is dropped before the list changes.
        if (self->isEditing())
            self->leaveEditing();
        undo(*self);
        self->dropIndexes(); // rows came back as they were: the indexes are taken again when asked
        ++self->generation_;
        self->settleCursor();
        self->tell(All);
    });
}

} // namespace db
