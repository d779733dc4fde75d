/*
 * Reads the contacts with a query of its own and describes the page bands that show them. The
 * constructor works in a fixed order: open the query, settle the logo, then declare the bands,
 * since declare() tests the logo's path. layOut() sets the run time and turns the description into
 * pages. The header texts keep a reference to the company dataset, so it must outlive the report.
 */
#include "agenda/ContactList.h"

#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace {

// The logo file of the company record, when it holds a picture.
QString readableLogo(const db::Connection& connection, db::Dataset& company)
{
    // Without a current company row there is no field to read.
    if (!company.isActive() || company.isEmpty())
        return {};
    const QString named = company.field(u"ImgLogo"_s).asString().trimmed();
    if (named.isEmpty())
        return {};
    QString path = QDir::fromNativeSeparators(named);
    // A relative name is joined to the database's folder: logo.png beside /dados/loja.db becomes
    // /dados/logo.png. Without a database path it is left as it is.
    if (QFileInfo(path).isRelative() && !connection.path().isEmpty())
        path = QFileInfo(connection.path()).dir().filePath(path);
    QImageReader reader(path);
    // canRead() just looks for a known format, so the picture is also decoded before its path is
    // accepted.
    return reader.canRead() && !reader.read().isNull() ? path : QString();
}

} // namespace

ContactListReport::ContactListReport(db::Connection& connection, db::Dataset& company)
    : contacts_(&connection), report_(u"Lista de creditos"_s)
{
    // Cod settles the order of contacts with the same name, so it doesn't vary between printings.
    contacts_.setSql(u"SELECT Cod, Nome, Contato, Fone1, Fone2, Celular FROM Contatos ORDER BY Nome, Cod"_s);
    contacts_.setReadOnly(true);
    contacts_.open();
    logo_ = readableLogo(connection, company);
    declare(company);
}

void ContactListReport::declare(db::Dataset& company)
{
    report::Report& r = report_;
    r.setRows(contacts_);
    r.setPreviewZoom(report::Report::Zoom::FitPage);

    // Returns a function that reads the field when it is called, not now. The name and prefix are
    // captured by value because they outlast this call. An empty field gives no text at all, so
    // "Fone: " doesn't stand alone.
    const auto companyText = [&company](const char* column, const QString& prefix = {}) -> report::TextSource {
        const QString name = QString::fromLatin1(column);
        return [&company, name, prefix] {
            if (!company.isActive() || company.isEmpty())
                return QString();
            const QString value = company.field(name).asString();
            return value.isEmpty() ? QString() : prefix + value;
        };
    };

    report::Band& header = r.pageHeader(25).ruleBelow();
    // The picture ends at 35 and the texts start at 38, so they keep their place with or without a
    // logo.
    if (!logo_.isEmpty()) {
        const QString logo = logo_;
        header.image(0, 0, 35, 23, [logo] { return logo; }).stretched();
    }
    header.text(38, 0, companyText("Nome")).points(14).bold().width(104);
    header.text(38, 8, companyText("Endereco")).width(70);
    header.text(110, 8, companyText("Bairro")).width(40);
    header.text(38, 13, companyText("Cidade")).width(60);
    header.text(100, 13, companyText("Estado")).width(10);
    header.text(110, 13, companyText("Fone", u"Fone: "_s)).width(40);
    header.text(38, 18, companyText("Cnpj", u"CNPJ: "_s)).width(70);
    header.system(190, 0, report::SystemField::PageNumber).withPrefix(u"Pag: "_s).rightAligned();
    header.system(190, 6, report::SystemField::RecordCount).withPrefix(u"Registros: "_s).rightAligned();
    header.system(190, 12, report::SystemField::DateTime).withPrefix(u"Data: "_s).rightAligned();

    // The title and the column headings are children of the page header and go with it.
    report::Band& title = header.child(u"title"_s, 9);
    title.label(0, 1.5, u"Contatos / Fornecedores"_s).points(12).bold().centred(190);

    report::Band& headings = header.child(u"columnHeadings"_s, 6).ruleBelow();
    headings.label(0, 1, u"Nome"_s).bold();
    headings.label(80, 1, u"Contato"_s).bold();
    headings.label(116, 1, u"Fone1"_s).bold();
    headings.label(141, 1, u"Fone2"_s).bold();
    headings.label(190, 1, u"Celular"_s).bold().rightAligned();

    // Columns start where their headings do, and the widths leave a gap: Contato runs from 80 to
    // 114, and Fone1 starts at 116.
    report::Band& detail = r.detail(5.5);
    detail.field(0, 0.5, contacts_, u"Nome"_s).width(78);
    detail.field(80, 0.5, contacts_, u"Contato"_s).width(34);
    detail.field(116, 0.5, contacts_, u"Fone1"_s).width(24);
    detail.field(141, 0.5, contacts_, u"Fone2"_s).width(24);
    detail.fieldRightTo(190, 0.5, contacts_, u"Celular"_s);
}

report::Document ContactListReport::layOut(const QDateTime& now)
{
    report_.setRunTime(now);
    return report::layOut(report_);
}
