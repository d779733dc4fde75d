#pragma once

#include "platform/ui/Screen.h"

class QPushButton;

namespace db {
class DataSource;
}

namespace widgets {
class CalcEdit;
class DateEdit;
class DbGrid;
} // namespace widgets

namespace agenda {
class DueList;
}

// "Consulta: Tarefas / Pagtos": side by side, the tasks not done and the
// instalments not paid up to the date of the date field, overdue ones
// included, with what the instalments' values add up to. It only reads.
// It opens on today; "Atualizar" reads both lists again from the file for
// the date typed, so a task done or an instalment paid since is no longer
// listed.
class TFConsTarefaPgto : public ui::Screen
{
    Q_OBJECT

public:
    explicit TFConsTarefaPgto(QWidget* parent = nullptr);

    // "Atualizar": both lists and the total for the date of the date field
    // (today when it is empty). Errors reach the caller.
    Q_INVOKABLE void refresh();

    agenda::DueList* Due;
    db::DataSource* dsTarefas;
    db::DataSource* dsPgto;

    widgets::DbGrid* DBGridTarefas;
    widgets::DbGrid* DBGridPgto;
    widgets::DateEdit* DateEdit1;
    QPushButton* ButAtualizar;
    widgets::CalcEdit* EditTotal;

private:
    void read(const QDate& day);
};
