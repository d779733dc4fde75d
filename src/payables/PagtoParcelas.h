#pragma once

#include "payables/Payables.h"
#include "platform/ui/Screen.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace widgets {
class CalcEdit;
class CountPanel;
class DateEdit;
class DbGrid;
class DbLookupComboBox;
class LinkLabel;
class SpinEdit;
} // namespace widgets

namespace payables {
class AccountChooser;
class AccountNames;
} // namespace payables

// A new debt to a creditor, entered as a series of open instalments of one
// value ("Laçamento de Contas a Vencer"): count, document, creditor, the
// accounts and payment form, the registration and first due dates, the
// value, a note and the period between due dates. The screen shows the
// total (count x value) and the last due date the series will have, and
// lists the open instalments by due date.
//
// "Lançar" asks the payables rules to write the series, whole or not at
// all (payables::Payables::launch): each due date is computed from the
// first, as the last one shown. A refused series shows why, with the focus
// on the entry to correct. After a launch the document, the creditor and
// the accounts are cleared and the value set to 0; the rest stays for the
// next series.
class TFPagtoParcelas : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFPagtoParcelas(QWidget* parent = nullptr);

    // "Lançar"; errors reach the caller.
    void launch();
    // The last due date of the series as entered now (shown in DateEdit3).
    QDate lastDueDate() const;
    // The series as entered now.
    payables::Series series() const;

    payables::Payables* Rules;
    payables::AccountNames* AccountNames;
    payables::AccountChooser* Accounts;

    db::Dataset* TbPagto;
    db::DataSource* dsPagto;
    db::Dataset* TbConta1;
    db::DataSource* dsConta1;
    db::Dataset* TbConta2;
    db::DataSource* dsConta2;
    db::Dataset* TbConta3;
    db::DataSource* dsConta3;

    widgets::SpinEdit* RxSpin;
    QLineEdit* EditDoc;
    widgets::DbLookupComboBox* LookupFornecedor;
    widgets::DbLookupComboBox* LookupConta1;
    widgets::DbLookupComboBox* LookupConta2;
    widgets::DbLookupComboBox* LookupConta3;
    widgets::DbLookupComboBox* LookupFormaPgto;
    widgets::LinkLabel* LabelFornecedor;
    widgets::LinkLabel* LabelConta1;
    widgets::LinkLabel* LabelConta2;
    widgets::LinkLabel* LabelConta3;
    widgets::LinkLabel* LabelFormaPgto;
    widgets::DateEdit* DateEdit1;
    widgets::DateEdit* DateEdit2;
    widgets::CalcEdit* RxCalcEdit1;
    widgets::CalcEdit* CurrencyEdit2;
    QLineEdit* EditObs;
    widgets::DateEdit* DateEdit3;
    QGroupBox* RadioGroup1;
    QButtonGroup* Periods;
    QPushButton* ButLancar;
    widgets::CountPanel* Panel1;
    widgets::DbGrid* DBGrid1;

protected:
    void closingSteps() override;

private:
    std::optional<payables::Period> period() const;
    void recompute();
    void showCount();
    void focusOn(payables::Refusal::Entry entry);
};
