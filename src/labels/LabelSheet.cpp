/*
 * Turns a list of products into A4 sheets of shelf labels and shows them in the print preview.
 * previewLabels() reads the layout from the settings, refuses one that does not fit the sheet, and
 * passes the products to labelSheets(), which builds a report whose detail row is one row of
 * labels. The cells of that report are functions that look up their product through a shared
 * Sheet, so the row number and the column alone decide what a label shows. The product lists come
 * from a dataset already at hand or from a query of the active products.
 */
#include "labels/LabelSheet.h"

#include "data/ProductCode.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/values/Formats.h"
#include "platform/os/Settings.h"
#include "platform/report/Printing.h"
#include "platform/report/Report.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <memory>

namespace labels {
namespace {

const QString Section = QStringLiteral("Etiquetas");
constexpr double SheetWidth = 210;
constexpr double SheetHeight = 297;
constexpr double Padding = 2; // inside each label, from its edges

// A decimal comma is taken as well as a point: "63,5" and "63.5" both give 63.5. A blank, or a
// text that is no number once its commas are points ("1.234,5" becomes "1.234.5"), gives the
// fallback.
double number(const QString& iniPath, const char* key, double fallback)
{
    const QString text = os::readSetting(iniPath, Section, QString::fromLatin1(key)).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const double value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? value : fallback;
}

report::Symbology symbologyOf(data::BarcodeKind kind)
{
    switch (kind) {
    case data::BarcodeKind::Ean13:
    case data::BarcodeKind::Ean8: return report::Symbology::Ean;
    case data::BarcodeKind::UpcA: return report::Symbology::UpcA;
    case data::BarcodeKind::Other: break;
    }
    // Other arrives here through its break, as would a kind added later without a case of its own.
    return report::Symbology::Code128;
}

// The products behind the detail rows: one row of the report is one row of
// labels across the sheet.
struct Sheet
{
    QList<LabelProduct> products;
    int columns = 1;
    report::CountedRows* rows = nullptr;

    const LabelProduct* at(int column) const
    {
        // Rows are counted from 0: with 3 columns, row 3 and column 1 give index 10, the eleventh
        // product. Past the end of the list, in the last row, the result is null and the cells
        // print nothing.
        const qsizetype i = qsizetype(rows->row()) * columns + column;
        return i < products.size() ? &products[i] : nullptr;
    }
};

} // namespace

LabelLayout LabelLayout::load(const QString& iniPath)
{
    LabelLayout layout;
    if (iniPath.isEmpty())
        return layout;
    // Each fallback is the value the member already holds, so a missing or unreadable key keeps
    // its default without touching the others. The conversion to int drops a fraction: 2,9 columns
    // become 2.
    layout.columns = int(number(iniPath, "Colunas", layout.columns));
    layout.rows = int(number(iniPath, "Linhas", layout.rows));
    layout.width = number(iniPath, "Largura", layout.width);
    layout.height = number(iniPath, "Altura", layout.height);
    layout.top = number(iniPath, "MargemSuperior", layout.top);
    layout.left = number(iniPath, "MargemEsquerda", layout.left);
    layout.horizontalPitch = number(iniPath, "PassoHorizontal", layout.horizontalPitch);
    layout.verticalPitch = number(iniPath, "PassoVertical", layout.verticalPitch);
    return layout;
}

QString LabelLayout::problem() const
{
    if (columns < 1 || rows < 1 || width < 20 || height < 15)
        return QString::fromUtf8("As etiquetas da configuração ([Etiquetas] do ostrel.ini) precisam de ao menos uma coluna e "
                                 "uma linha, de 20 x 15 mm ou mais.");
    // The default layout reaches 7.25 + 2 x 66 + 63.5 = 202.75 mm across and 21.5 + 10 x 25.4 =
    // 275.5 mm down. The last row counts with its whole pitch, because the report's rows are one
    // pitch high. The 1e-6 lets a layout that fills the sheet exactly pass despite floating-point
    // rounding.
    if (horizontalPitch < width || verticalPitch < height || top < 0 || left < 0
        || left + (columns - 1) * horizontalPitch + width > SheetWidth + 1e-6
        || top + rows * verticalPitch > SheetHeight + 1e-6)
        return QString::fromUtf8("As etiquetas da configuração ([Etiquetas] do ostrel.ini) não cabem numa folha A4 ou se "
                                 "sobrepõem.");
    return {};
}

QList<LabelProduct> listedProducts(db::Dataset& products)
{
    QList<LabelProduct> list;
    db::forEachRow(products, [&](db::Dataset& row) {
        // A null code must stay apart from the number 0: it becomes an empty optional, which the
        // barcode cells test.
        const db::Field& code = row.field(QStringLiteral("Cod"));
        list.append({code.isNull() ? std::nullopt : std::optional<qint64>(code.asInteger()),
                     row.field(QStringLiteral("Nome")).asString(), row.field(QStringLiteral("VrVenda")).asMoney(),
                     row.field(QStringLiteral("Unid")).asString()});
    });
    return list;
}

QList<LabelProduct> activeProducts(db::Connection& connection)
{
    db::Dataset products(&connection);
    products.setSql(QStringLiteral("SELECT Cod, Nome, VrVenda, Unid FROM Produtos WHERE Reg > 0 AND Ativo = 1 ORDER BY Nome"));
    products.setReadOnly(true);
    products.open();
    return listedProducts(products);
}

// The layout must already have passed problem(): with no columns, the row count below would divide
// by zero.
report::Document labelSheets(const QList<LabelProduct>& products, const LabelLayout& layout)
{
    auto sheet = std::make_shared<Sheet>();
    sheet->products = products;
    sheet->columns = layout.columns;

    report::Report r(QStringLiteral("Etiquetas"));
    // The bottom margin takes what the rows leave, 297 - 21.5 - 254 = 21.5 mm by default, so that
    // a page has room for layout.rows rows and no more.
    r.page() = {SheetWidth, SheetHeight, layout.left, layout.top, 0, std::max(0.0, SheetHeight - layout.top - layout.rows * layout.verticalPitch)};
    r.page().right = std::max(0.0, SheetWidth - r.page().left - (layout.columns - 1) * layout.horizontalPitch - layout.width);
    r.setPreviewZoom(report::Report::Zoom::FitPage);
    // Rounded up, so that a last row only partly filled is printed too: 31 products in 3 columns
    // make (31 + 2) / 3 = 11 rows.
    auto rows = std::make_unique<report::CountedRows>(int((products.size() + layout.columns - 1) / layout.columns));
    // The plain pointer is taken before the move, which gives the report ownership of the rows; it
    // is good only while the report lives.
    sheet->rows = rows.get();
    r.setRows(std::move(rows));

    // Beside the barcode, the price and unit take what the name leaves.
    const double inner = layout.width - 2 * Padding;
    // On the default label, inner is 59.5 mm and the barcode 36.89 mm wide and 12.9 mm high. The
    // least height of 6 mm takes over on labels lower than 18.5 mm.
    const double barcodeWidth = std::min(38.0, inner * 0.62);
    const double barcodeHeight = std::max(6.0, layout.height - 12.5);
    report::Band& row = r.detail(layout.verticalPitch);
    for (int column = 0; column < layout.columns; ++column) {
        const double x = column * layout.horizontalPitch + Padding;
        const double right = column * layout.horizontalPitch + layout.width - Padding;
        // The column is captured by value, since the loop variable is gone when the cells are
        // evaluated, and the shared pointer keeps the products alive for them.
        const auto product = [sheet, column] { return sheet->at(column); };
        row.text(x, 1.2, [product] { return product() ? product()->name : QString(); }).points(8).bold().width(inner);
        // One box per symbology, in the same place: each is empty unless
        // the code is printed in it.
        for (const report::Symbology symbology : {report::Symbology::Ean, report::Symbology::UpcA, report::Symbology::Code128})
            row.symbol(x, 5.5, barcodeWidth, barcodeHeight, symbology, [product, symbology] {
                const LabelProduct* p = product();
                if (!p || !p->code)
                    return QString();
                QString digits;
                // A code has one symbology, so just one of the three boxes gets digits.
                return symbologyOf(data::barcodeKind(*p->code, &digits)) == symbology ? digits : QString();
            });
        row.text(x, 5.5 + barcodeHeight + 0.3, [product] {
               const LabelProduct* p = product();
               if (!p || !p->code)
                   return QString();
               QString digits;
               data::barcodeKind(*p->code, &digits);
               return digits;
           })
            .points(7)
            .centred(barcodeWidth);
        row.textRightTo(right, 7, [product] {
               const LabelProduct* p = product();
               return p ? QStringLiteral("R$ ") + db::formatMoney(QStringLiteral(",0.00"), p->price) : QString();
           })
            .points(11)
            .bold();
        row.textRightTo(right, 13, [product] { return product() ? product()->unit : QString(); }).points(8);
    }
    return report::layOut(r);
}

void previewLabels(const QList<LabelProduct>& products, const QString& iniPath)
{
    // Checked before the layout is read, so an empty list gives this message even when the
    // settings are unusable.
    if (products.isEmpty()) {
        ui::messages().information(QString::fromUtf8("Não há produtos na lista para imprimir etiquetas."));
        return;
    }
    const LabelLayout layout = LabelLayout::load(iniPath);
    if (const QString problem = layout.problem(); !problem.isEmpty())
        throw db::Error(problem);
    report::printing().preview(labelSheets(products, layout));
}

} // namespace labels
