// The backup dialog, driven through the main window's "Backup" button as
// the operator uses it: the paths it remembers, the copies it makes and
// checks, what it says when a copy fails, and the connection it closes while
// it is open and opens again after.
#include "BackupFixture.h"

#include "platform/db/engine/Rekey.h"
#include "support/SmallDisk.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace Qt::StringLiterals;
using Dialog = ui::RecordingDesktop::Dialog;

namespace {

// A backup's message is compared with this text whole. A restore's message only starts with it and
// goes on to name the file it wrote.
const QString Success = u"Copia Realizada com Sucesso!"_s;
// Backup and restore ask this same question when the file to write is already there. A test that
// expects it queues the reply with messages.answer before pressing the button.
const QString Replace = u"O Arquivo já Existe, deseja substituir?"_s;

// Adds to the base fixture the rows that the tests look for by text and by number, and two helpers
// for what lies on the disk beside a database or in the backup folder.
class Backup : public BackupTest
{
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        // Exactly two rows: a later insert is expected to get number 3, and the row counts of the
        // first test start from here.
        exec(u"INSERT INTO Bairro (Nome) VALUES ('Centro'), ('Boqueirão')"_s);
        // The encryption test searches the raw bytes of the copy for this name, which proves
        // something only because the row is in the database.
        exec(u"INSERT INTO Clientes (Nome, Fone) VALUES ('Maria da Silva', '(41) 3333-4444')"_s);
    }
    // True when SQLite's write-ahead log or rollback journal lies beside the database. Changes may
    // then be in that second file, so a copy of the database file alone could miss them.
    static bool sidecars(const QString& path)
    {
        return QFile::exists(path + u"-wal"_s) || QFile::exists(path + u"-journal"_s);
    }
    // Hidden files and subfolders are listed too, so that a comparison with the exact expected
    // names also fails on a temporary file left behind.
    QStringList backupFolder() const { return QDir(backups.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }
};

TEST_F(Backup, ShowsTheCompanyPathsAndTheNameOfTheDayWithTheConnectionClosed)
{
    // A screen open: the main window asks, closes it, then shows the dialog.
    ASSERT_NE(choose("mnClientes"), nullptr);
    // Premise of the check after the dialog that TbBairro is inactive. Without a screen that had
    // opened the table, that check would prove nothing.
    EXPECT_TRUE(tab->TbBairro->isActive());
    // One reply serves both rounds: the first closes the customer screen, so the second finds no
    // screen open and asks nothing. The single text expected at the end of the test confirms it.
    messages.answer(true);
    for (int round = 0; round < 2; ++round) { // closed and opened again, twice
        SCOPED_TRACE(round);
        // The lambda runs while the dialog is open, when the connection must be closed. What
        // follows run sees the program after the dialog has closed and the connection is back.
        run([&](TFBackup& d) {
            EXPECT_EQ(d.windowTitle(), u"Kavendo - Backup"_s);
            EXPECT_TRUE(d.isModal());
            EXPECT_TRUE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            for (const Qt::WindowType unwanted : {Qt::WindowMaximizeButtonHint, Qt::WindowMinimizeButtonHint})
                EXPECT_FALSE(d.windowFlags().testFlag(unwanted));
            EXPECT_EQ(d.PageControl1->tabText(0), u"Backup       "_s);
            EXPECT_EQ(d.PageControl1->tabText(1), u"Restaurar       "_s);
            EXPECT_EQ(d.EdOrigem->text(), settings.databasePath());
            EXPECT_EQ(d.EdDestino->text(), backups.path());
            EXPECT_EQ(d.EdNomeBackup->text(), backup::backupNameOf(QDate::currentDate()));
            // Of the three boxes only the name can be typed into; the two paths change through the
            // Localizar buttons.
            EXPECT_TRUE(d.EdOrigem->isReadOnly() && d.EdDestino->isReadOnly() && !d.EdNomeBackup->isReadOnly());
            EXPECT_EQ(d.EdArquivo->text(), u"Dados_Ostrel.mdb"_s);
            EXPECT_TRUE(d.EdArquivo->isReadOnly() && d.EdOrigemRest->isReadOnly() && d.EdDestinoRest->isReadOnly());
            EXPECT_EQ(d.LbAviso->text(), u"Tenha sempre uma cópia do backup em lugar seguro."_s);
            EXPECT_TRUE(d.LbAviso->font().bold());
            EXPECT_EQ(d.LbAvisoRest->text(), u"Ao restaurar o backup os dados serão atualizados para a data do arquivo."_s);
            EXPECT_TRUE(d.LbAvisoRest->font().bold());
            const QStringList captions{d.ButCriarBackup->text(), d.ButAbrirPasta->text(), d.ButSair->text(),
                                       d.ButRestaurar->text(), d.ButAbrirPastaRest->text(), d.ButSairRest->text(),
                                       d.ButLocOrigem->text(), d.ButLocDestinoRest->text()};
            EXPECT_EQ(captions, (QStringList{u"Criar Backup"_s, u"  Abrir Pasta Backup  "_s, u"Sair"_s, u"Restaurar"_s,
                                             u"  Abrir Pasta Backup  "_s, u"Sair"_s, u"Localizar"_s, u"Localizar"_s}));
            EXPECT_EQ(d.ButCriarBackup->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

            // Nothing of the program holds the file: it is whole on its own
            // and another program may open it.
            EXPECT_FALSE(tab->ADOConnection1->isOpen());
            EXPECT_TRUE(ui::screens().openScreens().isEmpty());
            // SQLite removes the write-ahead log when the last connection closes cleanly, so one
            // still lying here would mean a connection left open or not closed completely.
            EXPECT_FALSE(sidecars(settings.databasePath()));
            db::Connection other;
            EXPECT_NO_THROW(other.open(settings.databasePath(), settings.password));
            // The file takes one holder at a time, so this connection has to let go before the
            // dialog closes and the program opens the database again.
            other.close();
        });
        EXPECT_TRUE(tab->ADOConnection1->isOpen());
        // Open again, the program holds the file again: another one is kept out.
        db::Connection second;
        EXPECT_THROW(second.open(settings.databasePath(), settings.password), db::DatabaseError);
        EXPECT_TRUE(tab->TbOstrel->isActive());
        EXPECT_FALSE(tab->TbBairro->isActive()); // shared tables wait for a screen to open them
        exec(u"INSERT INTO Bairro (Nome) VALUES ('Depois do backup')"_s);
        // The two rows of SetUp plus one for each round so far: 3 in the first round, 4 in the
        // second. It also shows that the reopened connection can write.
        EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Bairro"_s), QString::number(3 + round));
    }
    EXPECT_EQ(messages.texts(), QStringList{u"Para Executar o Backup Todas Janelas Serão Fechadas, Deseja Continuar?"_s});
    EXPECT_TRUE(menu->findChild<QToolButton*>(u"tbBackup"_s)->isEnabled());
}

// Whatever closes the dialog, the connection opens again and the company
// record gets the two paths as the boxes show them, copy or no copy.
TEST_F(Backup, EveryWayOfClosingWritesThePathsBack)
{
    const struct
    {
        const char* name;
        std::function<void(TFBackup&)> close;
    } cases[] = {
        {"Sair", [](TFBackup& d) { press(d.ButSair); }},
        {"Sair of Restaurar", [](TFBackup& d) { d.PageControl1->setCurrentIndex(1); press(d.ButSairRest); }},
        {"close button", [](TFBackup& d) { d.close(); }},
        {"Escape", [](TFBackup& d) { QTest::keyClick(d.EdNomeBackup, Qt::Key_Escape); }},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each way of closing gets paths of its own, "origem 1.mdb" with "pasta 1", then "origem
        // 2.mdb" with "pasta 2", so that values left by the case before cannot pass for ones
        // written now.
        const QString origin = dir.file(u"origem %1.mdb"_s.arg(++round));
        const QString destination = backups.file(u"pasta %1"_s.arg(round));
        // Replies are used up in order, so the origin is queued before the destination, as the
        // buttons are pressed below.
        desktop.dialogAnswers.append(origin);
        desktop.dialogAnswers.append(destination);
        run([&](TFBackup& d) {
            press(d.ButLocOrigem);
            press(d.ButLocDestino);
            c.close(d);
            // Checked before run returns, so that it is the action of the case that closed the
            // dialog and not anything run does afterwards.
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(tab->ADOConnection1->isOpen());
        // In SQL a NULL on either side makes the whole concatenation NULL, so this one comparison
        // fails if either path was not written.
        EXPECT_EQ(sql(u"SELECT BackupOrig || '|' || BackupDest FROM Ostrel"_s), origin + u'|' + destination);
    }
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Backup, LocalizarAsksWithItsCaptionFilterAndStartAndACancelKeepsTheBox)
{
    run([&](TFBackup& d) {
        const QString origin = d.EdOrigem->text();
        // With no reply queued in desktop.dialogAnswers the dialog counts as cancelled, yet it is
        // still recorded in desktop.dialogs.
        press(d.ButLocOrigem); // cancelled
        press(d.ButLocDestino);
        EXPECT_EQ(d.EdOrigem->text(), origin);
        EXPECT_EQ(d.EdDestino->text(), backups.path());
        // Guards the indexing below. Inside a lambda a failed ASSERT leaves the lambda only, so
        // the rest of the test after run still executes.
        ASSERT_EQ(desktop.dialogs.size(), 2);
        EXPECT_EQ(desktop.dialogs[0].kind, Dialog::Kind::OpenFile);
        EXPECT_EQ(desktop.dialogs[0].filter, u"Alpha (*.mdb)"_s);
        EXPECT_EQ(desktop.dialogs[0].start, origin);
        EXPECT_EQ(desktop.dialogs[1].kind, Dialog::Kind::Folder);
        EXPECT_EQ(desktop.dialogs[1].caption, u"Selecione a pasta de Destino"_s);
        EXPECT_EQ(desktop.dialogs[1].start, backups.path());

        // The backup to restore is looked for in the backup folder; an empty
        // system folder becomes the database's folder, chosen or not.
        d.PageControl1->setCurrentIndex(1);
        // Drops the two dialogs of the first tab, so that the indexes below count from the restore
        // tab's first dialog.
        desktop.dialogs.clear();
        press(d.ButLocOrigemRest);
        EXPECT_EQ(d.EdOrigemRest->text(), QString());
        // The folder filled in by default ends in a slash, while a folder chosen in the dialog is
        // kept as it was returned, as the check on backups.path() below shows.
        EXPECT_EQ(d.EdDestinoRest->text(), QDir(settings.folder).absolutePath() + u'/');
        desktop.dialogAnswers.append(backups.file(u"Ostrel_2027-03-05.bkp"_s));
        press(d.ButLocOrigemRest);
        EXPECT_EQ(d.EdOrigemRest->text(), backups.file(u"Ostrel_2027-03-05.bkp"_s));
        desktop.dialogAnswers.append(backups.path());
        press(d.ButLocDestinoRest);
        EXPECT_EQ(d.EdDestinoRest->text(), backups.path());
        press(d.ButLocDestinoRest); // cancelled
        EXPECT_EQ(d.EdDestinoRest->text(), backups.path());
        // Four dialogs since the list was cleared: origin cancelled, origin chosen, destination
        // chosen, destination cancelled. Entries 0 and 1 are therefore file dialogs, 2 and 3
        // folder dialogs.
        ASSERT_EQ(desktop.dialogs.size(), 4);
        for (int i : {0, 1}) {
            EXPECT_EQ(desktop.dialogs[i].kind, Dialog::Kind::OpenFile);
            EXPECT_EQ(desktop.dialogs[i].filter, u"Alpha (*.bkp)"_s);
            EXPECT_EQ(desktop.dialogs[i].start, backups.path());
        }
        EXPECT_EQ(desktop.dialogs[2].caption, u"Selecione a pasta de Destino"_s);
        // By the fourth dialog the box holds the folder chosen in the third, so this shows that
        // the dialog starts from what the box holds now.
        EXPECT_EQ(desktop.dialogs[3].start, backups.path());

        // Either tab opens the backup folder in the file manager.
        press(d.ButAbrirPastaRest);
        d.PageControl1->setCurrentIndex(0);
        press(d.ButAbrirPasta);
        EXPECT_EQ(desktop.folders, (QStringList{backups.path(), backups.path()}));
    });
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(Backup, CriarBackupMakesAnEncryptedOwnerOnlyCopyThatOpensWithEveryRow)
{
    // A named object, so that it lasts for the whole test. With a permissive umask the 0600
    // expected below has to come from the program, not from a strict setting of the machine.
    const OpenUmask everyoneMayRead;
    const QStringList rows = everyRow(*tab->ADOConnection1);
    // Two empty lists would compare equal at the end, so the rows must be there for the comparison
    // with the copy to mean anything. They are read before run, while the program's connection is
    // open.
    ASSERT_FALSE(rows.isEmpty());
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    EXPECT_EQ(messages.texts(), QStringList{Success});
    EXPECT_EQ(backupFolder(), QStringList{backup::backupNameOf(QDate::currentDate())});
    EXPECT_EQ(unixMode(today()), 0600u);
    const QByteArray bytes = bytesOf(today());
    // An unencrypted SQLite file begins with "SQLite format 3", so that text would give away a
    // plain copy at once. The others cover the password itself and text held in the rows.
    for (const QByteArray& clear : {settings.password.toUtf8(), QByteArray("SQLite format 3"), QByteArray("Maria da Silva"),
                                    QByteArray("CONSUMIDOR")})
        EXPECT_FALSE(bytes.contains(clear)) << clear.constData();

    // The program opens the copy as its database in another folder.
    TempDir elsewhere;
    ASSERT_TRUE(QFile::copy(today(), elsewhere.file(u"bd_Ostrel.mdb"_s)));
    EXPECT_EQ(everyRow(elsewhere.file(u"bd_Ostrel.mdb"_s), settings.password), rows);
}

TEST_F(Backup, ASecondBackupOfTheDayAsksBeforeReplacingAndATypedNameIsUsed)
{
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    const QByteArray first = bytesOf(today());
    // Changes the data between two backups of the same name, so that a copy written anyway after
    // the refusal would differ from the first, and one written after the consent can be told by
    // this row.
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Água Verde')"_s);
    // Removes the message of the backup just made, since the texts below are compared as a
    // complete list.
    messages.clear();

    messages.answer(false);
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    EXPECT_EQ(messages.texts(), QStringList{Replace});
    EXPECT_EQ(bytesOf(today()), first);

    messages.clear();
    messages.answer(true);
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    EXPECT_EQ(messages.texts(), (QStringList{Replace, Success}));
    // A row is written as its table and its values joined by a bar. The number is 3 because SetUp
    // inserted two rows before it.
    EXPECT_TRUE(everyRow(today(), settings.password).contains(u"Bairro|3|Água Verde"_s));

    messages.clear();
    run([&](TFBackup& d) {
        d.EdNomeBackup->selectAll();
        typeInto(d.EdNomeBackup, u"antes da virada.bkp"_s);
        // In a QDialog the Return key can trigger a default button. Had it started the backup
        // here, the press that follows would find the file already there, and the question would
        // join the messages checked below.
        QTest::keyClick(d.EdNomeBackup, Qt::Key_Return); // presses nothing
        press(d.ButCriarBackup);
    });
    EXPECT_EQ(messages.texts(), QStringList{Success});
    // QDir sorts by name and ignores case by default, so the order of the two names is fixed. The
    // day's backup stays beside the one with the typed name.
    EXPECT_EQ(backupFolder(), (QStringList{u"antes da virada.bkp"_s, backup::backupNameOf(QDate::currentDate())}));
    EXPECT_NO_THROW(db::checkDatabaseFile(backups.file(u"antes da virada.bkp"_s), settings.password));
}

TEST_F(Backup, AMissingOriginDestinationOrNameIsRefusedBeforeCopying)
{
    const struct
    {
        const char* name;
        // A null typed leaves the proposed name of the day in its box, while any other string
        // replaces it. The blank case is three spaces, so a name that is not empty but holds only
        // spaces is refused as well.
        QString origin, destination, typed;
        QString message;
    } cases[] = {
        {"no destination", settings.databasePath(), QString(), QString(), u"Escolha em \"Destino\" a pasta que recebe o backup."_s},
        {"empty name", settings.databasePath(), backups.path(), u"   "_s, u"Informe o nome do arquivo de backup em \"Nome do Backup\"."_s},
        {"name with a folder", settings.databasePath(), backups.path(), u"../Ostrel.bkp"_s,
         u"O \"Nome do Backup\" é só o nome do arquivo, sem pastas: a pasta do backup é a de \"Destino\"."_s},
        {"name with a Windows folder", settings.databasePath(), backups.path(), u"sub\\Ostrel.bkp"_s,
         u"O \"Nome do Backup\" é só o nome do arquivo, sem pastas: a pasta do backup é a de \"Destino\"."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog fills its boxes from the company record when it opens, so the paths have to
        // be stored before run.
        setCompanyPaths(c.origin, c.destination);
        messages.clear();
        run([&](TFBackup& d) {
            if (!c.typed.isNull())
                d.EdNomeBackup->setText(c.typed);
            press(d.ButCriarBackup);
        });
        // The name with a backslash has to be refused on Unix too, where a backslash is an
        // ordinary character in a file name.
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        EXPECT_TRUE(backupFolder().isEmpty());
        // "../Ostrel.bkp" would land beside the backup folder, where the check above cannot see
        // it.
        EXPECT_FALSE(QFile::exists(QFileInfo(backups.path()).dir().filePath(u"Ostrel.bkp"_s)));
    }
}

// A shop that never chose one (a new or a demo shop) finds "Origem" at the
// database in use, and its file dialog opens there; the backup is of it.
TEST_F(Backup, OrigemStartsAsTheDatabaseInUse)
{
    setCompanyPaths(QString(), backups.path());
    run([&](TFBackup& d) {
        EXPECT_EQ(d.EdOrigem->text(), QDir::toNativeSeparators(settings.databasePath()));
        // Cancelled, as no reply is queued, so the box keeps the path it opened with and the
        // backup that follows is made from that default.
        press(d.ButLocOrigem);
        press(d.ButCriarBackup);
    });
    ASSERT_FALSE(desktop.dialogs.isEmpty());
    EXPECT_EQ(desktop.dialogs.first().start, QDir::toNativeSeparators(settings.databasePath()));
    EXPECT_EQ(messages.texts(), QStringList{u"Copia Realizada com Sucesso!"_s});
    EXPECT_NO_THROW(db::checkDatabaseFile(today(), settings.password));
}

// A copy that fails says what failed, leaves no file of its own and leaves
// the earlier backup of that name whole.
TEST_F(Backup, AFailedCopyIsToldAndTheEarlierBackupStaysWhole)
{
    // Each failing case below needs a good backup under the day's name that it could damage. Its
    // bytes are kept for comparison.
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    const QByteArray earlier = bytesOf(today());
    const QString vanished = backups.file(u"pen drive"_s);
    const QString inUse = dir.file(u"em uso.mdb"_s);
    ASSERT_TRUE(QFile::copy(settings.databasePath(), inUse));
    // The content is no real log. A file of this name that is not empty is enough for the origin
    // to count as not closed completely, since changes could be in it that the database file
    // lacks.
    writeBytes(inUse + u"-wal"_s, "alterações ainda no log");
    // Another program has this one open (its lock is held).
    const QString held = dir.file(u"aberto.mdb"_s);
    ASSERT_TRUE(QFile::copy(settings.databasePath(), held));
    // Declared outside the loop, so that the lock on the file lasts until every case has run.
    db::Connection holder;
    holder.open(held, settings.password);
    const QString foreign = dir.file(u"outro.mdb"_s);
    // Can be read and copied like any file but is no database, so the failure comes only when the
    // finished copy is checked.
    writeBytes(foreign, QByteArray(64 * 1024, 'x'));

    const struct
    {
        const char* name;
        QString origin, destination;
        QString says;
        // Whether the question about replacing comes before the error. It does where the
        // destination folder exists, because the day's backup is already in it. In the vanished
        // folder there is nothing to replace, so the error is the only message.
        bool asked;
    } cases[] = {
        {"folder vanished", settings.databasePath(), vanished, u"a pasta de destino não existe"_s, false},
        {"origin missing", dir.file(u"sumiu.mdb"_s), backups.path(), u"o arquivo de origem não foi encontrado"_s, true},
        {"origin's folder missing", dir.file(u"sumiu/bd_Ostrel.mdb"_s), backups.path(), u"o arquivo de origem não foi encontrado"_s, true},
        {"origin not closed completely", inUse, backups.path(), u"aberto em outro programa, ou não foi fechado por completo"_s, true},
        {"origin open in another program", held, backups.path(), u"A cópia não foi feita.\n\nO banco de dados já está aberto em outro programa"_s, true},
        {"origin not a database of the program", foreign, backups.path(), u"não passou na conferência e foi apagada"_s, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder exists while the dialog opens and is removed inside run just before the
        // press, so the copy meets a destination that was there a moment ago.
        if (QString::fromLatin1(c.name) == u"folder vanished"_s)
            QDir().mkpath(vanished);
        setCompanyPaths(c.origin, c.destination);
        messages.clear();
        if (c.asked)
            messages.answer(true);
        run([&](TFBackup& d) {
            if (!c.asked)
                QDir(vanished).removeRecursively(); // the stick was pulled out after choosing it
            press(d.ButCriarBackup);
        });
        // Two messages where the question came first, otherwise one. ASSERT, because last() needs
        // a list that is not empty.
        ASSERT_EQ(messages.shown().size(), c.asked ? 2 : 1);
        EXPECT_EQ(messages.shown().last().kind, ui::ScriptedMessages::Message::Kind::Error);
        EXPECT_TRUE(messages.shown().last().text.contains(c.says)) << messages.shown().last().text.toStdString();
        // A temporary file name would mean nothing to the operator, who knows the backup by the
        // name in the box.
        EXPECT_FALSE(messages.shown().last().text.contains(u".tmp"_s)) << messages.shown().last().text.toStdString();
        // This covers the vanished folder as well: it lay inside the backup folder, so a copy that
        // created it again would show up in the list.
        EXPECT_EQ(backupFolder(), QStringList{backup::backupNameOf(QDate::currentDate())});
        EXPECT_EQ(bytesOf(today()), earlier);
    }
    EXPECT_NO_THROW(db::checkDatabaseFile(today(), settings.password));
}

TEST_F(Backup, ABackupToAFullDiskIsToldAndTheEarlierBackupStillOpens)
{
    SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no rights to mount a small file system here";
    // Below 400 KiB the first backup fits on the 1 MiB disk with room to spare. It has to succeed,
    // or there would be no earlier backup to protect.
    ASSERT_LT(QFileInfo(settings.databasePath()).size(), 400 * 1024);
    setCompanyPaths(settings.databasePath(), disk.path());
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    const QString earlier = disk.file(backup::backupNameOf(QDate::currentDate()));
    const QStringList earlierRows = everyRow(earlier, settings.password);

    // The shop's data outgrows the disk.
    exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000) "
         "INSERT INTO Clientes (Nome, Endereco, Email) SELECT printf('Cliente %05d', i), hex(randomblob(400)), hex(randomblob(25)) FROM n"_s);
    // The insert gives each of 4000 rows 800 and 50 hexadecimal characters, since hex doubles the
    // bytes of randomblob. That is about 3.4 million characters, more than three times the disk.
    messages.clear();
    messages.answer(true);
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[0], Replace);
    EXPECT_TRUE(messages.texts()[1].startsWith(u"A cópia não foi feita: não há espaço livre no disco de destino."_s))
        << messages.texts()[1].toStdString();
    EXPECT_TRUE(messages.texts()[1].contains(u"O arquivo que já existia com esse nome não foi alterado."_s));
    // Part of a copy left behind would show up here, and would also keep the disk full for the
    // next attempt.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{backup::backupNameOf(QDate::currentDate())});
    EXPECT_EQ(everyRow(earlier, settings.password), earlierRows);
}

TEST_F(Backup, RestoreWritesDadosOstrelAndNeverReplacesTheDatabase)
{
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    const QStringList backedUp = everyRow(today(), settings.password);
    // Tells the two files apart: the restored one must equal the backup, without this row, while
    // the database in use must still have it.
    exec(u"INSERT INTO Bairro (Nome) VALUES ('Depois do backup')"_s);
    messages.clear();

    const QString restored = QDir(settings.folder).filePath(u"Dados_Ostrel.mdb"_s);
    QByteArray database;
    desktop.dialogAnswers.append(today());
    run([&](TFBackup& d) {
        d.PageControl1->setCurrentIndex(1);
        // Choosing the backup also fills the empty destination with the database's folder, so no
        // folder has to be chosen before the restore.
        press(d.ButLocOrigemRest);
        // Read while the dialog keeps the program's connection closed, so the file is whole on its
        // own and the program's ordinary work cannot change it between the two reads.
        database = bytesOf(settings.databasePath());
        press(d.ButRestaurar);
        EXPECT_EQ(bytesOf(settings.databasePath()), database);
    });
    ASSERT_EQ(messages.texts().size(), 1);
    const QString told = messages.texts()[0];
    EXPECT_TRUE(told.startsWith(Success + u"\n\nO backup foi restaurado em:\n"_s + restored)) << told.toStdString();
    EXPECT_TRUE(told.contains(settings.databasePath()));
    EXPECT_EQ(unixMode(restored), 0600u);
    EXPECT_EQ(everyRow(restored, settings.password), backedUp);
    EXPECT_EQ(sql(u"SELECT COUNT(*) FROM Bairro WHERE Nome = 'Depois do backup'"_s), u"1"_s);

    // Again: the restored file is there, so the operator is asked.
    messages.clear();
    messages.answer(false);
    desktop.dialogAnswers.append(today());
    run([&](TFBackup& d) {
        press(d.ButLocOrigemRest);
        press(d.ButRestaurar);
    });
    // After a refusal the question stands alone: neither the success text nor an error follows it.
    EXPECT_EQ(messages.texts(), QStringList{Replace});
}

// A damaged copy is checked before anything is asked or replaced, and is
// the file named as bad; the restored file of an earlier restore stays.
TEST_F(Backup, ADamagedCopyIsNamedBeforeAnythingIsAsked)
{
    run([&](TFBackup& d) { press(d.ButCriarBackup); });
    const QString restored = QDir(settings.folder).filePath(u"Dados_Ostrel.mdb"_s);
    // Stands in for the result of an earlier restore. Its presence would normally bring up the
    // question about replacing.
    ASSERT_TRUE(QFile::copy(today(), restored));
    const QByteArray before = bytesOf(restored);
    const QString damaged = backups.file(u"Ostrel_cortado.bkp"_s);
    QByteArray bytes = bytesOf(today());
    // Keeps the beginning and cuts the rest 100 bytes past the middle. A copy of 204800 bytes
    // becomes 102500, which with pages of 4096 bytes is 25 whole pages and 100 bytes of the next.
    writeBytes(damaged, bytes.left(bytes.size() / 2 + 100));
    messages.clear();
    desktop.dialogAnswers.append(damaged);
    run([&](TFBackup& d) {
        d.PageControl1->setCurrentIndex(1);
        press(d.ButLocOrigemRest);
        press(d.ButRestaurar);
    });
    // A single message, although the restored file exists and no reply was queued: the check of
    // the copy came before the question.
    ASSERT_EQ(messages.shown().size(), 1) << messages.texts().join(u'\n').toStdString();
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"A cópia de backup escolhida não pode ser restaurada"_s));
    EXPECT_TRUE(messages.shown()[0].text.contains(QDir::toNativeSeparators(damaged)));
    EXPECT_EQ(bytesOf(restored), before);
}

// A copy made under an earlier password asks for it (the shell's password
// dialog), and is restored with it.
TEST_F(Backup, ACopyOfAnEarlierPasswordAsksForIt)
{
    const QString earlier = backups.file(u"Ostrel_antigo.bkp"_s);
    ASSERT_TRUE(QFile::copy(settings.databasePath(), dir.file(u"antes.mdb"_s)));
    // The password is changed on a separate copy, so the database in use keeps its own and the
    // program can still open it.
    db::changeFilePassword(dir.file(u"antes.mdb"_s), settings.password, u"a senha de antes"_s);
    ASSERT_TRUE(QFile::copy(dir.file(u"antes.mdb"_s), earlier));
    QStringList asked;
    TFBackup::KeyDialogs dialogs;
    dialogs.askCopyPassword = [&](const QString& copy, QWidget*) -> std::optional<QString> {
        asked << copy;
        return u"a senha de antes"_s;
    };
    // Set on the class and before run, because the test has no dialog object of its own until run
    // hands it one.
    TFBackup::setKeyDialogs(dialogs);
    messages.clear();
    desktop.dialogAnswers.append(earlier);
    run([&](TFBackup& d) {
        d.PageControl1->setCurrentIndex(1);
        press(d.ButLocOrigemRest);
        press(d.ButRestaurar);
    });
    // The function set above refers to the local variable asked. It must be taken out before the
    // test ends, or a later dialog could call it after that variable is gone.
    TFBackup::setKeyDialogs({});
    // One entry only: the password is asked for once, and for the file that was chosen.
    EXPECT_EQ(asked, QStringList{earlier});
    // value(0) gives an empty string when there is no message, so the check then fails with its
    // text printed and does not index past the end.
    EXPECT_TRUE(messages.texts().value(0).startsWith(Success)) << messages.texts().join(u'\n').toStdString();
    // The restored file keeps the password of the copy and is not changed to the current one.
    EXPECT_NO_THROW(db::checkDatabaseFile(QDir(settings.folder).filePath(u"Dados_Ostrel.mdb"_s), u"a senha de antes"_s));
}

} // namespace
