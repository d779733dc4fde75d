/*
 * Supplies a six-column grid of labelled boxes and a typewriter-style font, so that the pages
 * using them look alike.
 */
#include "sales/PedidoLayout.h"

#include "platform/widgets/Forms.h"

#include <QGridLayout>
#include <QPalette>
#include <QWidget>

namespace pedido {

// The loop fills columns 0 to 3, forma takes 4 and vecto 5. The grid is returned without a parent,
// so the caller has to add it to a layout.
QGridLayout* totalsRow(QWidget* produtos, QWidget* desconto, QWidget* frete, QWidget* total, QWidget* formaLabel,
                       QWidget* forma, QWidget* vecto)
{
    auto* row = new QGridLayout;
    int column = 0;
    for (const auto& [label, control] : {std::pair<const char*, QWidget*>{"Valor Produtos", produtos},
                                         {"Valor Desconto", desconto}, {"Valor Frete", frete}, {"Valor Toral", total}})
        widgets::addLabelled(row, 0, column++, s(label), control);
    row->addWidget(formaLabel, 0, column);
    row->addWidget(forma, 1, column++);
    widgets::addLabelled(row, 0, column, QStringLiteral("Vencimento"), vecto);
    return row;
}

QFont fixedPitch(int pointSize, bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    // Where Courier New is missing, the hint steers Qt to another typewriter face.
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace pedido
