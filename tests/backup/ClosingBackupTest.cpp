// The rules of the backup files, and the automatic backup when the program
// closes: the copies it keeps, the copies of the operator it never touches,
// and what it says when it cannot make one.
#include "BackupFixture.h"

#include "backup/ClosingBackup.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the backup rules at three depths: names as plain functions, settings read from an ini
// file, and whole closings of the program on a database. In the closings, the ini file decides
// whether a copy is made, and the tests read back the folder listing, the copies and the messages
// shown. The moment of closing is passed in, so the names of the copies are known beforehand. Each
// closing also starts the program again, which lets one test run several in a row.
TEST(BackupNames, TheBackupOfTheDayAndTheCopiesOfTheClosings)
{
    EXPECT_EQ(backup::backupNameOf(QDate(2027, 3, 5)), u"Ostrel_2027-03-05.bkp"_s);
    EXPECT_EQ(backup::backupNameOf(QDate(2026, 12, 15)), u"Ostrel_2026-12-15.bkp"_s);
    // The time is padded like the date, 8:04:09 giving 08-04-09, so sorting these names as text
    // sorts them by time.
    EXPECT_EQ(backup::closingBackupName(QDateTime(QDate(2027, 3, 5), QTime(8, 4, 9))), u"Ostrel_2027-03-05_08-04-09.bkp"_s);
    // Only the whole names "." and ".." are refused for their dots; "..bkp" merely begins with
    // them and passes.
    for (const QString& taken : {u"Ostrel_2027-03-05.bkp"_s, u"cópia de março.bkp"_s, u"..bkp"_s})
        EXPECT_TRUE(backup::nameRefusal(taken).isEmpty()) << taken.toStdString();
    for (const QString& refused : {QString(), u"  "_s, u"."_s, u".."_s, u"a/b.bkp"_s, u"/tmp/x.bkp"_s, u"c:\\x.bkp"_s})
        EXPECT_FALSE(backup::nameRefusal(refused).isEmpty()) << refused.toStdString();
}

TEST(ClosingBackupSettings, OffUnlessAskedAndSevenCopiesUnlessSaid)
{
    TempDir dir;
    const QString ini = dir.file(u"ostrel.ini"_s);
    // The section, the keys and the spacing are read loosely, and Sim, 1 and true all switch it
    // on. A Manter of 0 or one that is no number falls back to 7, while a valid one is kept even
    // when the backup is off.
    const struct
    {
        QByteArray text;
        bool enabled;
        int keep;
    } cases[] = {
        {{}, false, 7},
        {"[Backup]\nAoFechar=Sim\n", true, 7},
        {"[backup]\naofechar = sim\nManter = 3\n", true, 3},
        {"[Backup]\nAoFechar=Não\nManter=3\n", false, 3},
        {"[Backup]\nAoFechar=1\nManter=0\n", true, 7},
        {"[Backup]\nAoFechar=true\nManter=muitas\n", true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        QFile::remove(ini);
        if (!c.text.isEmpty())
            writeBytes(ini, c.text);
        const auto s = backup::ClosingBackupSettings::load(ini);
        EXPECT_EQ(s.enabled, c.enabled);
        EXPECT_EQ(s.keep, c.keep);
    }
}

class ClosingBackup : public BackupTest
{
protected:
    QString ini() const { return dir.file(u"ostrel.ini"_s); }
    // The program ends: the main window closes, the database is closed
    // with its backup, and the data module goes; it then starts again.
    void closeAndStartAgain(const QDateTime& when)
    {
        menu->close();
        closeWithBackup(*tab, ini(), when);
        EXPECT_FALSE(tab->ADOConnection1->isOpen());
        menu.reset();
        tab.reset();
        tab = std::make_unique<TTab>(settings);
        // The next closing uses menu again, so this set-up has to leave a new one in place.
        ProgramTest::SetUp();
    }
    // Hidden files are listed too, so a leftover whose name starts with a dot would fail the
    // comparisons.
    QStringList copies() const { return QDir(backups.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
};

TEST_F(ClosingBackup, FiveClosingsKeepTheLastThreeCheckedCopiesAndNeverTheOperatorsBackups)
{
    writeBytes(ini(), "[Backup]\nAoFechar=Sim\nManter=3\n");
    writeBytes(backups.file(u"Ostrel_2027-03-05.bkp"_s), "backup feito pelo operador");
    const QDateTime first(QDate(2027, 3, 5), QTime(18, 30, 0));
    QStringList names;
    for (int closing = 0; closing < 5; ++closing) {
        exec(u"INSERT INTO Bairro (Nome) VALUES ('Bairro %1')"_s.arg(closing));
        // Each closing falls a day and 61 seconds after the one before: the third is 2027-03-07 at
        // 18:32:02.
        const QDateTime when = first.addDays(closing).addSecs(closing * 61);
        names << backup::closingBackupName(when);
        closeAndStartAgain(when);
    }
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(u'|').toStdString();
    // The operator's file does not count towards the three of Manter, though it shares the prefix
    // and is the oldest by name.
    EXPECT_EQ(copies(), (QStringList{u"Ostrel_2027-03-05.bkp"_s, names[2], names[3], names[4]}));
    EXPECT_EQ(bytesOf(backups.file(u"Ostrel_2027-03-05.bkp"_s)), QByteArray("backup feito pelo operador"));
    for (int kept = 2; kept < 5; ++kept) {
        const QString copy = backups.file(names[kept]);
        EXPECT_NO_THROW(db::checkDatabaseFile(copy, settings.password));
        EXPECT_EQ(unixMode(copy), 0600u);
        // Each holds what the program had when it closed.
        int bairros = 0;
        for (const QString& row : everyRow(copy, settings.password))
            bairros += row.startsWith(u"Bairro|"_s);
        // One row goes in before each closing, so the copy of index 2 holds the rows of closings
        // 0, 1 and 2, three in all.
        EXPECT_EQ(bairros, kept + 1) << names[kept].toStdString();
    }
}

TEST_F(ClosingBackup, OffItCopiesNothingAndAClosingThatCannotCopySaysSo)
{
    const QDateTime when(QDate(2027, 3, 5), QTime(18, 30, 0));
    // No ini file has been written yet, so this closing runs on the defaults.
    closeAndStartAgain(when);
    EXPECT_TRUE(copies().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    writeBytes(ini(), "[Backup]\nAoFechar=Sim\n");
    const struct
    {
        const char* name;
        QString folder;
        QString says;
    } cases[] = {
        {"no backup folder chosen", QString(), u"O backup automático não foi feito: escolha a pasta de destino na tela de Backup."_s},
        {"the folder is gone", backups.file(u"sumiu"_s),
         u"O backup automático não foi feito.\n\nA cópia não foi feita: a pasta de destino não existe."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCompanyPaths(settings.databasePath(), c.folder);
        messages.clear();
        // The helper also expects the database to be closed, so a failed backup must not keep the
        // program from ending.
        closeAndStartAgain(when);
        ASSERT_EQ(messages.texts().size(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(c.says)) << messages.texts()[0].toStdString();
        EXPECT_TRUE(copies().isEmpty());
    }
}

} // namespace
