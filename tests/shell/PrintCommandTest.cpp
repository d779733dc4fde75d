/*
 * Runs the program's print options against a new password-protected shop database and reads the
 * resulting PDFs back to check text, page count, page size, file mode and bar codes. The fixture
 * creates the database and points the program to it through environment variables, which are
 * shared by the whole process. Tests seed rows through a connection of their own, then mostly call
 * runOstrel in-process, with its two text streams captured in strings. Two tests start the built
 * program instead, to cover a missing display and a database file already open elsewhere. Refusals
 * are checked by exit code, by message and by the absence of the PDF.
 */
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "shell/Ostrel.h"
#include "support/Files.h"
#include "support/PayablesAgenda.h"
#include "support/Pdf.h"
#include "support/Printers.h"
#include "support/QuoteOrders.h"
#include "support/Symbols.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// A shop database in a folder of its own, found by the program through the
// environment, as a shop's script would set it.
class PrintCommandTest : public ::testing::Test
{
protected:
    // The database must exist before a test seeds it, and both variables must be set before
    // runOstrel is called. The password member has its initializer, so it is ready when this body
    // uses it.
    PrintCommandTest()
    {
        testserver::keepToFile(); // the program is run on a file
        folder = dir.file(u"dados"_s);
        QDir().mkpath(folder);
        database = folder + u"/bd_Ostrel.mdb"_s;
        data::createDatabase(database, password);
        qputenv("OSTREL_DATA_DIR", folder.toUtf8());
        qputenv("OSTREL_DB_PASSWORD", password.toUtf8());
    }
    // The variables outlive the fixture unless removed here, and the next test in this process
    // would inherit them, including a password that a test replaced.
    ~PrintCommandTest() override
    {
        qunsetenv("OSTREL_DATA_DIR");
        qunsetenv("OSTREL_DB_PASSWORD");
    }

    // Adds an order with the given number of lines and returns the number to pass to
    // --print-quote. The connection is local, so it is gone before the caller runs the program.
    qint64 seed(int lines)
    {
        db::Connection c;
        c.open(database, password);
        return seedQuoteOrder(c, lines);
    }

    // The program's entry, as main() calls it.
    int run(const QStringList& arguments)
    {
        // The byte arrays own the text that argv points into. They are all added before the first
        // pointer is taken and must stay unchanged and alive until runOstrel returns.
        std::vector<QByteArray> bytes{"ostrel"};
        for (const QString& a : arguments)
            bytes.push_back(a.toLocal8Bit());
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        // A C argument list ends in a null pointer that is not counted: for --help alone, argc is
        // 2 while argv has three entries.
        argv.push_back(nullptr);
        // Several tests call run repeatedly; without clearing, a message from an earlier run could
        // satisfy a later check.
        output.clear();
        errors.clear();
        QTextStream out(&output);
        QTextStream err(&errors);
        return runOstrel(int(bytes.size()), argv.data(), out, err);
    }

    TempDir dir;
    QString folder;
    QString database;
    QString password = u"senha da loja"_s;
    QString output;
    QString errors;
};

TEST_F(PrintCommandTest, WritesTheQuoteOfAnOrderAsAOnePageA4Pdf)
{
    const qint64 cod = seed(2);
    const QString pdf = dir.file(u"orçamento 1.pdf"_s);
    {
        // The inner block limits the open umask to this run. Mode 0600 below must therefore come
        // from the program, not from a strict umask in the tester's session.
        const OpenUmask everyone; // the printout is its owner's alone all the same
        ASSERT_EQ(run({u"--print-quote"_s, QString::number(cod), u"--pdf"_s, pdf}), 0) << errors.toStdString();
    }
    EXPECT_EQ(unixMode(pdf), 0600u);
    EXPECT_TRUE(output.contains(u"Arquivo gravado"_s));
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // The quote totals expected in this test and the next both fit lines x 2.469,00 less 4,50: two
    // lines give 4.938,00 - 4,50 = 4.933,50, and eighty give 197.520,00 - 4,50 = 197.515,50.
    for (const QString& text : {u"Ferragens Boa Vista"_s, u"Orçamento"_s, u"Maria da Silva"_s, u"Produto 1"_s,
                                u"Produto 2"_s, u"2.469,00"_s, u"4.933,50"_s})
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString() << "\n" << pages[0].toStdString();

    // A4 portrait, in points.
    QProcess info;
    // Needs the pdfinfo tool on the path; if it can't be started, the wait returns false and the
    // test stops here.
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString pageSize = QString::fromUtf8(info.readAllStandardOutput());
    // A4 is 210 x 297 mm, about 595.28 x 841.89 points, so the pattern takes any decimals and a
    // height starting at either 841 or 842.
    EXPECT_TRUE(pageSize.contains(QRegularExpression(u"Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"_s)))
        << pageSize.toStdString();
}

TEST_F(PrintCommandTest, ALongOrderTakesPagesAndTheTotalIsOnTheLastOnly)
{
    const qint64 cod = seed(80);
    const QString pdf = dir.file(u"longo.pdf"_s);
    ASSERT_EQ(run({u"--print-quote"_s, QString::number(cod), u"--pdf"_s, pdf}), 0) << errors.toStdString();
    const QStringList pages = pdfPages(pdf);
    // With a single page, the check that the total is missing from earlier pages would prove
    // nothing.
    ASSERT_GT(pages.size(), 1);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(u"Maria da Silva"_s)) << i;
        // Comparing the two booleans checks both directions: the total must be on the last page
        // and must not be on an earlier one.
        EXPECT_EQ(pages[i].contains(u"197.515,50"_s), i == pages.size() - 1) << i;
    }
    EXPECT_TRUE(pages.last().contains(u"Produto 80"_s));
}

TEST_F(PrintCommandTest, RefusesWhatItCannotDo)
{
    // An order exists, so the refusals below come from the arguments and not from an empty
    // database.
    seed(1);
    const QString pdf = dir.file(u"nada.pdf"_s);
    struct Case
    {
        QStringList arguments;
        // Exit code 1 means a well-formed request that could not be carried out, such as an order
        // that does not exist; 2 means the command line itself is wrong.
        int code;
        QString says;
        // Whether the usage text follows the message. A bad number or a missing --pdf gets the
        // message alone, though the exit code is 2 there as well.
        bool usage;
    };
    const Case cases[] = {
        {{u"--print-quote"_s, u"999"_s, u"--pdf"_s, pdf}, 1, u"O pedido 00999 não existe."_s, false},
        {{u"--print-quote"_s, u"doze"_s, u"--pdf"_s, pdf}, 2, u"não é um número válido"_s, false},
        {{u"--print-quote"_s, u"1"_s}, 2, u"falta --pdf ARQUIVO"_s, false},
        {{u"--print-quote"_s}, 2, u"A opção --print-quote precisa de N."_s, true},
        {{u"--pdf"_s, pdf}, 2, u"--pdf acompanha"_s, true},
        {{u"--imprimir-tudo"_s}, 2, u"Opção desconhecida: --imprimir-tudo"_s, true},
        {{u"--init-database"_s, u"--print-quote"_s, u"1"_s, u"--pdf"_s, pdf}, 2, u"Uma opção de cada vez."_s, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.code) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
        // An equality, so usage text printed where it is not expected fails too.
        EXPECT_EQ(errors.contains(u"Uso: ostrel"_s), c.usage) << errors.toStdString();
        if (c.usage) {
            EXPECT_TRUE(errors.contains(u"--print-quote N"_s));
        }
    }
    // The cases that name a file all name this one, so a single check after the loop covers them.
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(run({u"--help"_s}), 0);
    EXPECT_TRUE(output.startsWith(u"Uso: ostrel [opção]\n"_s)) << output.toStdString();
    EXPECT_TRUE(errors.isEmpty());

    // Another database password: the data module's own message.
    qputenv("OSTREL_DB_PASSWORD", "outra senha");
    // The changed variable must take effect on this run, within the same process. The database
    // still has the fixture's password, so the open is refused with code 1 and no file is made.
    EXPECT_EQ(run({u"--print-quote"_s, u"1"_s, u"--pdf"_s, pdf}), 1);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintCommandTest, WritesThePayablesOfAPeriod)
{
    {
        // The block ends the seeding connection before the program opens the same file.
        db::Connection c;
        c.open(database, password);
        c.exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', Cidade = 'Curitiba', ImgLogo = 'logo-que-falta.png'"_s);
        seedPayablesRegisters(c);
        seedAgenda2028(c);
    }
    const QString pdf = dir.file(u"contas a pagar.pdf"_s);
    // The two dates are given in different forms on purpose: dd/mm/yyyy and yyyy-mm-dd are both
    // accepted, and the heading shows both as dd/mm/yyyy. 2028 is a leap year, so 29/02 is a real
    // date.
    ASSERT_EQ(run({u"--print-payables"_s, u"--from"_s, u"31/01/2028"_s, u"--to"_s, u"2028-02-29"_s, u"--pdf"_s, pdf}), 0)
        << errors.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    // Pending and paid, of every creditor; a logo file that is not there
    // leaves the header without it.
    for (const QString& text : {u"Ferragens Boa Vista"_s, u"Consulta de Pagamentos - Detalhado"_s, u"31/01/2028 à 29/02/2028"_s,
                                u"Registros: 3"_s, u"1/4"_s, u"2/4"_s, u"Papelaria Central"_s, u"100,00"_s, u"105,00"_s,
                                u"1234,50"_s, u"Total:"_s, u"1439,50"_s})
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString() << "\n" << pages[0].toStdString();
    // This is a substring search, so it would also trip on a longer amount such as 152,00. The
    // three amounts that belong here add up to the total: 100,00 + 105,00 + 1234,50 = 1439,50.
    EXPECT_FALSE(pages[0].contains(u"52,00"_s));

    const QString none = dir.file(u"nada.pdf"_s);
    struct Case
    {
        QStringList arguments;
        int code;
        QString says;
    };
    // The first case is a valid period with no records, hence code 1; the others are command line
    // errors. 31/02/2028 must be refused, not carried over into March.
    const Case cases[] = {
        {{u"--print-payables"_s, u"--from"_s, u"01/01/2030"_s, u"--to"_s, u"31/01/2030"_s, u"--pdf"_s, none}, 1,
         u"Não existe registro para impressão!"_s},
        {{u"--print-payables"_s, u"--from"_s, u"31/02/2028"_s, u"--to"_s, u"01/03/2028"_s, u"--pdf"_s, none}, 2,
         u"--from: \"31/02/2028\" não é uma data (dd/mm/aaaa)."_s},
        {{u"--print-payables"_s, u"--from"_s, u"01/02/2028"_s, u"--pdf"_s, none}, 2,
         u"--print-payables precisa de --from D e --to E."_s},
        {{u"--print-payables"_s, u"--from"_s, u"01/02/2028"_s, u"--to"_s, u"29/02/2028"_s}, 2, u"falta --pdf ARQUIVO"_s},
        {{u"--from"_s, u"01/02/2028"_s, u"--to"_s, u"29/02/2028"_s, u"--pdf"_s, none}, 2,
         u"--from acompanha --print-payables."_s},
        {{u"--print-quote"_s, u"1"_s, u"--to"_s, u"29/02/2028"_s, u"--pdf"_s, none}, 2, u"--to acompanha --print-payables."_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), c.code) << c.arguments.join(u' ').toStdString();
        EXPECT_TRUE(errors.contains(c.says)) << errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(none));
    EXPECT_EQ(run({u"--help"_s}), 0);
    EXPECT_TRUE(output.contains(u"--print-payables"_s));
    EXPECT_TRUE(output.contains(u"--from D"_s));
}

TEST_F(PrintCommandTest, WritesAPurchaseWithItsLinesAndTotalAsAnA4Pdf)
{
    {
        db::Connection c;
        c.open(database, password);
        // Money is stored in ten-thousandths: 25000 is 2,50, and 1500 x 2,50 = 3.750,00 is stored
        // as 37500000. The second line is 3 x 0,10 = 0,30, making 3.750,30. Compras.Valor is left
        // at 0, so the printed total has to come from the lines. CdItem matches Produtos.Reg (1,
        // 2), not Cod (101, 102).
        c.exec(u"INSERT INTO Cedente (Cod, Nome, Ativo, Fornecedor) VALUES (7, 'Distribuidora Sul', 1, 1);"
               "INSERT INTO Produtos (Reg, Cod, Nome, Ativo) VALUES (1, 101, 'Parafuso 3/8', 1), (2, 102, 'Porca 3/8', 1);"
               "INSERT INTO Compras (Cod, CdCedente, Data, Doc, Valor, Estok) VALUES (4, 7, '2026-12-18 00:00:00', 'NF 1', 0, 1);"
               "INSERT INTO ComprasItens (CdCompra, CdItem, Qtd, VrUnit, VrVenda, VrMin, VrTotal) VALUES "
               "(4, 1, 1500, 25000, 37500, 30000, 37500000), (4, 2, 3, 1000, 1500, 1200, 3000)"_s);
    }
    const QString pdf = dir.file(u"compra 4.pdf"_s);
    ASSERT_EQ(run({u"--print-purchase"_s, u"4"_s, u"--pdf"_s, pdf}), 0) << errors.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 1);
    for (const QString& text : {u"Pedido"_s, u"Distribuidora Sul"_s, u"Parafuso 3/8"_s, u"Porca 3/8"_s, u"1.500,00"_s,
                                u"3.750,00"_s, u"0,30"_s, u"3.750,30"_s})
        EXPECT_TRUE(pages[0].contains(text)) << text.toStdString() << "\n" << pages[0].toStdString();
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(u"(A4)"_s));

    // Only purchase 4 was inserted, so 5 is a valid number with nothing behind it; the message
    // pads it to five digits.
    EXPECT_EQ(run({u"--print-purchase"_s, u"5"_s, u"--pdf"_s, dir.file(u"nada.pdf"_s)}), 1);
    EXPECT_TRUE(errors.contains(u"A compra 00005 não existe."_s)) << errors.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(u"nada.pdf"_s)));
}

// The program itself, with no display at all.
TEST_F(PrintCommandTest, RunsWithoutADisplay)
{
    const qint64 cod = seed(3);
    const QString pdf = dir.file(u"sem tela.pdf"_s);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so that a platform chosen for the test run can't help the child.
    // The data folder and password set by the fixture stay in the copied environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess ostrel;
    ostrel.setProcessEnvironment(environment);
    ostrel.start(QString::fromUtf8(OSTREL_PROGRAM), {u"--print-quote"_s, QString::number(cod), u"--pdf"_s, pdf});
    ASSERT_TRUE(ostrel.waitForFinished(60000));
    EXPECT_EQ(ostrel.exitCode(), 0) << ostrel.readAllStandardError().toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(u"Produto 3"_s));
}

// A printout only reads: it runs beside the program that has the file open
// (holding its lock, its last rows still in its log), and sees what that
// program has saved.
TEST_F(PrintCommandTest, RunsBesideTheProgramThatHasTheFileOpen)
{
    db::Connection open; // the program, in this process: another one for the printout
    open.open(database, password);
    // Seeded through the connection that stays open, so the other process must find rows whose
    // writer has not closed the file.
    const qint64 cod = seedQuoteOrder(open, 3);
    const QString pdf = dir.file(u"ao lado.pdf"_s);
    QProcess ostrel;
    ostrel.start(QString::fromUtf8(OSTREL_PROGRAM), {u"--print-quote"_s, QString::number(cod), u"--pdf"_s, pdf});
    ASSERT_TRUE(ostrel.waitForFinished(60000));
    EXPECT_EQ(ostrel.exitCode(), 0) << ostrel.readAllStandardError().toStdString();
    EXPECT_TRUE(pdfText(pdf).contains(u"Produto 3"_s));
    // The program goes on writing.
    EXPECT_NO_THROW(open.exec(u"INSERT INTO Bairro (Nome) VALUES ('Depois da impressão')"_s));
}

// The contact list: every contact in name order, the company name on every
// page; a logo file that is not there is left out without a word.
TEST_F(PrintCommandTest, WritesEveryContactUnderTheCompanyName)
{
    {
        db::Connection c;
        c.open(database, password);
        c.exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', ImgLogo = 'não existe.png'"_s);
        // Zero padding makes name order equal to number order; unpadded, "Contato 10" would sort
        // before "Contato 2". Seventy contacts are enough to need a second page, which the page
        // count check below relies on.
        for (int i = 1; i <= 70; ++i)
            c.exec(u"INSERT INTO Contatos (Nome, Fone1) VALUES (?1, ?2)"_s,
                   {db::Value(u"Contato %1"_s.arg(i, 3, 10, QChar(u'0'))), db::Value(u"3232-%1"_s.arg(1000 + i))});
    }
    const QString pdf = dir.file(u"contatos.pdf"_s);
    ASSERT_EQ(run({u"--print-contacts"_s, u"--pdf"_s, pdf}), 0) << errors.toStdString();
    EXPECT_TRUE(output.contains(u"Arquivo gravado"_s));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    const QStringList pages = pdfPages(pdf);
    ASSERT_GT(pages.size(), 1);
    const QString all = pages.join(u'\f');
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(u"Ferragens Boa Vista"_s));
        EXPECT_TRUE(page.contains(u"Contatos / Fornecedores"_s));
        // The count is that of the whole list, repeated on each page, not the rows of that page.
        EXPECT_TRUE(page.contains(u"Registros: 70"_s));
    }
    for (int i = 1; i <= 70; ++i)
        EXPECT_TRUE(all.contains(u"Contato %1"_s.arg(i, 3, 10, QChar(u'0')))) << i;
    // Compares the first and last names only, across the joined pages; the names in between are
    // checked for presence, not position.
    EXPECT_LT(all.indexOf(u"Contato 001"_s), all.indexOf(u"Contato 070"_s));

    // Without a file to write, nothing is written.
    EXPECT_EQ(run({u"--print-contacts"_s}), 2);
    EXPECT_TRUE(errors.contains(u"falta --pdf ARQUIVO"_s)) << errors.toStdString();
    EXPECT_EQ(run({u"--help"_s}), 0);
    EXPECT_TRUE(output.contains(u"--print-contacts "_s)) << output.toStdString();
}

// With a server in the settings the command reads the server's database,
// and no file is looked for.
TEST_F(PrintCommandTest, OnAServerPrintsFromTheServersDatabase)
{
    // The skip returns from the test at once, before anything touches a server.
    if (!testserver::enabled())
        GTEST_SKIP() << "no test server (OSTREL_TEST_SERVER=1, OSTREL_DB_HOST...)";
    testserver::Database server;
    data::initServerDatabase(server.settings());
    {
        db::Connection c;
        c.openServer(server.settings());
        c.exec(u"UPDATE Ostrel SET Nome = 'Loja no Servidor'"_s);
        c.exec(u"INSERT INTO Contatos (Nome, Fone1) VALUES ('Contato do servidor', '3232-0000')"_s);
    }
    // With the fixture's file gone, a command that fell back to it could not succeed.
    QFile::remove(database);
    const db::ServerSettings& s = server.settings();
    qputenv("OSTREL_DB_HOST", s.host.toUtf8());
    qputenv("OSTREL_DB_PORT", QByteArray::number(s.port));
    qputenv("OSTREL_DB_NAME", s.name.toUtf8());
    qputenv("OSTREL_DB_USER", s.user.toUtf8());
    // Replaces the shop file's password, since the same variable serves both the file and the
    // server.
    qputenv("OSTREL_DB_PASSWORD", s.password.toUtf8());
    const QString pdf = dir.file(u"contatos.pdf"_s);
    const int code = run({u"--print-contacts"_s, u"--pdf"_s, pdf});
    // Comes before the assertion because a failed ASSERT leaves the test immediately and would
    // skip it. The fixture's destructor removes only the data folder and the password, not the
    // host, port, name or user set above.
    testserver::keepToFile();
    ASSERT_EQ(code, 0) << errors.toStdString();
    const QString all = pdfPages(pdf).join(u'\f');
    EXPECT_TRUE(all.contains(u"Loja no Servidor"_s));
    EXPECT_TRUE(all.contains(u"Contato do servidor"_s));
}

// The labels of every active product, each code read back from the sheets.
TEST_F(PrintCommandTest, WritesTheLabelsOfEveryActiveProduct)
{
    {
        db::Connection c;
        c.open(database, password);
        // The code decides the symbol: 13 digits give EAN-13, 8 give EAN-8, and the short 555
        // gives CODE-128. Both EAN codes end in a valid check digit: for 7891234567895 the
        // weighted sum is 36 + 3 x 33 = 135, and 5 more reach 140. Prices are in ten-thousandths,
        // so 125000 prints as R$ 12,50.
        c.exec(u"INSERT INTO Produtos (Cod, Nome, Unid, VrVenda, Ativo) VALUES "
               "(7891234567895, 'Café Torrado', 'PCT', 125000, 1), (78912342, 'Bala', 'UN', 5000, 1), "
               "(555, 'Prego 17x27', 'KG', 189000, 1), (999, 'Fora de linha', 'UN', 10000, 0)"_s);
    }
    const QString pdf = dir.file(u"etiquetas.pdf"_s);
    ASSERT_EQ(run({u"--print-labels"_s, u"--pdf"_s, pdf}), 0) << errors.toStdString();
    EXPECT_TRUE(output.contains(u"Arquivo gravado"_s));
    QStringList symbols = readSymbols(pdf, dir.file(u"etiquetas"_s));
    // Sorted so that the order of labels on the sheet doesn't matter; the expected list is already
    // in text order, where EAN-13 precedes EAN-8.
    symbols.sort();
    // Comparing the whole list also catches a repeated label or one for the inactive product 999.
    EXPECT_EQ(symbols, (QStringList{u"CODE-128:555"_s, u"EAN-13:7891234567895"_s, u"EAN-8:78912342"_s}));
    const QString text = pdfText(pdf);
    for (const QString& shown : {u"Café Torrado"_s, u"R$ 12,50"_s, u"Prego 17x27"_s, u"R$ 18,90"_s, u"KG"_s})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    EXPECT_FALSE(text.contains(u"Fora de linha"_s));
}

} // namespace
