// The detailed report of a consultation of the instalments, laid out: the
// company's header with its logo when the file is there, the title, the
// period and the column headings on every page, a line per instalment and
// the total after the last.
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "payables/PagtoConsulta.h"
#include "payables/PrintPgtoPesq.h"
#include "platform/db/values/Errors.h"
#include "support/PayablesAgenda.h"
#include "support/ShopFixture.h"
#include "support/TempDir.h"

#include "support/ReportChecks.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using payables::Consultation;
using payables::DuePeriod;
using payables::Status;
using report::Placed;

namespace {

// Lays out the detailed instalment report on a seeded shop and checks the resulting document in
// memory, without a printer or a screen. The constructor writes the company row and the 2028
// instalments; a test then adds what it needs, and print() runs a consultation and hands its rows,
// the company dataset and a subtitle to the report. What comes back is pages of named bands and
// placed items, which the tests search by band, text or kind. The last test goes through
// payablesReport instead, which takes only the connection, the company and the period.
class PrintPgtoPesqTest : public ShopTest
{
protected:
    PrintPgtoPesqTest()
    {
        db::Connection& c = *tab->ADOConnection1;
        c.exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', Endereco = 'Rua das Flores, 12', Bairro = 'Centro', "
               "Fone = '(41) 3333-4444', Cidade = 'Curitiba', Estado = 'PR', Cnpj = '12.345.678/0001-90'"_s);
        seedPayablesRegisters(c);
        seedAgenda2028(c);
        // The company row was changed by SQL on the connection, not through this dataset, so it is
        // reopened for the page header to print the new values.
        tab->TbOstrel->reopen();
        list = std::make_unique<payables::InstalmentList>(&c);
    }
    // The list was given a pointer to the connection that the base fixture supplies, so it is
    // released before the base is torn down.
    ~PrintPgtoPesqTest() override { list.reset(); }

    // The consultation must run first, since the report takes its rows from the list's dataset.
    // The clock is fixed at 01/03/2028 09:30, which makes the "Data:" text in the header
    // predictable. The temporary folder is where a relative logo name is looked up.
    report::Document print(const Consultation& c, const QString& subtitle)
    {
        list->run(c);
        TFPrintConsPgtos report(*list->list, *tab->TbOstrel, subtitle, dir.path());
        return report.layOut(QDateTime(QDate(2028, 3, 1), QTime(9, 30)));
    }
    // Gives the first image on the page, or null when there is none. The pointer is into the
    // page's own items, so the document must be kept in a variable for as long as the result is
    // used.
    static const Placed* image(const report::Page& page)
    {
        for (const Placed& p : page.items)
            if (p.kind == Placed::Kind::Image)
                return &p;
        return nullptr;
    }

    std::unique_ptr<payables::InstalmentList> list;
};

// February 2028 holds one paid and one open instalment, and Status::All brings both: 105,00 +
// 1234,50 = 1339,50. The open one has an empty payment date, which still takes its place among the
// detail texts.
TEST_F(PrintPgtoPesqTest, TheCompanyThePeriodEveryRowAndTheTotal)
{
    const report::Document doc = print(Consultation::of(DuePeriod::ofChoice(2028, 2), Status::All), u"Fevereiro de 2028"_s);
    EXPECT_EQ(doc.title, u"Visualização Contas à Pagar"_s);
    EXPECT_EQ(doc.page.width, 210);
    EXPECT_EQ(doc.page.height, 297);
    EXPECT_EQ(doc.page.top, 15);
    EXPECT_EQ(doc.page.bottom, 10);
    EXPECT_EQ(doc.page.left, 10);
    EXPECT_EQ(doc.page.right, 10);
    // An assertion that stops the test, because pages[0] is read right after it.
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    EXPECT_EQ(page.bands, (QStringList{u"pageHeader"_s, u"titles"_s, u"detail"_s, u"detail"_s, u"summary"_s}));
    EXPECT_EQ(page.texts(u"pageHeader"_s),
              (QStringList{u"Ferragens Boa Vista"_s, u"Rua das Flores, 12"_s, u"Centro"_s, u"Fone: (41) 3333-4444"_s,
                           u"Curitiba"_s, u"PR"_s, u"CNPJ: 12.345.678/0001-90"_s, u"Pag: 1"_s, u"Registros: 2"_s,
                           u"Data: 01/03/2028 09:30:00"_s}));
    EXPECT_EQ(page.texts(u"titles"_s),
              (QStringList{u"Consulta de Pagamentos - Detalhado"_s, u"Fevereiro de 2028"_s, u"Doc"_s, u"Histórico"_s,
                           u"Parcela"_s, u"Forma Pgto"_s, u"Data Vcto"_s, u"Data Pgto"_s, u"Total"_s}));
    // The due date without its hour; the total in "#0.00".
    EXPECT_EQ(page.texts(u"detail"_s),
              (QStringList{u"NF301"_s, u"Distribuidora Sul"_s, u"2/4"_s, u"Boleto"_s, u"28/02/2028"_s, u"27/02/2028"_s,
                           u"105,00"_s, u"AL02"_s, u"Papelaria Central"_s, u"1/1"_s, u"Dinheiro"_s, u"29/02/2028"_s,
                           QString(), u"1234,50"_s}));
    EXPECT_EQ(page.texts(u"summary"_s), (QStringList{u"Total:"_s, u"1339,50"_s}));
    const Placed* total = page.find(u"1339,50"_s);
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->font.bold);
    // Positions count from the left margin: 210 of paper less 10 on each side leaves 190, so the
    // total ends flush with the right margin.
    EXPECT_NEAR(total->rect.right(), 190, 0.1);
    EXPECT_EQ(page.find(u"Consulta de Pagamentos - Detalhado"_s)->align, report::Align::Center);
    // No logo named: none printed.
    EXPECT_EQ(image(page), nullptr);
}

// The preview opens fitted to the page; a paid instalment's date and a large
// total print whole side by side, a long creditor's name is cut visibly, and
// no column runs into the next.
TEST_F(PrintPgtoPesqTest, ColumnsNeverRunIntoEachOtherAndThePreviewFitsThePage)
{
    db::Connection& c = *tab->ADOConnection1;
    c.exec(u"INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (90, 'Distribuidora Paulista de Ferragens e Materiais Ltda', 1, 1)"_s);
    // Due on 10/02/2028, so it falls inside the consulted month; the long document, the payment
    // date and the six-digit amount fill neighbouring columns at once.
    c.exec(u"INSERT INTO Pagtos (Doc, CdCedente, CdForPgto, Parcela, Valor, DataVcto, DataPgto, PgtoOk) "
           "VALUES ('NF-2026-10-7788', 90, 2, '12/12', 123038.4, '2028-02-10 00:00:00', '2028-02-10 00:00:00', 1)"_s);
    const report::Document doc = print(Consultation::of(DuePeriod::ofChoice(2028, 2), Status::All), u"Fevereiro de 2028"_s);
    EXPECT_EQ(doc.previewZoom, report::Report::Zoom::FitPage);
    ASSERT_EQ(doc.pages.size(), 1u);
    const report::Page& page = doc.pages[0];
    const QStringList detail = page.texts(u"detail"_s);
    EXPECT_TRUE(detail.contains(u"10/02/2028"_s));
    EXPECT_TRUE(detail.contains(u"123038,40"_s)) << detail.join(u" | ").toStdString();
    // Looked up by its beginning, because the end of the name is expected to be cut off.
    const auto name = std::find_if(detail.begin(), detail.end(), [](const QString& t) { return t.startsWith(u"Distribuidora Paulista"); });
    ASSERT_NE(name, detail.end());
    // U+2026 is the single ellipsis character, not three full stops.
    EXPECT_TRUE(name->endsWith(QChar(0x2026))) << name->toStdString();
    expectNoTextsRunIntoEachOther(page);
}

// 120 open instalments of 10,00 due on 15/06/2028 are enough to overflow one page, and their sum
// gives the 1200,00 expected at the end.
TEST_F(PrintPgtoPesqTest, HeaderAndHeadingsOnEveryPageTheTotalOnceAtTheEnd)
{
    db::Connection& c = *tab->ADOConnection1;
    for (int k = 0; k < 120; ++k)
        c.exec(u"INSERT INTO Pagtos (Doc, CdCedente, CdForPgto, Parcela, Valor, DataVcto, PgtoOk) "
               "VALUES ('LOTE', 7, 2, '1/1', 10, '2028-06-15 00:00:00', 0)"_s);
    const report::Document doc = print(Consultation::of(DuePeriod::ofChoice(2028, 6), Status::Pending), u"Junho"_s);
    ASSERT_GT(doc.pages.size(), 1u);
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const report::Page& page = doc.pages[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(page.bands.mid(0, 2), (QStringList{u"pageHeader"_s, u"titles"_s}));
        EXPECT_NE(page.find(u"Pag: %1"_s.arg(i + 1)), nullptr);
        // The count is that of the whole consultation, not of the page, so it already reads 120 on
        // the first page.
        EXPECT_NE(page.find(u"Registros: 120"_s), nullptr);
        EXPECT_NE(page.find(u"Junho"_s), nullptr);
        // Comparing the two booleans checks both sides: the summary must be on the last page and
        // must be absent from the earlier ones.
        EXPECT_EQ(page.bands.contains(u"summary"_s), i == doc.pages.size() - 1);
    }
    EXPECT_NE(doc.pages.back().find(u"1200,00"_s), nullptr);
}

TEST_F(PrintPgtoPesqTest, TheLogoWhenItsFileIsThere)
{
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(dir.file(u"logo.png"_s)));
    const Consultation february = Consultation::of(DuePeriod::ofChoice(2028, 2), Status::All);

    // A name relative to the database's folder.
    tab->ADOConnection1->exec(u"UPDATE Ostrel SET ImgLogo = 'logo.png'"_s);
    // Reopened after the UPDATE for the same reason as in the constructor; otherwise the report
    // would work from the row read earlier.
    tab->TbOstrel->reopen();
    const report::Document with = print(february, {});
    const Placed* placed = image(with.pages[0]);
    ASSERT_NE(placed, nullptr);
    // An image item carries in its text the full path of the file, here the database's folder
    // joined to the relative name.
    EXPECT_EQ(placed->text, dir.file(u"logo.png"_s));
    // The picture is 40 by 20 pixels, a ratio of 2 to 1, yet the rectangle is 30 by 20: it is the
    // space set aside for the logo, not the picture's own proportions.
    EXPECT_EQ(placed->rect, QRectF(0, 0, 30, 20));

    // A file that is not there: the report prints all the same, without it.
    tab->ADOConnection1->exec(u"UPDATE Ostrel SET ImgLogo = 'sumiu.png'"_s);
    tab->TbOstrel->reopen();
    const report::Document without = print(february, {});
    EXPECT_EQ(image(without.pages[0]), nullptr);
    // The rest of the header must still be there, so a lost logo costs only the image.
    EXPECT_NE(without.pages[0].find(u"Ferragens Boa Vista"_s), nullptr);
}

// Here the subtitle is not passed in: it is made from the two dates of the period. A period
// without instalments gives an error instead of a document with no lines.
TEST_F(PrintPgtoPesqTest, ThePayablesOfTwoDatesAndNoneToPrint)
{
    const report::Document doc = payablesReport(*tab->ADOConnection1, *tab->TbOstrel,
                                                DuePeriod::between(QDate(2028, 1, 1), QDate(2028, 3, 31)));
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_NE(doc.pages[0].find(u"01/01/2028  à  31/03/2028"_s), nullptr);
    EXPECT_NE(doc.pages[0].find(u"1491,50"_s), nullptr);
    EXPECT_EQ(doc.pages[0].bands.count(u"detail"_s), 4);
    // Caught by hand rather than with EXPECT_THROW so that the message can be compared too;
    // ADD_FAILURE covers the case where nothing is thrown.
    try {
        payablesReport(*tab->ADOConnection1, *tab->TbOstrel, DuePeriod::between(QDate(2030, 1, 1), QDate(2030, 1, 31)));
        ADD_FAILURE() << "an empty period printed";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), u"Não existe registro para impressão!"_s);
    }
}

} // namespace
