#pragma once

#include "platform/db/values/Money.h"

#include <QLineEdit>

namespace widgets {

class AccessibleNamer;

// An edit of a number or an amount of money, typed the Brazilian way
// ("1.234,56", "-7,5", "R$ 10"). Without the focus it shows the value in
// its display format (",0.00": "1.234,56"); with the focus, the number to
// type over. A text that is not a number shows an error when the edit is
// left, and the focus stays. Empty text is zero.
class CalcEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Money keeps four exact decimals and formats as money; Float is any
    // number.
    enum class Kind { Money, Float };

    explicit CalcEdit(QWidget* parent = nullptr);

    double value() const;
    db::Money money() const;
    // The amount the edit shows now: while the operator types, the typed
    // text when it is a number (the value taken so far otherwise).
    db::Money shownMoney() const;
    // The same for a number (Float): the quantity being typed, exactly as
    // typed, never the text rounded by the display format.
    double shownValue() const;
    void setValue(double value);
    void setMoney(db::Money value);

    void setKind(Kind kind);
    Kind kind() const { return kind_; }
    void setDisplayFormat(const QString& format);
    const QString& displayFormat() const { return displayFormat_; }

signals:
    // The operator's value was taken (the edit was left with a new value).
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

    // Before the operator changes the text: false refuses the change.
    virtual bool beginChange() { return true; }
    // After the operator changed the text.
    virtual void changed();
    // Takes the typed text; throws db::DataError when it is not a number.
    virtual void commit();
    // What the edit shows without the focus.
    virtual QString formattedText() const;

    // The value as text, the way it is typed ("1234,56"); "" is zero.
    void setValueText(const QString& text);
    const QString& valueText() const { return valueText_; }
    // Shows the value as the focus wants it.
    void showValue();
    QString format(const QString& pattern) const;
    AccessibleNamer* namer() const { return namer_; }

private:
    QString valueText_;
    QString displayFormat_ = QStringLiteral(",0.00");
    Kind kind_ = Kind::Money;
    AccessibleNamer* namer_;
    bool changed_ = false;
};

} // namespace widgets
