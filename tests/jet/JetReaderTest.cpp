#include "JetFixtures.h"

#include "platform/jet/JetFile.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray digest(const QString& path)
{
    return QCryptographicHash::hash(bytesOf(path), QCryptographicHash::Sha256);
}

// The reader gives every cell of the shop's file as the generator wrote it:
// integers and money from their stored bytes, doubles bit for bit, dates to
// the second, yes/no, NULL apart from an empty text, and texts and memos
// (the one value that passes through libmdb's text) exactly, accents,
// quotes, line breaks and a memo over several pages included.
TEST(JetReader, ReadsEveryCellOfTheShopsFileExactly)
{
    const QString file = jetfixtures::path(u"loja.mdb"_s);
    const QByteArray before = digest(file);
    jet::File old(file);
    ASSERT_FALSE(jetfixtures::shop().isEmpty());
    QStringList names;
    for (const auto& [name, expected] : jetfixtures::shop()) {
        SCOPED_TRACE(name.toStdString());
        names << name;
        std::unique_ptr<jet::Table> table = old.table(name);
        ASSERT_EQ(table->columns().size(), expected.columns.size());
        EXPECT_EQ(table->declaredRows(), expected.rows.size());
        for (const QJsonArray& row : expected.rows) {
            ASSERT_TRUE(table->next());
            for (int c = 0; c < expected.columns.size(); ++c) {
                const int index = table->columnIndex(expected.columns[c]);
                ASSERT_GE(index, 0);
                const jet::Cell& cell = table->cell(index);
                const jetfixtures::Expected want = jetfixtures::expected(row[c]);
                const std::string where = (expected.columns[c] + u" of row "_s + QString::number(table->rowsRead())).toStdString();
                switch (want.kind) {
                case 'n': EXPECT_TRUE(cell.null) << where; break;
                case 'i':
                case 'm': EXPECT_FALSE(cell.null) << where; EXPECT_EQ(cell.integer, want.integer()) << where; break;
                case 'f': EXPECT_EQ(jetfixtures::bitsOf(cell.real), want.bits()) << where; break;
                case 'd': EXPECT_EQ(jet::dateTimeText(cell.real), want.text) << where; break;
                case 't': EXPECT_FALSE(cell.null) << where; EXPECT_EQ(cell.text, want.text) << where; break;
                }
            }
        }
        EXPECT_FALSE(table->next());
    }
    EXPECT_EQ(old.tableNames(), names);
    EXPECT_EQ(digest(file), before); // read-only: the bytes never change
}

// The last number each table's key gave is in its definition, past the
// rows that are left when the last ones were deleted.
TEST(JetReader, KnowsTheLastNumberEachTableGave)
{
    jet::File old(jetfixtures::path(u"loja.mdb"_s));
    EXPECT_EQ(old.table(u"Produtos"_s)->lastAutoNumber(), 30010);
    EXPECT_EQ(old.table(u"Clientes"_s)->lastAutoNumber(), 1000005);
    EXPECT_EQ(old.table(u"Caixa"_s)->lastAutoNumber(), 7);
}

// Files written by Access itself: every table reads whole (the rows found
// are those the tables count).
TEST(JetReader, ReadsFilesWrittenByAccess)
{
    for (const char* name : {"access/test2V2000.mdb", "access/fixedNumericTestV2000.mdb"}) {
        SCOPED_TRACE(name);
        jet::File file(jetfixtures::path(QString::fromLatin1(name)));
        ASSERT_FALSE(file.tableNames().isEmpty());
        for (const QString& t : file.tableNames()) {
            std::unique_ptr<jet::Table> table = file.table(t);
            while (table->next()) {
            }
            EXPECT_EQ(table->rowsRead(), table->declaredRows()) << t.toStdString();
        }
    }
}

// A file cut inside a page is told by its size; one cut at a page boundary
// reads fewer rows than its tables count, which is told with the table.
TEST(JetReader, TellsACutFile)
{
    TempDir dir;
    const QByteArray whole = bytesOf(jetfixtures::path(u"loja.mdb"_s));
    const QString inPage = dir.file(u"meio.mdb"_s);
    writeBytes(inPage, whole.left(whole.size() - 1000));
    try {
        jet::File file(inPage);
        FAIL() << "a file cut inside a page was opened";
    } catch (const jet::ReadError& e) {
        EXPECT_TRUE(e.message().contains(u"cortado"_s)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(inPage))) << e.message().toStdString();
    }

    // Cut at each whole page from the end until some table comes short.
    bool told = false;
    for (qsizetype pages = whole.size() / 4096 - 1; pages > 8 && !told; --pages) {
        const QString cut = dir.file(u"cortado.mdb"_s);
        writeBytes(cut, whole.left(pages * 4096));
        try {
            jet::File file(cut);
            for (const QString& t : file.tableNames()) {
                std::unique_ptr<jet::Table> table = file.table(t);
                while (table->next()) {
                }
            }
        } catch (const jet::ReadError& e) {
            told = true;
            EXPECT_TRUE(e.message().contains(u"tabela"_s) || e.message().contains(u"danificad"_s)) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(told);
}

TEST(JetReader, RefusesWhatIsNoJetFile)
{
    TempDir dir;
    const QString text = dir.file(u"texto.mdb"_s);
    writeBytes(text, QByteArray(8192, 'x'));
    EXPECT_FALSE(jet::isJetFile(text));
    EXPECT_THROW(jet::File{text}, jet::ReadError);
    EXPECT_THROW(jet::File{dir.file(u"não existe.mdb"_s)}, jet::ReadError);
    EXPECT_TRUE(jet::isJetFile(jetfixtures::path(u"loja.mdb"_s)));
}

// Days since 30/12/1899 with the time as a fraction; before that day the
// days are negative and the time still counts forward.
TEST(JetReader, DatesToTheSecond)
{
    const struct {
        double days;
        const char* text;
    } cases[] = {
        {0.0, "1899-12-30 00:00:00"},
        {2.0, "1900-01-01 00:00:00"},
        {60.0, "1900-02-28 00:00:00"},
        {61.0, "1900-03-01 00:00:00"}, // no 29/02/1900
        {2.5, "1900-01-01 12:00:00"},
        {-1.25, "1899-12-29 06:00:00"},
        {-0.5, "1899-12-30 12:00:00"},
        {36526.0 + 86399.0 / 86400.0, "2000-01-01 23:59:59"},
        {36526.0 + 86399.6 / 86400.0, "2000-01-02 00:00:00"}, // never 24:00:00
        {46100.0 + 1.0 / 86400.0, "2026-03-19 00:00:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jet::dateTimeText(c.days), QString::fromLatin1(c.text)) << c.days;
    EXPECT_TRUE(jet::dateTimeText(1e300).isEmpty());
}

} // namespace
