#pragma once

#include "platform/db/dataset/Dataset.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

namespace db {
class Connection;
} // namespace db

// The banded printout "Orçamento" of one purchase on A4: the company, the
// supplier block and the column headings on every page, one row per line
// of the purchase, the total of the lines once at the end. Made for any
// purchase by its number, waiting or posted, even one without lines; the
// purchase is read as the file holds it. A number no purchase has gives
// the company header with an empty supplier block and no lines.
class PurchaseReport
{
public:
    // company: the one row of the company table (its Nome and Rodape).
    PurchaseReport(db::Connection& connection, db::Dataset& company, qint64 purchaseCod);

    bool exists() const { return !purchase_.isEmpty(); }
    // "A compra 00042 não existe."
    QString missingText() const;
    report::Document layOut(const QDateTime& now = {});

    db::Dataset& purchase() { return purchase_; }
    db::Dataset& lines() { return lines_; }

private:
    void declare(db::Dataset& company);

    qint64 cod_;
    db::Dataset purchase_;
    db::Dataset lines_;
    report::Report report_;
};
