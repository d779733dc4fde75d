/*
 * Reads the contacts in name order and lays them out as a paged list under a header made from the
 * company record. The constructor opens the query, finds the logo and then declares the bands, in
 * that order, because the bands depend on both. layOut() can follow at once, and only adds the run
 * time. The report reads its rows from the dataset held by the same object, so that object must
 * live until the layout is done.
 */
#include "agenda/ContactList.h"

#include "data/CompanyHeader.h"
#include "platform/db/engine/Connection.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The folder of the database file, where a relative logo name is taken
// from; none for a server's database.
QString databaseFolder(const db::Connection& connection)
{
    // For "/dados/loja.db" this gives "/dados"; an empty path gives an empty string.
    return connection.path().isEmpty() ? QString() : QFileInfo(connection.path()).absolutePath();
}

} // namespace

ContactListReport::ContactListReport(db::Connection& connection, db::Dataset& company)
    : contacts_(&connection), report_(u"Lista de Contatos"_s)
{
    // Cod settles the order of contacts with the same name, so that it doesn't vary from one
    // printing to the next; it isn't printed.
    contacts_.setSql(u"SELECT Cod, Nome, Contato, Fone1, Fone2, Celular FROM Contatos ORDER BY Nome, Cod"_s);
    contacts_.setReadOnly(true);
    contacts_.open();
    // Must be set before declare(), which decides from it whether the header has a picture.
    logo_ = data::companyLogo(company, databaseFolder(connection));
    declare(company);
}

void ContactListReport::declare(db::Dataset& company)
{
    report::Report& r = report_;
    r.setRows(contacts_);
    r.setPreviewZoom(report::Report::Zoom::FitPage);

    const auto companyText = [&company](const char* column, const QString& prefix = {}) {
        return data::companyText(company, QString::fromLatin1(column), prefix);
    };

    // The title (9) and the column headings (6) are declared as children of this band of 25, so
    // together they take 40 of the page's height.
    report::Band& header = r.pageHeader(25).ruleBelow();
    if (!logo_.isEmpty()) {
        // The lambda keeps its own copy of the path and doesn't depend on this object's member.
        const QString logo = logo_;
        header.image(0, 0, 35, 23, [logo] { return logo; }).stretched();
    }
    // The texts start at 38 with or without a logo, clear of the picture's width of 35.
    header.text(38, 0, companyText("Nome")).points(14).bold().width(104);
    header.text(38, 8, companyText("Endereco")).width(70);
    header.text(110, 8, companyText("Bairro")).width(40);
    header.text(38, 13, companyText("Cidade")).width(60);
    header.text(100, 13, companyText("Estado")).width(10);
    header.text(110, 18, companyText("Fone", u"Fone: "_s)).width(40); // below the date and time at the right
    header.text(38, 18, companyText("Cnpj", u"CNPJ: "_s)).width(70);
    header.system(190, 0, report::SystemField::PageNumber).withPrefix(u"Pag: "_s).rightAligned();
    header.system(190, 6, report::SystemField::RecordCount).withPrefix(u"Registros: "_s).rightAligned();
    header.system(190, 12, report::SystemField::DateTime).withPrefix(u"Data: "_s).rightAligned();

    report::Band& title = header.child(u"title"_s, 9);
    title.label(0, 1.5, u"Contatos / Fornecedores"_s).points(12).bold().centred(190);

    // Each phone column holds the longest phone its field can hold
    // ("(19) 99999-9999"); a longer name or contact is cut with an ellipsis.
    report::Band& headings = header.child(u"columnHeadings"_s, 6).ruleBelow();
    headings.label(0, 1, u"Nome"_s).bold();
    headings.label(66, 1, u"Contato"_s).bold();
    headings.label(99, 1, u"Fone1"_s).bold();
    headings.label(130, 1, u"Fone2"_s).bold();
    headings.label(190, 1, u"Celular"_s).bold().rightAligned();

    // The left positions repeat those of the headings and must change with them. Each width stops
    // 2 short of the next column: Nome runs from 0 to 64, Contato from 66 to 97, Fone1 from 99 to
    // 128, Fone2 from 130 to 159, and Celular from 161 to the right edge at 190.
    report::Band& detail = r.detail(5.5);
    detail.field(0, 0.5, contacts_, u"Nome"_s).width(64);
    detail.field(66, 0.5, contacts_, u"Contato"_s).width(31);
    detail.field(99, 0.5, contacts_, u"Fone1"_s).width(29);
    detail.field(130, 0.5, contacts_, u"Fone2"_s).width(29);
    detail.fieldRightTo(190, 0.5, contacts_, u"Celular"_s).width(29);
}

report::Document ContactListReport::layOut(const QDateTime& now)
{
    report_.setRunTime(now);
    // The namespace has to be written out, since inside the class the plain name finds this method
    // instead of the function.
    return report::layOut(report_);
}
