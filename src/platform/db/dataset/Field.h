#pragma once

#include "platform/db/dataset/LookupCache.h"
#include "platform/db/values/Money.h"
#include "platform/db/values/Value.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace db {

class Dataset;

enum class FieldKind {
    Unknown, // a query column whose kind is learnt from its first value
    AutoInc,
    Integer,  // 32 bits
    Word,     // 0 to 65535
    SmallInt, // 16 bits
    LargeInt, // 64 bits: counts and sums of integers
    Float,
    Currency, // Money, four decimals
    DateTime, // a pure date has 00:00:00
    Boolean,
    String, // width in size()
    Memo,
};

enum class FieldRole { Data, Lookup, Calculated };

// One column of a dataset, with the typed access, conversions and checks of
// the data layer. A field reads and writes the dataset's current row.
class Field
{
public:
    Field(Dataset& dataset, const QString& name, FieldKind kind, FieldRole role);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    const QString& name() const { return name_; }
    FieldKind kind() const { return kind_; }
    FieldRole role() const { return role_; }
    Dataset& dataset() const { return *dataset_; }
    int size() const { return size_; }
    bool isNumeric() const;
    bool isText() const { return kind_ == FieldKind::String || kind_ == FieldKind::Memo; }

    // Properties a screen or the data module sets.
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    const QString& editMask() const { return editMask_; }
    void setEditMask(const QString& mask) { editMask_ = mask; }
    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString& label) { displayLabel_ = label; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    void setSize(int size) { size_ = size; }
    // Allowed range of a numeric field (both limits inclusive).
    void setRange(double minimum, double maximum);

    // Lookup fields: the result field of the row of lookupDataset whose
    // lookupKey equals this dataset's keyField.
    const QString& keyFieldName() const { return keyField_; }
    Dataset* lookupDataset() const;
    const QString& lookupKeyName() const { return lookupKey_; }
    const QString& lookupResultName() const { return lookupResult_; }
    // A key the lookup dataset does not list is looked up in this dataset
    // too, by the same key and result fields: a short list of the rows in
    // use, with the long list they are chosen from behind it.
    void setLookupFallback(Dataset* dataset);

    // How the field stands in its dataset's rows, set by the dataset when it
    // declares the field or reads a statement's columns.
    int index() const { return index_; } // column of the row store, or slot of a calculated field
    bool isDeclared() const { return declared_; } // declared by the program before opening
    bool isPrimaryKey() const { return primaryKey_; } // the key rows are updated by
    bool isWritable() const { return writable_; }     // belongs to the table that posts write
    const QString& baseColumn() const { return baseColumn_; }
    void setKind(FieldKind kind) { kind_ = kind; }
    void setDeclared(bool declared) { declared_ = declared; }
    void setIndex(int index) { index_ = index; }
    void setColumn(int index, bool primaryKey, bool writable, const QString& baseColumn);
    void setLookup(const QString& keyField, Dataset* lookupDataset, const QString& lookupKey,
                   const QString& lookupResult);

    // Values of the current row.
    bool isNull() const;
    Value value() const;
    qint64 asInteger() const;
    double asFloat() const;
    Money asMoney() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    bool asBoolean() const;
    QString asString() const; // the field's text without display format
    QString text() const { return asString(); }
    QString displayText() const; // with the display format
    QString editText() const;    // as an edit control shows it (edit mask)

    void setValue(const Value& value); // converts to the field's kind; checks
    void setInteger(qint64 value);
    void setFloat(double value);
    void setMoney(Money value);
    void setDateTime(const QDateTime& value);
    void setDate(const QDate& value);
    void setBoolean(bool value);
    void setString(const QString& value);
    // Text as typed in the Brazilian formats ("1.234,56", "20/12/2026",
    // "T"/"F"/"True"/"False"); empty text clears the field.
    void setText(const QString& text);
    void clear();

    // Converts a value of any kind to this field's kind without storing it;
    // throws the data layer's conversion and range errors.
    Value convert(const Value& value) const;
    // Compares two stored values of this field in the program's order.
    int compare(const Value& a, const Value& b) const;
    // A stored value of this field as text, with the display format or not.
    QString textOf(const Value& v, bool display) const;

    std::function<void(Field&)> onChange;
    std::function<void(Field&)> onValidate;

private:
    Value lookupValue() const;
    void checkRange(double value, const QString& shown) const;

    Dataset* dataset_;
    QString name_;
    FieldKind kind_;
    FieldRole role_;
    int index_ = -1; // column of the row store, or slot of a calculated field
    int size_ = 0;
    bool required_ = false;
    bool readOnly_ = false;
    bool visible_ = true;
    bool declared_ = false;   // declared by the program before opening
    bool primaryKey_ = false; // the key rows are updated by
    bool writable_ = false;   // belongs to the table that posts write
    QString baseColumn_;
    QString displayFormat_;
    QString editMask_;
    QString displayLabel_;
    std::optional<std::pair<double, double>> range_;

    QString keyField_;
    QPointer<Dataset> lookupDataset_;
    QPointer<Dataset> lookupFallback_;
    mutable LookupCache lookupCache_; // results by key: reading the field fills it
    QString lookupKey_;
    QString lookupResult_;
};

} // namespace db
