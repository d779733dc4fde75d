// ostrel --print-contacts --pdf FILE: the contact list as a PDF, made by
// the program's own entry without a window, as a shop's script runs it.
#include "data/NewDatabase.h"
#include "platform/db/Connection.h"
#include "shell/Ostrel.h"
#include "support/Pdf.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Calls the program's entry function inside the test process, on a database made in a temporary
// folder, and reads the PDF back as text, page by page. The constructor creates the database and
// names its folder and password in environment variables; the destructor removes them, so a later
// test in the same process does not inherit them. run() builds argv from the arguments and leaves
// what was printed in output and errors, emptied at each call.
class PrintContactsTest : public ::testing::Test
{
protected:
    PrintContactsTest()
    {
        folder = dir.file(u"dados"_s);
        QDir().mkpath(folder);
        database = folder + u"/bd_Ostrel.mdb"_s;
        data::createDatabase(database, password);
        qputenv("OSTREL_DATA_DIR", folder.toUtf8());
        qputenv("OSTREL_DB_PASSWORD", password.toUtf8());
    }
    ~PrintContactsTest() override
    {
        qunsetenv("OSTREL_DATA_DIR");
        qunsetenv("OSTREL_DB_PASSWORD");
    }

    int run(const QStringList& arguments)
    {
        std::vector<QByteArray> bytes{"ostrel"};
        for (const QString& a : arguments)
            bytes.push_back(a.toLocal8Bit());
        // Pointers are taken only once bytes is complete; it owns the text until the call returns.
        std::vector<char*> argv;
        for (QByteArray& b : bytes)
            argv.push_back(b.data());
        // The closing null is not counted: three arguments give a count of 4 and five pointers.
        argv.push_back(nullptr);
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

TEST_F(PrintContactsTest, WritesEveryContactUnderTheCompanyName)
{
    {
        db::Connection c;
        c.open(database, password);
        // The logo names a file that does not exist; the run must still return 0 and print no
        // error.
        c.exec(u"UPDATE Ostrel SET Nome = 'Ferragens Boa Vista', ImgLogo = 'não existe.png'"_s);
        // Padding to three digits keeps name order equal to number order, and no name is part of
        // another, as "Contato 1" would be of "Contato 10".
        for (int i = 1; i <= 70; ++i)
            c.exec(u"INSERT INTO Contatos (Nome, Fone1) VALUES (?1, ?2)"_s,
                   {db::Value(u"Contato %1"_s.arg(i, 3, 10, QChar(u'0'))), db::Value(u"3232-%1"_s.arg(1000 + i))});
    }
    const QString pdf = dir.file(u"contatos.pdf"_s);
    ASSERT_EQ(run({u"--print-contacts"_s, u"--pdf"_s, pdf}), 0) << errors.toStdString();
    EXPECT_TRUE(output.contains(u"Arquivo gravado"_s));
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    const QStringList pages = pdfPages(pdf);
    // With a single page the heading checks below would not show that it repeats.
    ASSERT_GT(pages.size(), 1);
    const QString all = pages.join(u'\f');
    for (const QString& page : pages) {
        EXPECT_TRUE(page.contains(u"Ferragens Boa Vista"_s));
        EXPECT_TRUE(page.contains(u"Contatos / Fornecedores"_s));
        EXPECT_TRUE(page.contains(u"Registros: 70"_s));
    }
    for (int i = 1; i <= 70; ++i)
        EXPECT_TRUE(all.contains(u"Contato %1"_s.arg(i, 3, 10, QChar(u'0')))) << i;
    EXPECT_LT(all.indexOf(u"Contato 001"_s), all.indexOf(u"Contato 070"_s));

    // Without a file to write, nothing is written.
    EXPECT_EQ(run({u"--print-contacts"_s}), 2);
    EXPECT_TRUE(errors.contains(u"falta --pdf ARQUIVO"_s)) << errors.toStdString();
    EXPECT_EQ(run({u"--help"_s}), 0);
    EXPECT_TRUE(output.contains(u"--print-contacts "_s)) << output.toStdString();
}

} // namespace
