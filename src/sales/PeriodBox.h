#pragma once

#include "sales/SalesPeriod.h"

#include <QWidget>

class QComboBox;
class QPushButton;

namespace widgets {
class DateEdit;
} // namespace widgets

// The period of the sales consultations: "Periodo" (a month chosen fills
// both dates, nothing is run), "Data Inicial" and "Data Final" (the last
// 30 days at opening) and "Consultar".
class PeriodBox : public QWidget
{
    Q_OBJECT

public:
    explicit PeriodBox(QWidget* parent = nullptr);

    // The dates as the boxes hold them (invalid ones included).
    SalesPeriod period() const;
    // Both dates given: otherwise the operator is told and the focus goes to
    // the box without a date.
    bool checkPeriod();
    void chooseMonth(int month); // 1 to 12, as "Periodo" does

    QComboBox* ComboPeriodo;
    widgets::DateEdit* EditDataInicial;
    widgets::DateEdit* EditDataFinal;
    QPushButton* ButConsultar;

signals:
    void consult();
};
