/*
 * Declares a report of instalments as bands of positioned cells and lays it out into a document.
 * The constructor sets up the page and its bands once; layOut() then sets the run time and
 * produces the pages from the rows. The rows are held by reference, so their dataset must outlive
 * the report object. payablesReport() does the whole job for a period, running a consultation of
 * its own and handing its list to the class.
 */
#include "payables/PrintPgtoPesq.h"

#include "data/CompanyHeader.h"
#include "payables/PagtoConsulta.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/db/values/Formats.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

constexpr double Width = 190; // A4 less the side margins

// A date of the row without its hour, as the lists are read: by the day.
report::TextSource dateOf(db::Dataset& rows, const QString& column)
{
    // The field is looked up at each call, so the text follows the current row. The column name is
    // captured by copy because the function outlives this call, but the dataset only by reference.
    // A null date, as in an instalment not yet paid, prints as blank.
    return [&rows, column] {
        const db::Field& f = rows.field(column);
        return f.isNull() ? QString() : db::dateText(f.asDate());
    };
}

} // namespace

TFPrintConsPgtos::TFPrintConsPgtos(db::Dataset& rows, db::Dataset& company, const QString& subtitle,
                                   const QString& logoFolder)
    : rows_(rows), report_(u"Visualização Contas à Pagar"_s)
{
    declare(company, subtitle, logoFolder);
}

void TFPrintConsPgtos::declare(db::Dataset& company, const QString& subtitle, const QString& logoFolder)
{
    report::Report& r = report_;
    report::PageSetup& page = r.page();
    page.top = 15;
    page.bottom = 10;
    page.left = 10;
    page.right = 10;
    r.setRows(rows_);
    r.setPreviewZoom(report::Report::Zoom::FitPage);

    report::Band& header = r.pageHeader(22);
    // The path is copied into the function, which may run after this local is gone. Without a logo
    // the texts still start at 33, so the header keeps its layout.
    if (const QString logo = data::companyLogo(company, logoFolder); !logo.isEmpty())
        header.image(0, 0, 30, 20, [logo] { return logo; }).stretched();
    header.text(33, 0, data::companyText(company, u"Nome"_s)).points(13).bold().width(115);
    header.text(33, 7, data::companyText(company, u"Endereco"_s)).points(9).width(70);
    header.text(105, 7, data::companyText(company, u"Bairro"_s)).points(9).width(45);
    header.text(33, 11.5, data::companyText(company, u"Fone"_s, u"Fone: "_s)).points(9).width(70);
    header.text(105, 11.5, data::companyText(company, u"Cidade"_s)).points(9).width(36);
    header.text(142, 11.5, data::companyText(company, u"Estado"_s)).points(9).width(8);
    header.text(33, 16, data::companyText(company, u"Cnpj"_s, u"CNPJ: "_s)).points(9).width(70);
    header.system(Width, 0, report::SystemField::PageNumber).withPrefix(u"Pag: "_s).points(8).rightAligned();
    header.system(Width, 4.5, report::SystemField::RecordCount).withPrefix(u"Registros: "_s).points(8).rightAligned();
    header.system(Width, 9, report::SystemField::DateTime).withPrefix(u"Data: "_s).points(8).rightAligned();

    report::Band& titles = header.child(u"titles"_s, 17).ruleAbove().ruleBelow();
    titles.label(0, 1, u"Consulta de Pagamentos - Detalhado"_s).points(12).bold().centred(Width);
    titles.label(0, 6.5, subtitle).centred(Width);
    // Columns side by side, none reaching into the next: a date and a
    // total of up to 999.999,99 fit their boxes whole, a longer history is
    // cut with an ellipsis.
    titles.label(0, 12, u"Doc"_s).bold();
    titles.label(20, 12, u"Histórico"_s).bold();
    titles.label(90, 12, u"Parcela"_s).bold();
    titles.label(104, 12, u"Forma Pgto"_s).bold();
    titles.label(131, 12, u"Data Vcto"_s).bold();
    titles.label(151, 12, u"Data Pgto"_s).bold();
    titles.label(Width, 12, u"Total"_s).bold().rightAligned();

    // Each cell starts where its heading does, so the two must be moved together. Doc ends at 18
    // before Histórico at 20; Total, 19 wide and ending at 190, starts at 171, clear of the
    // payment date that ends at 169.
    report::Band& detail = r.detail(5);
    detail.field(0, 0.5, rows_, u"Doc"_s).width(18);
    detail.field(20, 0.5, rows_, u"Ce_dente"_s).width(68);
    detail.field(90, 0.5, rows_, u"Parcela"_s).width(12);
    detail.field(104, 0.5, rows_, u"Pagamento"_s).width(25);
    detail.text(131, 0.5, dateOf(rows_, u"DataVcto"_s)).width(18);
    detail.text(151, 0.5, dateOf(rows_, u"DataPgto"_s)).width(18);
    detail.fieldRightTo(Width, 0.5, rows_, u"Total"_s).width(19);

    report::Band& summary = r.summary(8).ruleAbove();
    summary.label(140, 2, u"Total:"_s).bold();
    // Shares its right edge with the Total column, so the sum stands under the amounts it adds.
    summary.textRightTo(Width, 2, r.sumOf(rows_, u"Total"_s, u"#0.00"_s)).bold();
}

// The run time is set first because the date in the page header is part of the layout.
report::Document TFPrintConsPgtos::layOut(const QDateTime& now)
{
    report_.setRunTime(now);
    return report::layOut(report_);
}

report::Document payablesReport(db::Connection& connection, db::Dataset& company, const payables::DuePeriod& period,
                                const QDateTime& now)
{
    // Declared before the report, and so destroyed after it, because the report refers to this
    // list's rows.
    payables::InstalmentList instalments(&connection);
    instalments.run(payables::Consultation::of(period, payables::Status::All));
    // Tested before the report is built, so an empty period gives an error and not a page of
    // headings.
    if (instalments.list->isEmpty())
        throw db::Error(u"Não existe registro para impressão!"_s);
    // Only the folder of the database path is passed on: for /data/base.db it is /data.
    TFPrintConsPgtos report(*instalments.list, company, period.caption(), QFileInfo(connection.path()).absolutePath());
    return report.layOut(now);
}
