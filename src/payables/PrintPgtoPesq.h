#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Report.h"

namespace db {
class Connection;
class Dataset;
} // namespace db

namespace payables {
class DuePeriod;
}

// The detailed report of a consultation of the instalments, "Consulta de
// Pagamentos - Detalhado", on A4: the company's header (its logo, name,
// address, neighbourhood, phone, city, state and CNPJ from the company
// record) with the page, the number of rows and the moment of printing,
// then the title, the period as subtitle and the column headings, on every
// page; one line per instalment; the total of the lines after the last.
//
// rows are the consultation's rows as its list shows them (Doc, Ce_dente,
// Parcela, Pagamento, DataVcto, DataPgto and the row's Total), walked once
// as the report is laid out. The company's ImgLogo names the logo's file, a
// relative name taken from logoFolder (the database's folder); a logo that
// is not there leaves the header without one.
class TFPrintConsPgtos
{
public:
    TFPrintConsPgtos(db::Dataset& rows, db::Dataset& company, const QString& subtitle, const QString& logoFolder = {});

    report::Document layOut(const QDateTime& now = {});

    report::Report& report() { return report_; }

private:
    void declare(db::Dataset& company, const QString& subtitle, const QString& logoFolder);

    db::Dataset& rows_;
    report::Report report_;
};

// The detailed report of every instalment, pending and paid, of every
// creditor, falling due in period, as the general agenda prints it; the
// logo's folder is the database's. Throws db::Error ("Não existe registro
// para impressão!") when none falls due in it.
report::Document payablesReport(db::Connection& connection, db::Dataset& company, const payables::DuePeriod& period,
                                const QDateTime& now = {});
