/*
 * Turns a text into black rectangles through libzint and paints them with QPainter. encodeSymbol
 * copies the rectangles into a SymbolShape in libzint's units, so the libzint symbol is freed when
 * the call ends and paintSymbol can scale the same shape to any box. A failed encoding gives an
 * empty shape, not a null pointer, and paintSymbol draws nothing for it.
 */
#include "platform/report/Symbol.h"

#include <QPainter>

#include <algorithm>

#include <zint.h>

namespace report {
namespace {

int zintSymbology(Symbology symbology)
{
    switch (symbology) {
    case Symbology::Ean: return BARCODE_EANX_CHK; // the digits end in their check digit
    case Symbology::UpcA: return BARCODE_UPCA_CHK;
    case Symbology::Code128: return BARCODE_CODE128;
    case Symbology::QrCode: return BARCODE_QRCODE;
    }
    // Reached only by a value outside the enumerators, which a cast can produce.
    return BARCODE_CODE128;
}

// One libzint symbol for the length of a call.
struct ZintSymbol
{
    zint_symbol* symbol = ZBarcode_Create();
    ~ZintSymbol() { ZBarcode_Delete(symbol); }
    ZintSymbol() = default;
    // A copy would make two destructors delete the same symbol.
    ZintSymbol(const ZintSymbol&) = delete;
    ZintSymbol& operator=(const ZintSymbol&) = delete;
};

} // namespace

std::shared_ptr<const SymbolShape> encodeSymbol(Symbology symbology, const QString& data, QString* error)
{
    auto shape = std::make_shared<SymbolShape>();
    ZintSymbol zint;
    if (!zint.symbol) {
        if (error)
            *error = QStringLiteral("sem memória");
        return shape;
    }
    zint_symbol& s = *zint.symbol;
    s.symbology = zintSymbology(symbology);
    s.show_hrt = 0; // the printout writes the text itself, in its own font
    s.output_options |= BARCODE_QUIET_ZONES;
    if (symbology == Symbology::QrCode) {
        s.option_1 = 2; // error correction level M
        s.input_mode = UNICODE_MODE;
    }
    // Kept in a named variable so that the pointer passed to libzint stays valid through the call.
    const QByteArray bytes = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(&s, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                                     int(bytes.size()), 0);
    // Codes below ZINT_ERROR are warnings: the symbol was still made and is used.
    if (rc >= ZINT_ERROR || !s.vector) {
        if (error)
            *error = QString::fromUtf8(s.errtxt);
        return shape;
    }
    shape->width = s.vector->width;
    shape->height = s.vector->height;
    shape->twoDimensional = symbology == Symbology::QrCode;
    for (const zint_vector_rect* r = s.vector->rectangles; r; r = r->next)
        if (r->colour == -1) // the foreground; libzint leaves the background out
            shape->bars.emplace_back(r->x, r->y, r->width, r->height);
    return shape;
}

void paintSymbol(QPainter& painter, const QRectF& box, const SymbolShape& shape)
{
    if (shape.isEmpty() || shape.width <= 0 || shape.height <= 0)
        return;
    double sx = box.width() / shape.width;
    double sy = box.height() / shape.height;
    QPointF origin = box.topLeft();
    // One scale for both axes keeps the modules square, and the spare room is split evenly. A 30 x
    // 30 shape in a 60 x 30 box gets scales 2 and 1, takes 1, and starts 15 to the right.
    if (shape.twoDimensional) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((box.width() - shape.width * sx) / 2, (box.height() - shape.height * sy) / 2);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    // Smoothed edges would turn grey and blur the widths a scanner measures.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The quiet zones are white whatever is under them.
    painter.fillRect(QRectF(origin, QSizeF(shape.width * sx, shape.height * sy)), Qt::white);
    for (const QRectF& bar : shape.bars)
        painter.fillRect(QRectF(origin.x() + bar.x() * sx, origin.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy),
                         Qt::black);
    painter.restore();
}

} // namespace report
