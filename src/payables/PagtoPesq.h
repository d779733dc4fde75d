#pragma once

#include "payables/PagtoPesqScreen.h"

// The general agenda of payments ("Consulta Agenda de Pagamentos"): the
// instalments of every creditor falling due in a month, a year or between
// two dates (the toolbar's consult button), with their total, printed as
// the detailed report. Empty until the first consultation.
class TFPgtoPesq : public payables::DueListScreen
{
    Q_OBJECT

public:
    explicit TFPgtoPesq(QWidget* parent = nullptr);
};
