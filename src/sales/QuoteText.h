#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Dataset;
} // namespace db

// The order as an 80-column quote in a fixed-pitch font: what the tab "F6 -
// Visualizar" shows and "Imprimir" prints as plain lines.
//
// Every value is a text already (money ",0.00", the order number "00000",
// quantities in the general format). A line of the order keeps its five
// columns (name 50, quantity 5, unit 3, unit price 9, total 13) when every
// value fits; a wider value is written whole and pushes the rest of its line
// to the right. Nothing is cut.
class QuoteText
{
public:
    // "Imprimir" and "Visualizar" build the quote with slightly different
    // titles, and only "Visualizar" names the customer's contact.
    enum class Kind { Print, Preview };

    struct Line
    {
        QString name;
        QString qtd;
        QString unit;
        QString unitPrice;
        QString total;
    };

    struct Values
    {
        QString vendedor;     // CdVendedor
        QString numero;       // Cod, "00000"
        QString empresa;      // the company's Nome
        QString endereco;
        QString cidade;
        QString fone;
        QString cliente;      // Nome_Cliente
        QString contato;
        QString formaPagto;   // as the order screen's box shows it
        QString vencimento;   // DataVecto
        QString nomeVendedor; // Nome_Vendedor
        QString vrProdutos;
        QString vrDesconto;
        QString vrFrete;
        QString vrToral;
        QString localEntrega;
        QDateTime now;
        QList<Line> lines;
    };

    static constexpr int Width = 80;

    static QStringList build(const Values& values, Kind kind);
    static QString line(const Line& line);
    // n blanks; none for n <= 0.
    static QString blanks(int n);

    // The values of the current order of order (a Pedido dataset with the
    // lookups Nome_Cliente and Nome_Vendedor), its lines (PedidoItens with
    // Nome_Item and Uni_dade), the company row and the payment form's name.
    // The lines are walked from the first; the current line is kept.
    static Values read(db::Dataset& order, db::Dataset& lines, db::Dataset& company, const QString& formaPagto,
                       const QDateTime& now);
};
