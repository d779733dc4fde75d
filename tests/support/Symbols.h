#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// The barcodes and QR codes of an image as zbar's zbarimg reads them: one
// entry per symbol found, "EAN-13:7891234567895", "QR-Code:000201...".
inline QStringList readImageSymbols(const QString& image)
{
    QProcess read;
    read.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), image});
    read.waitForFinished(120000);
    QStringList symbols;
    for (const QString& line : QString::fromUtf8(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        symbols << line.trimmed();
    return symbols;
}

// The barcodes and QR codes of a PDF file as a reader finds them: every page
// rendered by poppler's pdftoppm, then read by zbar's zbarimg. One entry per
// symbol found, "EAN-13:7891234567895", "QR-Code:000201...", pages in
// order; empty when the file cannot be read. folder: where the page images
// go.
inline QStringList readSymbols(const QString& pdf, const QString& folder, int dpi = 300)
{
    QDir().mkpath(folder);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf,
                                              folder + QStringLiteral("/pagina")});
    if (!render.waitForFinished(120000) || render.exitCode() != 0)
        return {};
    QStringList symbols;
    for (const QString& image : QDir(folder).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
        symbols << readImageSymbols(folder + u'/' + image);
    return symbols;
}
