#pragma once

#include "platform/report/Report.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace report {

// One thing on a laid-out page. Rectangles are in millimetres from the
// top-left corner of the printable area (inside the margins).
struct Placed
{
    enum class Kind { Text, Rule, Image, Symbol };

    Kind kind = Kind::Text;
    QRectF rect;    // texts: the box the text is drawn in; rules: a line of height 0
    QString text;   // texts: the text as printed; images: the file name; symbols: the data
    Font font;
    Align align = Align::Left;
    double pen = 0; // rules: width in mm, 0 a hairline
    bool stretch = false; // images: fill the box
    QString band;   // the band it came from ("detail", "summary", ...)
    // symbols: what libzint made of the data (empty when it could not)
    std::shared_ptr<const SymbolShape> symbol;
    Symbology symbology = Symbology::Code128;
};

struct Page
{
    std::vector<Placed> items;
    // Bands in the order they were placed, each named once per placing (a
    // detail band laid out for three rows is named three times).
    QStringList bands;

    // The texts of a band on this page, in the order they were placed.
    QStringList texts(const QString& band = {}) const;
    // The first text item whose text is exactly this, or nullptr.
    const Placed* find(const QString& text) const;
};

// A report laid out: device-independent pages that a painter can put on any
// paper-sized device.
struct Document
{
    QString title;
    PageSetup page;
    Report::Zoom previewZoom = Report::Zoom::FitWidth;
    std::vector<Page> pages;
};

// Lays the report out; the detail source is walked once.
Document layOut(Report& report);

// Text metrics in millimetres, the same for every device: the layout
// measures with them and the painter draws the fonts they describe.
QFont qtFont(const Font& font);
double textWidth(const Font& font, const QString& text);
double lineHeight(const Font& font);

} // namespace report
