#pragma once

#include "platform/report/Symbol.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Dataset;
} // namespace db

// Banded reports: a report is declared as bands of items placed in
// millimetres, laid out into pages (Layout.h) and then painted onto a
// preview, a printer or a PDF file (Paint.h).
namespace report {

enum class Align { Left, Right, Center };

// A font by point size. Reports use a proportional sans-serif unless an item
// asks for the fixed-pitch one.
struct Font
{
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;

    bool operator==(const Font&) const = default;
};

// What a text item shows: computed when the band is laid out, so a detail
// band's texts read the current row.
using TextSource = std::function<QString()>;

// The display text of a dataset's field (its display format), read at
// layout time: the field is looked up by name then, so lookup and
// calculated fields work as the screens show them.
TextSource fieldText(db::Dataset& dataset, const QString& fieldName);

// Values the report itself knows while it is laid out.
enum class SystemField {
    PageNumber,   // 1, 2, ...
    RecordCount,  // rows of the detail band's source
    DetailNumber, // 1-based number of the detail row being laid out
    Date,         // the report's run date, dd/mm/yyyy
    Time,         // hh:mm:ss
    DateTime,     // dd/mm/yyyy hh:mm:ss
};

// One item of a band. Positions are from the band's top-left corner.
// Setters return the item so that a declaration reads as one line:
//   band.field(116.4, 0, tb, "Nome_Vendedor").width(38.4);
struct Item
{
    enum class Kind { Text, System, Rule, Image, Symbol };

    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double w = 0; // 0: as wide as the text (texts); the band's width (rules)
    double h = 0; // images and symbols: the box; rules: the pen width (0: a hairline)
    TextSource text;     // texts; images: the file name; symbols: the data
    Symbology symbology = Symbology::Code128;
    SystemField system = SystemField::PageNumber;
    QString prefix;      // before a system field's value ("Página: ")
    Font font;
    Align align = Align::Left;

    // Size and style.
    Item& points(double size) { font.points = size; return *this; }
    Item& bold(bool on = true) { font.bold = on; return *this; }
    Item& fixedPitch(bool on = true) { font.fixedPitch = on; return *this; }
    // A box of this width: a longer text is cut to what fits, an ellipsis
    // showing the cut (right-aligned, the box ends at x).
    Item& width(double mm) { w = mm; return *this; }
    // Right-aligned so that the text ends at x, whatever its width.
    Item& rightAligned() { align = Align::Right; return *this; }
    // Centred in a box of the given width starting at x.
    Item& centred(double boxWidth) { align = Align::Center; w = boxWidth; return *this; }
    Item& withPrefix(const QString& before) { prefix = before; return *this; }
    // Images: fill the box, proportions or not.
    Item& stretched(bool on = true) { stretch = on; return *this; }

    bool stretch = false;
};

class Band
{
public:
    explicit Band(QString name, double height)
        : name_(std::move(name)), height_(height)
    {
    }

    const QString& name() const { return name_; }
    double height() const { return height_; }

    // A fixed caption.
    Item& label(double x, double y, const QString& text);
    // A text computed at layout time.
    Item& text(double x, double y, TextSource source);
    // A field of a dataset in its display format.
    Item& field(double x, double y, db::Dataset& dataset, const QString& fieldName);
    // A text ending at x (right-aligned), from any source.
    Item& textRightTo(double x, double y, TextSource source) { return text(x, y, std::move(source)).rightAligned(); }
    Item& fieldRightTo(double x, double y, db::Dataset& dataset, const QString& fieldName)
    {
        return field(x, y, dataset, fieldName).rightAligned();
    }
    Item& system(double x, double y, SystemField which);
    // A horizontal rule from x, w wide (0: to the band's right end).
    Item& rule(double x, double y, double w = 0);
    // A picture from a file, scaled into the box keeping its proportions;
    // a file that cannot be read leaves the box empty.
    Item& image(double x, double y, double w, double h, TextSource fileName);
    // A barcode or QR code of the data, drawn into the box (Symbol.h); an
    // empty text, or one the symbology cannot carry, leaves the box empty.
    Item& symbol(double x, double y, double w, double h, Symbology symbology, TextSource data);

    // Rules along the band's top or bottom edge, across the page.
    Band& ruleAbove(bool on = true) { ruleAbove_ = on; return *this; }
    Band& ruleBelow(bool on = true) { ruleBelow_ = on; return *this; }
    bool hasRuleAbove() const { return ruleAbove_; }
    bool hasRuleBelow() const { return ruleBelow_; }

    // A band printed right after this one, wherever this one is printed.
    Band& child(const QString& name, double height);
    const std::deque<Band>& children() const { return children_; }

    const std::deque<Item>& items() const { return items_; }

    // Height of the band with its children, as laid out together.
    double totalHeight() const;

private:
    Item& add(Item::Kind kind, double x, double y);

    QString name_;
    double height_;
    bool ruleAbove_ = false;
    bool ruleBelow_ = false;
    std::deque<Item> items_;   // stable references for the fluent setters
    std::deque<Band> children_;
};

// The rows a detail band is laid out for: walked once from the first.
class RowSource
{
public:
    virtual ~RowSource() = default;
    virtual int count() const = 0;
    virtual void first() = 0;
    virtual bool atEnd() const = 0;
    virtual void next() = 0;
    // The walk is over (also after an error).
    virtual void finish() {}
};

// A dataset's rows, its current row put back when the walk is done; the
// controls bound to it do not follow the walk.
class DatasetRows : public RowSource
{
public:
    explicit DatasetRows(db::Dataset& dataset);
    ~DatasetRows() override;
    int count() const override;
    void first() override;
    bool atEnd() const override;
    void next() override;
    void finish() override;

private:
    db::Dataset& dataset_;
    int startRecNo_ = 0;
    bool walked_ = false;
};

// A number of rows the caller's text sources count through themselves.
class CountedRows : public RowSource
{
public:
    explicit CountedRows(int rows) : rows_(rows) {}
    int count() const override { return rows_; }
    void first() override { row_ = 0; }
    bool atEnd() const override { return row_ >= rows_; }
    void next() override { ++row_; }
    int row() const { return row_; }

private:
    int rows_;
    int row_ = 0;
};

struct PageSetup
{
    double width = 210; // A4 portrait
    double height = 297;
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;

    double printableWidth() const { return width - left - right; }
    double printableHeight() const { return height - top - bottom; }
};

// A report: its bands in the order of their kinds. The page header (with
// its children) and the column headings start every page, the title only
// the first; the detail band is repeated for every row of the source; the
// summary comes once after the last row; the page footer ends every page
// at its bottom.
class Report
{
public:
    explicit Report(QString jobTitle = {}) : jobTitle_(std::move(jobTitle)) {}
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // The name of the print job and of the preview window.
    const QString& jobTitle() const { return jobTitle_; }
    void setJobTitle(const QString& title) { jobTitle_ = title; }
    PageSetup& page() { return page_; }
    const PageSetup& page() const { return page_; }

    Band& pageHeader(double height) { return make(pageHeader_, QStringLiteral("pageHeader"), height); }
    Band& title(double height) { return make(titleBand_, QStringLiteral("title"), height); }
    Band& columnHeader(double height) { return make(columnHeader_, QStringLiteral("columnHeader"), height); }
    Band& detail(double height) { return make(detail_, QStringLiteral("detail"), height); }
    Band& summary(double height) { return make(summary_, QStringLiteral("summary"), height); }
    Band& pageFooter(double height) { return make(pageFooter_, QStringLiteral("pageFooter"), height); }

    const Band* pageHeaderBand() const { return pageHeader_.get(); }
    const Band* titleBand() const { return titleBand_.get(); }
    const Band* columnHeaderBand() const { return columnHeader_.get(); }
    const Band* detailBand() const { return detail_.get(); }
    const Band* summaryBand() const { return summary_.get(); }
    const Band* pageFooterBand() const { return pageFooter_.get(); }

    // The detail band's rows; without a source it is not printed.
    void setRows(std::unique_ptr<RowSource> rows) { rows_ = std::move(rows); }
    void setRows(db::Dataset& dataset) { rows_ = std::make_unique<DatasetRows>(dataset); }
    RowSource* rows() const { return rows_.get(); }

    // The sum of a numeric field over the detail rows laid out so far, in a
    // display format (",0.00", "#0.00"): in the summary, the whole
    // report's. Money sums stay exact to the ten-thousandth.
    TextSource sumOf(db::Dataset& dataset, const QString& fieldName, const QString& displayFormat);

    // Something to do for every detail row before it is laid out (counting,
    // summing by hand).
    void onDetailRow(std::function<void()> step) { detailSteps_.push_back(std::move(step)); }
    void onStart(std::function<void()> step) { startSteps_.push_back(std::move(step)); }
    const std::vector<std::function<void()>>& detailSteps() const { return detailSteps_; }
    const std::vector<std::function<void()>>& startSteps() const { return startSteps_; }

    // How the preview first shows the pages.
    enum class Zoom { FitWidth, FitPage };
    void setPreviewZoom(Zoom zoom) { zoom_ = zoom; }
    Zoom previewZoom() const { return zoom_; }

    // The moment the report was made: the date and time system fields.
    // Defaults to when the layout starts.
    void setRunTime(const QDateTime& when) { runTime_ = when; }
    const QDateTime& runTime() const { return runTime_; }

private:
    static Band& make(std::unique_ptr<Band>& slot, const QString& name, double height)
    {
        slot = std::make_unique<Band>(name, height);
        return *slot;
    }

    QString jobTitle_;
    PageSetup page_;
    std::unique_ptr<Band> pageHeader_, titleBand_, columnHeader_, detail_, summary_, pageFooter_;
    std::unique_ptr<RowSource> rows_;
    QDateTime runTime_;
    std::vector<std::function<void()>> detailSteps_;
    std::vector<std::function<void()>> startSteps_;
    Zoom zoom_ = Zoom::FitWidth;
};

} // namespace report
