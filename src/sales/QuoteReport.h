#pragma once

#include "platform/db/dataset/Dataset.h"
#include "platform/report/Layout.h"
#include "platform/report/Report.h"

namespace db {
class Connection;
} // namespace db

// The banded quote "Orçamento" of one order on A4: the company and the
// caption, the customer block and the column headings on every page, one
// row per line of the order, the discount, freight and total once at the
// end. Made for any order by its number, open or received, even one
// without lines; the order is read as the file holds it. A number no order
// has gives the company header with empty customer fields and no lines.
// When the company has a PIX key and the order is not yet paid, the total is
// followed by the PIX QR code of the order's total (PixPayload) and its
// "copia e cola" text.
class QuoteReport
{
public:
    // Which name of the salesperson the customer block shows: the short one
    // orders are printed with, or the full one.
    enum class Salesperson { Short, Full };

    // company: the one row of the company table (its Nome and Rodape).
    QuoteReport(db::Connection& connection, db::Dataset& company, qint64 orderCod,
                Salesperson salesperson = Salesperson::Short);

    // False when no order has that number.
    bool exists() const { return !order_.isEmpty(); }
    // "O pedido 00042 não existe."
    QString missingText() const;
    report::Document layOut(const QDateTime& now = {});

    db::Dataset& order() { return order_; }
    db::Dataset& lines() { return lines_; }
    // The PIX code printed under the total; empty when none is.
    const QString& pixPayload() const { return pix_; }

private:
    void declare(db::Dataset& company);

    qint64 cod_;
    QString pix_;
    db::Dataset order_;
    db::Dataset lines_;
    report::Report report_;
};
