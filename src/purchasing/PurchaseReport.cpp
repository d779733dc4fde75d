/*
 * Prepares the printed order of one purchase. The constructor runs two read-only queries, one for
 * the purchase with its supplier and total, the other for its lines, and then declares the bands
 * that name their fields. The lines drive the detail rows; the single purchase row feeds the
 * supplier block and the total. layOut() works on what was read then and does not query again.
 */
#include "purchasing/PurchaseReport.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"

using namespace Qt::StringLiterals;

namespace {

const QString MoneyFormat = u",0.00"_s;

} // namespace

// The LEFT JOIN keeps a purchase whose supplier is not found, and COALESCE makes the total 0 when
// there are no lines, so neither case empties purchase_, on which exists() depends.
PurchaseReport::PurchaseReport(db::Connection& connection, db::Dataset& company, qint64 purchaseCod)
    : cod_(purchaseCod), purchase_(&connection), lines_(&connection), report_(u"Pedido de Compra"_s)
{
    // The total is the lines' sum, whatever the document's value says.
    purchase_.setSql(u"SELECT c.Cod, c.Data, c.Doc, c.Valor, f.Nome AS For_necedor, f.Contato AS Fornec_Contato, "
                     "f.Fone AS Fornec_Fone, (SELECT COALESCE(SUM(VrTotal), 0) FROM ComprasItens WHERE CdCompra = c.Cod) AS Total "
                     "FROM Compras c LEFT JOIN Cedente f ON f.Cod = c.CdCedente WHERE c.Cod = :Cod"_s);
    purchase_.setParam(u"Cod"_s, db::Value(purchaseCod));
    // Total is an expression, not a table column, so its kind is stated here, before open().
    purchase_.declareField(u"Total"_s, db::FieldKind::Currency);
    purchase_.setReadOnly(true);
    // The lines in the order they were entered, as the purchase screen lists them.
    lines_.setSql(u"SELECT i.Cod, i.Qtd, i.VrUnit, i.VrTotal, p.Cod AS Cod_Prod, p.Nome AS Nome_Item "
                  "FROM ComprasItens i LEFT JOIN Produtos p ON p.Reg = i.CdItem "
                  "WHERE i.CdCompra = :Cod ORDER BY i.Cod"_s);
    lines_.setParam(u"Cod"_s, db::Value(purchaseCod));
    lines_.setReadOnly(true);
    purchase_.open();
    lines_.open();
    purchase_.field(u"Total"_s).setDisplayFormat(MoneyFormat);
    for (const char* column : {"Qtd", "VrUnit", "VrTotal"})
        lines_.field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    declare(company);
}

void PurchaseReport::declare(db::Dataset& company)
{
    report::Report& r = report_;
    r.setRows(lines_);

    report::Band& header = r.pageHeader(15.9).ruleBelow();
    header.field(0, 0.5, company, u"Nome"_s).points(16);
    header.label(168.3, 1.5, u"Pedido"_s).points(12);
    header.field(0, 9.5, company, u"Rodape"_s);

    report::Band& supplier = header.child(u"supplier"_s, 12.4).ruleBelow();
    supplier.label(0, 1, u"Fornec:"_s);
    supplier.field(14.8, 1, purchase_, u"For_necedor"_s).width(150);
    supplier.label(0, 6.6, u"Contato:"_s);
    supplier.field(14.8, 6.6, purchase_, u"Fornec_Contato"_s).width(95);
    supplier.label(112.2, 6.6, u"Tel:"_s);
    supplier.field(120.7, 6.6, purchase_, u"Fornec_Fone"_s).width(69);

    report::Band& headings = r.columnHeader(6.1).ruleBelow();
    headings.label(0, 1, u"Cod"_s);
    headings.label(16.9, 1, u"Produto"_s);
    headings.label(141.8, 1, u"Qtd"_s);
    headings.label(160.9, 1, u"Valor"_s);
    headings.label(175.7, 1, u"SubTotal"_s);

    // The amounts end where their headings' columns end.
    report::Band& detail = r.detail(6.1);
    detail.field(0, 1, lines_, u"Cod_Prod"_s).width(16);
    // Starts at 16.9 like its heading and ends at 16.9 + 118 = 134.9, short of the quantity
    // heading at 141.8.
    detail.field(16.9, 1, lines_, u"Nome_Item"_s).width(118);
    detail.fieldRightTo(158.0, 1, lines_, u"Qtd"_s);
    detail.fieldRightTo(174.5, 1, lines_, u"VrUnit"_s);
    detail.fieldRightTo(190.0, 1, lines_, u"VrTotal"_s);

    report::Band& summary = r.summary(10.6).ruleAbove();
    summary.label(121.7, 2.5, u"TOTAL:"_s);
    summary.fieldRightTo(187.6, 1.5, purchase_, u"Total"_s).points(14);
}

// Uses the number kept in cod_, since purchase_ has no row to read it from when this text is
// needed.
QString PurchaseReport::missingText() const
{
    return u"A compra %1 não existe."_s.arg(db::formatInteger(u"00000"_s, cod_));
}

// An omitted now arrives as a null QDateTime and is handed on as it is.
report::Document PurchaseReport::layOut(const QDateTime& now)
{
    report_.setRunTime(now);
    return report::layOut(report_);
}
