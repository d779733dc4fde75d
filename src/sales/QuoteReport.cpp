/*
 * Reads one order and its lines from the database and lays them out as a printed quote. The
 * constructor does the whole preparation: it opens both queries, sets the money formats, decides
 * whether a PIX code is due and declares the bands. layOut then only sets the run time and
 * produces the document. The bands draw on the datasets held by the same object, with one detail
 * row for each record of the lines.
 */
#include "sales/QuoteReport.h"

#include "platform/db/engine/Connection.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"
#include "sales/PixPayload.h"

namespace {

const QString MoneyFormat = QStringLiteral(",0.00");

} // namespace

QuoteReport::QuoteReport(db::Connection& connection, db::Dataset& company, qint64 orderCod, Salesperson salesperson)
    : cod_(orderCod), order_(&connection), lines_(&connection), report_(QString::fromUtf8("Orçamento"))
{
    // The column name goes into the SQL as text, which works because it is one of two fixed
    // literals; the order number is bound as a parameter instead.
    const QString name = salesperson == Salesperson::Full ? QStringLiteral("v.Nome") : QStringLiteral("v.NomePedido");
    // The left joins keep the order's row even when its customer or salesperson is not found. An
    // inner join would drop it, and exists() would then report the order as missing.
    order_.setSql(QStringLiteral("SELECT p.Cod, p.Data, p.Contato, p.VrProdutos, p.VrDesconto, p.VrFrete, p.VrToral, p.Pago, "
                                 "c.Nome AS Nome_Cliente, %1 AS Nome_Vendedor ").arg(name) + QStringLiteral(
                                 "FROM Pedido p LEFT JOIN Clientes c ON c.Cod = p.CdCliente "
                                 "LEFT JOIN Vendedor v ON v.Cod = p.CdVendedor WHERE p.Cod = :Cod"));
    order_.setParam(QStringLiteral("Cod"), db::Value(orderCod));
    order_.setReadOnly(true);
    // The lines in the order they were entered, as the order screen lists them.
    lines_.setSql(QStringLiteral("SELECT i.Cod, i.Qtd, i.VrUnitario, i.VrTotal, pr.Cod AS Cod_Prod, pr.Nome AS Nome_Item, "
                                 "f.Nome AS Fabri_cante FROM PedidoItens i "
                                 "LEFT JOIN Produtos pr ON pr.Reg = i.CdItem "
                                 "LEFT JOIN ProdutosFabric f ON f.Cod = i.CdFatric "
                                 "WHERE i.CdPedido = :Cod ORDER BY i.Cod"));
    lines_.setParam(QStringLiteral("Cod"), db::Value(orderCod));
    lines_.setReadOnly(true);
    order_.open();
    lines_.open();
    for (const char* column : {"VrProdutos", "VrDesconto", "VrFrete", "VrToral"})
        order_.field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    for (const char* column : {"VrUnitario", "VrTotal"})
        lines_.field(QString::fromLatin1(column)).setDisplayFormat(MoneyFormat);
    // A received order is printed as a record: there is nothing left to pay.
    if (!order_.isEmpty() && !order_.field(QStringLiteral("Pago")).asBoolean())
        pix_ = pix::payload(pix::chargeFor(company, order_.field(QStringLiteral("VrToral")).asMoney(), orderCod));
    // Has to come after pix_ is set, because declare looks at it to decide whether to add the PIX
    // band.
    declare(company);
}

void QuoteReport::declare(db::Dataset& company)
{
    report::Report& r = report_;
    // The detail band repeats over these rows; the customer block and the summary read the single
    // row of order_ instead.
    r.setRows(lines_);

    report::Band& header = r.pageHeader(15.9).ruleBelow();
    header.field(0, 0.5, company, QStringLiteral("Nome")).points(16);
    header.label(168.3, 1.5, QString::fromUtf8("Orçamento")).points(12);
    header.field(0, 9.5, company, QStringLiteral("Rodape"));

    report::Band& customer = header.child(QStringLiteral("customer"), 12.4).ruleBelow();
    customer.label(0, 1, QStringLiteral("Cliente:"));
    customer.field(14.8, 1, order_, QStringLiteral("Nome_Cliente")).width(80.7);
    customer.label(99.5, 1, QStringLiteral("Vendedor:"));
    customer.field(116.4, 1, order_, QStringLiteral("Nome_Vendedor")).width(38.4);
    customer.label(0, 6.6, QStringLiteral("Contato:"));
    customer.field(14.8, 6.6, order_, QStringLiteral("Contato"));
    customer.label(106.9, 6.6, QStringLiteral("Data:"));
    customer.field(116.4, 6.6, order_, QStringLiteral("Data"));

    report::Band& headings = r.columnHeader(6.1).ruleBelow();
    headings.label(0, 1, QStringLiteral("Cod"));
    headings.label(16.9, 1, QStringLiteral("Produto"));
    headings.label(112.2, 1, QStringLiteral("Fabricante"));
    headings.label(141.8, 1, QStringLiteral("Qtd"));
    headings.label(160.9, 1, QStringLiteral("Valor"));
    headings.label(175.7, 1, QStringLiteral("SubTotal"));

    // The first four columns start at the same offsets as their headings (0, 16.9, 112.2 and
    // 141.8), so a move has to be made in both bands. The two money columns are placed by their
    // right edge, which lines up amounts of different lengths.
    report::Band& detail = r.detail(6.1);
    detail.field(0, 1, lines_, QStringLiteral("Cod_Prod"));
    detail.field(16.9, 1, lines_, QStringLiteral("Nome_Item"));
    detail.field(112.2, 1, lines_, QStringLiteral("Fabri_cante")).width(25.7);
    detail.field(141.8, 1, lines_, QStringLiteral("Qtd"));
    detail.fieldRightTo(169.9, 1, lines_, QStringLiteral("VrUnitario"));
    detail.fieldRightTo(188.9, 1, lines_, QStringLiteral("VrTotal"));

    // The totals are those stored in the order, not sums of the lines printed above them.
    report::Band& summary = r.summary(10.6).ruleAbove();
    summary.label(2.1, 2.5, QStringLiteral("Desconto:"));
    summary.field(21.2, 2, order_, QStringLiteral("VrDesconto")).points(12);
    summary.label(74.1, 2.5, QStringLiteral("Frete:"));
    summary.field(86.3, 2, order_, QStringLiteral("VrFrete")).points(12);
    summary.label(127.0, 2.5, QStringLiteral("TOTAL"));
    summary.fieldRightTo(189.4, 1.5, order_, QStringLiteral("VrToral")).points(14);

    if (pix_.isEmpty())
        return;
    // The code to scan, and under it the same text to paste, in lines of
    // the page's width.
    constexpr qsizetype PerLine = 100;
    // A payload of 230 characters gives three lines of 100, 100 and 30, since mid stops at the end
    // of the text.
    QStringList lines;
    for (qsizetype at = 0; at < pix_.size(); at += PerLine)
        lines << pix_.mid(at, PerLine);
    // The height grows by 4 for each text line: three lines need 54 + 12 = 66. Their tops are then
    // at 52, 56 and 60, which leaves 6 for the last one.
    report::Band& pix = summary.child(QStringLiteral("pix"), 54 + 4.0 * double(lines.size()));
    // The lambda holds its own copy of the payload, so it does not depend on pix_ when it is
    // called.
    pix.symbol(0, 3, 42, 42, report::Symbology::QrCode, [payload = pix_] { return payload; });
    pix.label(48, 14, QStringLiteral("Pague com PIX: aponte a câmera do aplicativo do seu banco para o código")).points(10).bold();
    pix.label(48, 20, QStringLiteral("ou copie o texto abaixo no PIX copia e cola do aplicativo.")).points(9);
    pix.label(0, 47, QStringLiteral("PIX copia e cola:")).points(9);
    for (qsizetype i = 0; i < lines.size(); ++i)
        pix.label(0, 52 + 4.0 * double(i), lines[i]).points(8).fixedPitch();
}

// Uses the number asked for, because a missing order has no row to take it from.
QString QuoteReport::missingText() const
{
    return QString::fromUtf8("O pedido %1 não existe.").arg(db::formatInteger(QStringLiteral("00000"), cod_));
}

report::Document QuoteReport::layOut(const QDateTime& now)
{
    // The run time is set before the layout, which works from the report as it stands at that
    // moment.
    report_.setRunTime(now);
    return report::layOut(report_);
}
