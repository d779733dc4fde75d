#pragma once

#include "platform/db/values/Money.h"

#include <QDate>
#include <QObject>
#include <QPointer>

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace agenda {

// How much is due up to a day: the tasks not done and the instalments not
// paid until the end of that day, overdue ones included, and what the
// instalments' values add up to.
struct DueCount
{
    int tasks = 0;
    int instalments = 0;
    db::Money total;

    bool isEmpty() const { return tasks == 0 && instalments == 0; }
};

// What is due up to a day, without widgets: the tasks not done (Tarefas
// with Realizado false) and the instalments not paid (Pagtos with PgtoOk
// false) whose date is before the start of the following day, each list in
// date order, and the sum of the instalments' Valor (interest and discount
// are not counted; an empty value counts as 0).
//
// read() reads both lists from the file every time, so that a task done or
// an instalment paid since the last reading is no longer listed.
class DueList : public QObject
{
    Q_OBJECT

public:
    explicit DueList(db::Connection* connection, QObject* parent = nullptr);

    // Reads again what is due up to day (both lists and the total).
    void read(const QDate& day);
    const QDate& day() const { return day_; }
    db::Money total() const { return total_; }

    // The counts and total up to day, straight from the file (the main
    // window's notice at start).
    static DueCount count(db::Connection& connection, const QDate& day);

    // The tasks due: Cod, Data, Descricao, Obs, by Data.
    db::Dataset* TbTarefas;
    // The instalments due, by DataVcto, with the creditor's name in
    // Ce_dente and Valor shown as money.
    db::Dataset* TbPgto;

private:
    QPointer<db::Connection> connection_;
    QDate day_;
    db::Money total_;
};

} // namespace agenda
