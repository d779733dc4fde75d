#pragma once

#include "support/ProgramFixture.h"

#include "backup/Backup.h"
#include "backup/BackupFiles.h"
#include "platform/db/engine/FileCheck.h"
#include "support/Files.h"

#include <QDir>

// The whole program with the backup dialog behind the main window's
// "Backup" button; file dialogs are scripted. The company record names the
// program's database as the backup's origin and a folder of the test as
// its destination.
// Backups copy the database file: always on the file.
class BackupTest : public ProgramTest
{
protected:
    BackupTest()
        : ProgramTest(OnFile)
    {
    }

    void SetUp() override
    {
        ProgramTest::SetUp();
        menu->setBackupDialog(&TFBackup::make);
        setCompanyPaths(settings.databasePath(), backups.path());
    }

    void setCompanyPaths(const QString& origin, const QString& destination)
    {
        tab->ADOConnection1->exec(QStringLiteral("UPDATE Ostrel SET BackupOrig = ?1, BackupDest = ?2"), {origin, destination});
    }
    QString today() const { return backups.file(backup::backupNameOf(QDate::currentDate())); }

    // Clicks "Backup" on the main window; operate runs while the dialog is
    // shown, which is then closed by its "Sair" unless operate closed it.
    void run(const std::function<void(TFBackup&)>& operate)
    {
        int shown = 0;
        menu->showModal = [&](QDialog& dialog) {
            ++shown;
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto& backup = static_cast<TFBackup&>(dialog);
            operate(backup);
            if (backup.isVisible())
                press(backup.ButSair);
        };
        click(menu.get(), "tbBackup");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(menu->findChild<TFBackup*>(), nullptr); // destroyed once closed
    }
    static void press(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Every row of every table of a database file, opened on its own.
    static QStringList everyRow(const QString& path, const QString& password)
    {
        db::Connection c;
        c.open(path, password);
        const QStringList rows = everyRow(c);
        c.close();
        return rows;
    }
    // The same, on an open connection (the program's own).
    static QStringList everyRow(db::Connection& c)
    {
        QStringList rows;
        QStringList tables;
        {
            db::Statement names = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), false);
            while (names.step())
                tables << names.textAt(0);
        }
        for (const QString& table : tables) {
            db::Statement st = c.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(table), false);
            while (st.step()) {
                QStringList values{table};
                for (int i = 0; i < st.columnCount(); ++i)
                    values << (st.isNull(i) ? QStringLiteral("NULL") : st.textAt(i));
                rows << values.join(u'|');
            }
        }
        return rows;
    }

    TempDir backups;
};
