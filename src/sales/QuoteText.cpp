/*
 * Produces the quote as lines of plain text with columns aligned by blanks. read copies what is
 * needed from the datasets into a Values, already formatted and cut to length, and build turns
 * that into the finished lines without touching the database. The only difference between the two
 * kinds of output lies in the title's spacing and the contact name.
 */
#include "sales/QuoteText.h"

#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Formats.h"

namespace {

const QString Rule = QString(QuoteText::Width, u'-');
const QString MoneyFormat = QStringLiteral(",0.00");

QString money(db::Dataset& dataset, const char* name)
{
    const db::Field& field = dataset.field(QString::fromLatin1(name));
    // A null amount prints as nothing rather than as zero.
    return field.isNull() ? QString() : db::formatMoney(MoneyFormat, field.asMoney());
}

QString text(db::Dataset& dataset, const char* name, int width = 0)
{
    const QString value = dataset.field(QString::fromLatin1(name)).asString();
    // The width only shortens; padding is left to line(). A width of 0 means no cut.
    return width > 0 ? value.left(width) : value;
}

} // namespace

QString QuoteText::blanks(int n)
{
    // A negative count gives no blanks, so a value wider than its column is printed whole and
    // pushes the rest to the right.
    return n > 0 ? QString(n, u' ') : QString();
}

QString QuoteText::line(const Line& l)
{
    const auto right = [](const QString& value, int width) { return blanks(width - int(value.size())) + value; };
    // The widths add up to 50 + 5 + 3 + 9 + 13 = 80. A quantity "2" gets four blanks before it.
    // The headings in build are a fixed text, so a change of width here has to be repeated there.
    return l.name + blanks(50 - int(l.name.size())) + right(l.qtd, 5) + right(l.unit, 3) + right(l.unitPrice, 9)
        + right(l.total, 13);
}

QStringList QuoteText::build(const Values& v, Kind kind)
{
    const QString title = kind == Kind::Print ? QStringLiteral("O R C A M E N T  O      -     Numero: ")
                                              : QStringLiteral("O R C A M E N T O      -     Numero: ");
    QString cliente = QStringLiteral("Cliente: ") + v.cliente;
    if (kind == Kind::Preview)
        cliente += QStringLiteral(" - ") + v.contato;

    QStringList out;
    out << Rule
        << title + v.vendedor + u'/' + v.numero + QStringLiteral("     -    Data: ")
               + v.now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
        << v.empresa << v.endereco + QStringLiteral(" - ") + v.cidade + u'-' + v.fone << Rule << cliente
        << QStringLiteral("For. Pagto: ") + v.formaPagto + QStringLiteral("          Vencimento: ") + v.vencimento
        << QStringLiteral("Validade: 05 Dias - Material Sujeito a Estoque     Vendedor: ") + v.nomeVendedor << Rule
        << QStringLiteral("Descricao                                          Qtde Ud Unitario     SubTotal") << Rule;
    for (const Line& l : v.lines)
        out << line(l);
    out << Rule
        << QStringLiteral("Vlr Produtos:  ") + v.vrProdutos + QStringLiteral("     Desc.:  ") + v.vrDesconto
               + QStringLiteral("     Frete:  ") + v.vrFrete + QStringLiteral("     TOTAL:  ") + v.vrToral
        << QStringLiteral("Entrega: ") + v.localEntrega;
    return out;
}

QuoteText::Values QuoteText::read(db::Dataset& order, db::Dataset& lines, db::Dataset& company, const QString& formaPagto,
                                  const QDateTime& now)
{
    Values v;
    v.now = now;
    v.formaPagto = formaPagto;
    // A closed or empty table leaves its values as empty strings, and the quote is still built
    // with its captions.
    if (company.isActive() && !company.isEmpty()) {
        v.empresa = text(company, "Nome");
        v.endereco = text(company, "Endereco");
        v.cidade = text(company, "Cidade");
        v.fone = text(company, "Fone");
    }
    if (order.isActive() && !order.isEmpty()) {
        const db::Field& cod = order.field(QStringLiteral("Cod"));
        v.numero = cod.isNull() ? QString() : db::formatInteger(QStringLiteral("00000"), cod.asInteger());
        v.vendedor = text(order, "CdVendedor");
        v.cliente = text(order, "Nome_Cliente");
        v.contato = text(order, "Contato");
        v.vencimento = text(order, "DataVecto");
        v.nomeVendedor = text(order, "Nome_Vendedor", 12);
        v.vrProdutos = money(order, "VrProdutos");
        v.vrDesconto = money(order, "VrDesconto");
        v.vrFrete = money(order, "VrFrete");
        v.vrToral = money(order, "VrToral");
        v.localEntrega = text(order, "LocalEntrega");
    }
    if (!lines.isActive() || lines.isEmpty())
        return v;
    db::forEachRow(lines, [&](db::Dataset& line) {
        // The values are matched to the members of Line by position. Cutting the name at 48 leaves
        // at least two blanks before the quantity column, since the name column is 50 wide.
        v.lines.append({text(line, "Nome_Item", 48), text(line, "Qtd"), text(line, "Uni_dade", 5),
                        money(line, "VrUnitario"), money(line, "VrTotal")});
    });
    return v;
}
