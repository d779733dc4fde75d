/*
 * Draws laid-out pages on a Qt paged device, or turns them into a PDF file or plain text. For a
 * device the order is setUpPage, then paintDocument, which begins the painter and hands each page
 * to paintPage; writePdf follows the same path with a PDF writer over a temporary file. Positions
 * stay in millimetres until paintPage scales them to the device's resolution. Failures to start,
 * continue or finish are thrown as PrintError.
 */
#include "platform/report/Paint.h"

#include "platform/os/FileCopy.h"
#include "platform/report/Printing.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>
#include <map>

namespace report {
namespace {

// Millimetres to the device's pixels.
struct Scale
{
    // Pixels per millimetre, used for both axes: a 600 dpi device has 600 / 25.4 = 23.62.
    double perMm;
    QPointF at(double x, double y) const { return {x * perMm, y * perMm}; }
    QRectF rect(const QRectF& mm) const { return {mm.x() * perMm, mm.y() * perMm, mm.width() * perMm, mm.height() * perMm}; }
};

int alignment(Align align)
{
    switch (align) {
    case Align::Right: return Qt::AlignRight;
    case Align::Center: return Qt::AlignHCenter;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

void setUpPage(QPagedPaintDevice& device, const PageSetup& page)
{
    // The fuzzy match recognises a standard paper in either orientation, so 297 x 210 mm is taken
    // as A4. The orientation given to the layout below then turns it to landscape.
    const QPageSize size(QSizeF(page.width, page.height), QPageSize::Millimeter, {}, QPageSize::FuzzyOrientationMatch);
    device.setPageLayout(QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(page.left, page.top, page.right, page.bottom), QPageLayout::Millimeter));
}

void paintPage(QPainter& painter, const Page& page)
{
    // The scale is read from the device being painted, so the same page comes out at the same size
    // on the preview, a printer or a PDF.
    const Scale scale{painter.device()->logicalDpiX() / 25.4};
    painter.save();
    for (const Placed& item : page.items) {
        switch (item.kind) {
        case Placed::Kind::Text: {
            QFont font = qtFont(item.font);
            painter.setFont(font);
            painter.setPen(Qt::black);
            // The layout measured the text into its box; a box the device's
            // own font draws a hair wider than measured still shows it all.
            painter.drawText(scale.rect(item.rect), alignment(item.align) | Qt::AlignTop | Qt::TextDontClip, item.text);
            break;
        }
        case Placed::Kind::Rule: {
            QPen pen(Qt::black);
            // Qt draws a pen of width 0 one pixel wide at any scale, which makes the hairline.
            pen.setWidthF(item.pen > 0 ? item.pen * scale.perMm : 0);
            painter.setPen(pen);
            painter.drawLine(scale.at(item.rect.left(), item.rect.top()), scale.at(item.rect.right(), item.rect.top()));
            break;
        }
        case Placed::Kind::Image: {
            QImageReader reader(item.text);
            const QImage image = reader.read();
            if (image.isNull())
                break; // a missing logo leaves its place empty
            const QRectF box = scale.rect(item.rect);
            QSizeF size = image.size();
            // Without stretch the image keeps its proportions and sits at the top left of its box:
            // 200 x 100 pixels in a box of 300 x 300 become 300 x 150.
            size.scale(box.size(), item.stretch ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
            painter.drawImage(QRectF(box.topLeft(), size), image);
            break;
        }
        case Placed::Kind::Symbol:
            if (item.symbol)
                paintSymbol(painter, scale.rect(item.rect), *item.symbol);
            break;
        }
    }
    painter.restore();
}

void paintDocument(const Document& document, QPagedPaintDevice& device)
{
    // Has to come before begin(), which starts the printer's output. A QPdfWriter is no QPrinter
    // and skips this; writePdf restricts its file itself.
    if (auto* printer = dynamic_cast<QPrinter*>(&device))
        ownOutputFile(*printer);
    QPainter painter;
    if (!painter.begin(&device))
        throw PrintError(QString::fromUtf8("Não foi possível iniciar a impressão de \"%1\".").arg(document.title));
    bool first = true;
    for (const Page& page : document.pages) {
        // begin() already provides the first page, so a document of three pages asks for only two
        // new ones.
        if (!first && !device.newPage()) {
            painter.end();
            throw PrintError(QString::fromUtf8("A impressão de \"%1\" foi interrompida.").arg(document.title));
        }
        first = false;
        paintPage(painter, page);
    }
    // Some devices report a failed output only when the painting ends, so this result counts as
    // well.
    if (!painter.end())
        throw PrintError(QString::fromUtf8("A impressão de \"%1\" não pôde ser concluída.").arg(document.title));
}

void writePdf(const Document& document, const QString& path)
{
    // Written whole under a temporary name, then put in place.
    QSaveFile file(path);
    // The permissions are narrowed while the file is still empty, before any of the report is in
    // it.
    if (!file.open(QIODevice::WriteOnly) || !os::ownerOnly(file))
        throw PrintError(QString::fromUtf8("Não foi possível gravar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    {
        // The block ends the writer's life before commit(), so that nothing still writes to the
        // file when it is put in place. If painting throws, commit() is never reached and
        // QSaveFile drops the temporary file, leaving an earlier one as it was.
        QPdfWriter writer(&file);
        writer.setTitle(document.title);
        writer.setCreator(QStringLiteral("Ostrel"));
        writer.setResolution(600);
        setUpPage(writer, document.page);
        paintDocument(document, writer);
    }
    if (!file.commit())
        throw PrintError(QString::fromUtf8("Não foi possível gravar o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
}

void ownOutputFile(QPrinter& printer)
{
    if (printer.outputFileName().isEmpty())
        return;
    QFile file(printer.outputFileName());
    // Opening for writing creates the file, or empties one already there, so there is something to
    // set permissions on before the printer writes.
    if (file.open(QIODevice::WriteOnly))
        os::ownerOnly(file);
}

// Rebuilds lines from positions alone: texts are sorted by top, grouped into lines, and each line
// is sorted from left to right. Vertical gaps between lines are not reproduced.
QString plainText(const Document& document)
{
    QStringList pages;
    for (const Page& page : document.pages) {
        // Texts whose tops are within half a millimetre make one line.
        std::vector<const Placed*> texts;
        for (const Placed& item : page.items)
            if (item.kind == Placed::Kind::Text && !item.text.isEmpty())
                texts.push_back(&item);
        // The stable sort keeps texts with equal tops in the order they were placed.
        std::stable_sort(texts.begin(), texts.end(), [](const Placed* a, const Placed* b) {
            return a->rect.top() < b->rect.top();
        });
        QStringList lines;
        for (size_t i = 0; i < texts.size();) {
            size_t end = i;
            // Tops are compared with the first text of the line, not the previous one, so a line
            // cannot drift downwards: tops of 10.0, 10.4 and 10.6 give one line of two texts and a
            // new line for the third.
            while (end < texts.size() && texts[end]->rect.top() - texts[i]->rect.top() < 0.5)
                ++end;
            std::vector<const Placed*> line(texts.begin() + i, texts.begin() + end);
            std::stable_sort(line.begin(), line.end(), [](const Placed* a, const Placed* b) { return a->rect.left() < b->rect.left(); });
            QStringList words;
            for (const Placed* p : line)
                words << p->text;
            lines << words.join(QStringLiteral("  "));
            i = end;
        }
        pages << lines.join(u'\n');
    }
    return pages.join(QStringLiteral("\n\f"));
}

} // namespace report
