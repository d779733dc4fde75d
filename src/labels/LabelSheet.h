#pragma once

#include "platform/db/values/Money.h"
#include "platform/report/Layout.h"

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
class Dataset;
} // namespace db

// Price labels for the shelves: each with the product's name, sale price,
// unit and its code as a barcode (EAN-13, EAN-8 or UPC-A when the code is
// one, Code 128 otherwise) with the digits under it, on A4 sheets of
// self-adhesive labels. The sheet's layout is a setting.
namespace labels {

// Where the labels sit on the sheet, in millimetres: [Etiquetas] of the
// program's settings file, Colunas=, Linhas=, Largura=, Altura=,
// MargemSuperior=, MargemEsquerda=, PassoHorizontal= (from one label's left
// edge to the next one's) and PassoVertical=. Without them, the common
// sheet of 3 x 10 labels of 63,5 x 25,4 mm.
struct LabelLayout
{
    int columns = 3;
    int rows = 10;
    double width = 63.5;
    double height = 25.4;
    double top = 21.5;
    double left = 7.25;
    double horizontalPitch = 66.0;
    double verticalPitch = 25.4;

    static LabelLayout load(const QString& iniPath);
    // What is wrong with a layout read from the settings (it does not fit
    // an A4 sheet, a label of no size...); empty when it is usable.
    QString problem() const;
};

struct LabelProduct
{
    std::optional<qint64> code; // none: the label has no barcode
    QString name;
    db::Money price;
    QString unit;
};

// The products a dataset lists (columns Cod, Nome, VrVenda and Unid), in its
// order; its current row is put back.
QList<LabelProduct> listedProducts(db::Dataset& products);
// Every active product, by name.
QList<LabelProduct> activeProducts(db::Connection& connection);

// The sheets, one label per product in order, across then down.
report::Document labelSheets(const QList<LabelProduct>& products, const LabelLayout& layout = {});

// The sheets of these products in the print preview (which prints them and
// saves them as PDF), on the layout of the settings file. Throws db::Error
// when the layout is not usable; with no products, says so.
void previewLabels(const QList<LabelProduct>& products, const QString& iniPath);

} // namespace labels
