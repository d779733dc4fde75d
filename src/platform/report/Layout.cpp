/*
 * Turns a report's bands into pages of items at fixed millimetre positions, which the painting
 * code later draws. Layouter works in one pass: the cursor y_ moves down the page as bands are
 * placed, and a detail or summary band that would reach into the footer's space starts a new page
 * first. Texts come from callbacks held by the items and are read when their band is placed, so
 * the report's steps have to run before that. Metrics measures those texts with the fonts qtFont
 * makes, the same ones used for painting.
 */
#include "platform/report/Layout.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>

#include <map>
#include <memory>
#include <tuple>

namespace report {
namespace {

// Text is measured on a 1200 dpi image, whatever the screens or printers
// of the machine: the layout comes out the same on the preview, the
// printer and the PDF.
constexpr double MeasureDpi = 1200;

// Only the resolution of this one-pixel image matters, as nothing is drawn on it. QImage takes
// whole dots per metre, so 1200 / 0.0254 = 47244.09 is rounded to 47244.
const QImage& measuringDevice()
{
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(int(MeasureDpi / 0.0254 + 0.5));
        i.setDotsPerMeterY(int(MeasureDpi / 0.0254 + 0.5));
        return i;
    }();
    return image;
}

// At 1200 dots to the inch, 1200 pixels are 25.4 mm and 600 are 12.7 mm.
double toMm(double devicePixels)
{
    return devicePixels * 25.4 / MeasureDpi;
}

// A report uses a handful of fonts over thousands of texts, many of them
// alike (amounts, units, the same manufacturer): each font's metrics are
// made once per layout, and each text measured once.
class Metrics
{
public:
    double width(const Font& font, const QString& text)
    {
        Measures& m = of(font);
        const auto known = m.widths.constFind(text);
        if (known != m.widths.cend())
            return known.value();
        const double mm = toMm(m.metrics->horizontalAdvance(text));
        m.widths.insert(text, mm);
        return mm;
    }
    double height(const Font& font) { return toMm(of(font).metrics->height()); }

private:
    // QFontMetricsF has no default constructor, so it sits behind a pointer that stays null until
    // of() fills it; the map can then make an empty entry by itself.
    struct Measures
    {
        std::unique_ptr<QFontMetricsF> metrics;
        QHash<QString, double> widths;
    };

    Measures& of(const Font& font)
    {
        // The key holds each field of Font that qtFont reads. A new font attribute has to be added
        // here too, or two different fonts would share one set of widths. References into a
        // std::map stay valid when more fonts are added.
        Measures& m = cache_[{font.points, font.bold, font.italic, font.fixedPitch}];
        if (!m.metrics)
            m.metrics = std::make_unique<QFontMetricsF>(qtFont(font), &measuringDevice());
        return m;
    }

    std::map<std::tuple<double, bool, bool, bool>, Measures> cache_;
};

// The page, count and row number are those at the moment of placing: a detail number is 0 in bands
// placed before the first row. The date and time come from one value fixed for the whole layout,
// so they agree on every page.
QString systemText(SystemField which, int page, int count, int detail, const QDateTime& now)
{
    switch (which) {
    case SystemField::PageNumber: return QString::number(page);
    case SystemField::RecordCount: return QString::number(count);
    case SystemField::DetailNumber: return QString::number(detail);
    case SystemField::Date: return now.toString(QStringLiteral("dd/MM/yyyy"));
    case SystemField::Time: return now.toString(QStringLiteral("HH:mm:ss"));
    case SystemField::DateTime: return now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return {};
}

// The text, or when it is wider than the box the longest start of it that
// fits with an ellipsis after it: a cut is seen on paper, never a phone
// number silently short of its last digit.
QString cutToWidth(Metrics& metrics, const Font& font, const QString& text, double width)
{
    if (metrics.width(font, text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    int low = 0;
    int high = int(text.size());
    // Binary search for the most characters that fit with the ellipsis. With 10 characters of
    // which 6 fit, mid goes 5 (fits), 8 (too wide), 6 (fits), 7 (too wide), leaving low at 6.
    // Rounding mid up matters: with low 5 and high 6, rounding down would give 5 again and never
    // end.
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (metrics.width(font, text.left(mid).trimmed() + ellipsis) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    // When not even one character fits, low is still 0 and the ellipsis alone is returned, even if
    // it is wider than the box.
    return text.left(low).trimmed() + ellipsis;
}

// Holds the state of a single layout. run() moves the finished document out, so an instance serves
// for one call.
class Layouter
{
public:
    explicit Layouter(Report& report)
        : report_(report)
    {
        doc_.title = report.jobTitle();
        doc_.page = report.page();
        doc_.previewZoom = report.previewZoom();
        now_ = report.runTime().isValid() ? report.runTime() : QDateTime::currentDateTime();
        const PageSetup& setup = report.page();
        // The footer's room is set aside on every page from the start: with 277 mm printable and a
        // 10 mm footer, the body ends at 267 mm.
        footerTop_ = setup.printableHeight() - (report.pageFooterBand() ? report.pageFooterBand()->totalHeight() : 0);
    }

    Document run()
    {
        // Without a detail band the rows are not touched at all, and the record count is 0.
        RowSource* rows = report_.detailBand() ? report_.rows() : nullptr;
        count_ = rows ? rows->count() : 0;
        for (const auto& step : report_.startSteps())
            step();
        // Comes after the start steps, because it already reads the texts of the header, title and
        // column headings.
        startPage();
        if (rows) {
            // Calls finish() when the block is left, also when a step or a text callback throws.
            // It has run by the time the summary band is placed, so summary texts cannot count on
            // a current row.
            struct Finish
            {
                RowSource* rows;
                ~Finish() { rows->finish(); }
            } finish{rows};
            const Band& detail = *report_.detailBand();
            for (rows->first(); !rows->atEnd(); rows->next()) {
                ++detailNumber_;
                // The steps run once per row, before the row's texts are read and before a page
                // break it may cause. A footer and header placed by that break therefore see the
                // values these steps have set.
                for (const auto& step : report_.detailSteps())
                    step();
                // A row too tall for any page is placed anyway when it is the first on its page;
                // breaking there would only leave a page without rows.
                if (!fits(detail.totalHeight()) && detailsOnPage_ > 0)
                    breakPage();
                place(detail);
                ++detailsOnPage_;
            }
        }
        if (const Band* summary = report_.summaryBand()) {
            // The same rule for the summary: no break when nothing stands below the headings yet.
            if (!fits(summary->totalHeight()) && y_ > startOfBody_)
                breakPage();
            place(*summary);
        }
        finishPage();
        return std::move(doc_);
    }

private:
    // The small tolerance keeps rounding in the summed heights from pushing out a band that fits
    // exactly.
    bool fits(double height) const { return y_ + height <= footerTop_ + 1e-6; }

    void startPage()
    {
        doc_.pages.emplace_back();
        y_ = 0;
        detailsOnPage_ = 0;
        if (const Band* header = report_.pageHeaderBand())
            place(*header);
        // Only the first page carries the title, between the page header and the column headings.
        if (doc_.pages.size() == 1)
            if (const Band* title = report_.titleBand())
                place(*title);
        if (const Band* headings = report_.columnHeaderBand())
            place(*headings);
        startOfBody_ = y_;
    }

    void finishPage()
    {
        if (const Band* footer = report_.pageFooterBand()) {
            // The footer goes to its reserved place at the bottom, however much of the body is
            // left empty.
            y_ = footerTop_;
            place(*footer);
        }
    }

    void breakPage()
    {
        finishPage();
        startPage();
    }

    // Places a band at y_ on the current page and moves y_ below it. It never breaks the page, so
    // callers check the room beforehand.
    void place(const Band& band)
    {
        Page& page = doc_.pages.back();
        page.bands << band.name();
        const double top = y_;
        const double width = doc_.page.printableWidth();
        const auto rule = [&](double x, double y, double w, double pen) {
            Placed line;
            line.kind = Placed::Kind::Rule;
            line.rect = QRectF(x, y, w, 0);
            line.pen = pen;
            line.band = band.name();
            page.items.push_back(line);
        };
        if (band.hasRuleAbove())
            rule(0, top, width, 0);
        for (const Item& item : band.items()) {
            switch (item.kind) {
            case Item::Kind::Text:
            case Item::Kind::System: {
                Placed text;
                text.kind = Placed::Kind::Text;
                text.font = item.font;
                text.align = item.align;
                text.band = band.name();
                text.text = item.kind == Item::Kind::System
                    ? item.prefix + systemText(item.system, int(doc_.pages.size()), count_, detailNumber_, now_)
                    : item.prefix + (item.text ? item.text() : QString());
                // Centred texts are not cut, and neither are items without a width, whose box
                // becomes as wide as the text itself.
                if (item.w > 0 && item.align != Align::Center)
                    text.text = cutToWidth(metrics_, item.font, text.text, item.w);
                const double w = item.w > 0 ? item.w : metrics_.width(item.font, text.text);
                // For right-aligned items x is the right edge: x 100 with a width of 30 gives a
                // box from 70 to 100.
                const double x = item.align == Align::Right ? item.x - w : item.x;
                text.rect = QRectF(x, top + item.y, w, metrics_.height(item.font));
                page.items.push_back(text);
                break;
            }
            case Item::Kind::Rule:
                // A rule without a width runs to the right edge of the printable area: x 10 on 190
                // mm gives 180 mm. Its h is the thickness of the pen, not the height of a box.
                rule(item.x, top + item.y, item.w > 0 ? item.w : width - item.x, item.h);
                break;
            case Item::Kind::Image: {
                Placed image;
                image.kind = Placed::Kind::Image;
                image.rect = QRectF(item.x, top + item.y, item.w, item.h);
                image.text = item.text ? item.text() : QString();
                image.stretch = item.stretch;
                image.band = band.name();
                page.items.push_back(image);
                break;
            }
            case Item::Kind::Symbol: {
                Placed symbol;
                symbol.kind = Placed::Kind::Symbol;
                symbol.rect = QRectF(item.x, top + item.y, item.w, item.h);
                symbol.text = item.text ? item.text() : QString();
                symbol.symbology = item.symbology;
                // With no data the shape stays null, and painting leaves the place empty.
                if (!symbol.text.isEmpty())
                    symbol.symbol = encodeSymbol(item.symbology, symbol.text);
                symbol.band = band.name();
                page.items.push_back(symbol);
                break;
            }
            }
        }
        if (band.hasRuleBelow())
            rule(0, top + band.height(), width, 0);
        y_ = top + band.height();
        // Children follow directly below their parent on the same page, each moving y_ on for the
        // next.
        for (const Band& child : band.children())
            place(child);
    }

    Report& report_;
    Metrics metrics_;
    Document doc_;
    QDateTime now_;
    double footerTop_ = 0;
    double y_ = 0;
    double startOfBody_ = 0;
    int count_ = 0;
    int detailNumber_ = 0;
    int detailsOnPage_ = 0;
};

} // namespace

// An empty band name takes in the texts of all bands.
QStringList Page::texts(const QString& band) const
{
    QStringList list;
    for (const Placed& item : items)
        if (item.kind == Placed::Kind::Text && (band.isEmpty() || item.band == band))
            list << item.text;
    return list;
}

// The pointer leads into items and is valid only until that vector changes or goes away.
const Placed* Page::find(const QString& text) const
{
    for (const Placed& item : items)
        if (item.kind == Placed::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

Document layOut(Report& report)
{
    return Layouter(report).run();
}

QFont qtFont(const Font& font)
{
    // The style hint guides Qt to a similar font where the named family is not installed.
    QFont f(font.fixedPitch ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
    f.setStyleHint(font.fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    f.setPointSizeF(font.points);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // The same advances on every device: no hinting to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double textWidth(const Font& font, const QString& text)
{
    // Each call builds its metrics anew and keeps nothing, so measuring many texts this way costs
    // more than through one Metrics.
    return Metrics().width(font, text);
}

double lineHeight(const Font& font)
{
    return Metrics().height(font);
}

} // namespace report
