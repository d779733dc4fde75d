#pragma once

#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

namespace report {

// The machine-readable symbols a printout can carry: the retail barcodes
// (EAN-13 or EAN-8 by the number of digits, UPC-A; their data is the whole
// number, check digit included), Code 128 for any other text, and the QR
// code. libzint encodes them; nothing of a symbology is
// worked out here.
enum class Symbology { Ean, UpcA, Code128, QrCode };

// A symbol as libzint laid it out: the dark rectangles, in a box of
// width x height of libzint's own units, quiet zones included.
struct SymbolShape
{
    double width = 0;
    double height = 0;
    std::vector<QRectF> bars;
    bool twoDimensional = false; // drawn with square modules

    bool isEmpty() const { return bars.empty(); }
};

// The data as a symbol. A text the symbology cannot carry (letters in an
// EAN, a wrong check digit) gives an empty shape and libzint's reason in
// error, when asked.
std::shared_ptr<const SymbolShape> encodeSymbol(Symbology symbology, const QString& data, QString* error = nullptr);

// Paints the symbol into the box (in the painter's units): a barcode fills
// it, a QR code keeps its modules square, as large as fits, centred.
void paintSymbol(QPainter& painter, const QRectF& box, const SymbolShape& shape);

} // namespace report
