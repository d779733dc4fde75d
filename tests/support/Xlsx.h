#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <vector>

// Reads back the first sheet of an XLSX file (a zip of XML parts, opened
// with `unzip -p`): each cell's value as written, its type and the number
// format of its style, so that tests see what a spreadsheet would.
class XlsxSheet
{
public:
    struct Cell
    {
        QString type;   // "n" (or empty) number, "s" shared string, "inlineStr", "str"
        QString value;  // the text, or the number as written
        QString format; // the number format's code ("#,##0.00", "dd/mm/yyyy"); empty for General
    };

    explicit XlsxSheet(const QString& path)
    {
        const QStringList shared = strings(part(path, "xl/sharedStrings.xml"));
        const std::vector<QString> styles = cellFormats(part(path, "xl/styles.xml"));
        QXmlStreamReader xml(part(path, "xl/worksheets/sheet1.xml"));
        QString ref;
        Cell cell;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"c") {
                ref = xml.attributes().value(QLatin1String("r")).toString();
                cell = {xml.attributes().value(QLatin1String("t")).toString(), {}, {}};
                const int style = xml.attributes().value(QLatin1String("s")).toInt();
                cell.format = style < int(styles.size()) ? styles[style] : QString();
            } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t") && !ref.isEmpty()) {
                cell.value += xml.readElementText();
            } else if (xml.isEndElement() && xml.name() == u"c") {
                if (cell.type == u"s")
                    cell.value = shared.value(cell.value.toInt());
                cells_.insert(ref, cell);
                ref.clear();
            }
        }
        ok_ = !xml.hasError() && !cells_.isEmpty();
    }

    bool ok() const { return ok_; }
    const QMap<QString, Cell>& cells() const { return cells_; }
    Cell at(const QString& ref) const { return cells_.value(ref); }
    QString text(const QString& ref) const { return cells_.value(ref).value; }
    double number(const QString& ref) const { return cells_.value(ref).value.toDouble(); }
    // The rows that hold a cell in column A.
    int rows() const
    {
        int n = 0;
        while (cells_.contains(QStringLiteral("A%1").arg(n + 1)))
            ++n;
        return n;
    }

private:
    static QByteArray part(const QString& path, const char* name)
    {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(name)});
        unzip.waitForFinished(30000);
        return unzip.readAllStandardOutput();
    }
    static QStringList strings(const QByteArray& xml)
    {
        QStringList out;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"si")
                out << QString();
            else if (r.isStartElement() && r.name() == u"t" && !out.isEmpty())
                out.last() += r.readElementText();
        }
        return out;
    }
    // The number format code of each cell style (cellXfs), built-in ids
    // named as Excel names the ones a shop's lists use.
    static std::vector<QString> cellFormats(const QByteArray& xml)
    {
        QMap<int, QString> codes{{0, {}}, {1, QStringLiteral("0")}, {2, QStringLiteral("0.00")},
                                 {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")}, {14, QStringLiteral("mm-dd-yy")}};
        std::vector<QString> out;
        bool inCellXfs = false;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == u"numFmt")
                codes.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(), r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.isStartElement() && r.name() == u"cellXfs")
                inCellXfs = true;
            else if (r.isEndElement() && r.name() == u"cellXfs")
                inCellXfs = false;
            else if (inCellXfs && r.isStartElement() && r.name() == u"xf")
                out.push_back(codes.value(r.attributes().value(QLatin1String("numFmtId")).toInt()));
        }
        return out;
    }

    QMap<QString, Cell> cells_;
    bool ok_ = false;
};
