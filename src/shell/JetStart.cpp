#include "shell/JetStart.h"

#include "data/JetImport.h"
#include "platform/db/values/Errors.h"
#include "platform/jet/JetFile.h"
#include "platform/ui/Messages.h"
#include "shell/KeyDialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>

#include <functional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString summaryText(const data::ImportSummary& summary)
{
    return u"%1 tabelas, %2 linhas importadas:\n%3"_s.arg(summary.tables.size()).arg(summary.rows()).arg(summary.lines().join(u'\n'));
}

// Runs an import under a progress dialog that names the table being read.
data::ImportSummary withProgress(const std::function<data::ImportSummary(const data::JetImport::Progress&)>& import)
{
    QProgressDialog progress(u"Importando o banco de dados do programa anterior…"_s, QString(), 0, 1);
    progress.setWindowTitle(u"Importação"_s);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    return import([&](const QString& table, int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        progress.setLabelText(u"Importando o banco de dados do programa anterior…\nLendo a tabela %1 (%2 de %3)"_s.arg(table)
                                  .arg(done + 1)
                                  .arg(total));
        QCoreApplication::processEvents();
    });
}

} // namespace

bool isEarlierProgramFile(const os::DatabaseSettings& settings)
{
    return !settings.server.isSet() && jet::isJetFile(settings.databasePath());
}

QString keptEarlierFileName(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? u"%1 (programa anterior).%2"_s.arg(info.completeBaseName(), info.suffix())
                                    : u"%1 (programa anterior %2).%3"_s.arg(info.completeBaseName()).arg(n).arg(info.suffix());
        const QString path = info.dir().filePath(name);
        if (!QFileInfo::exists(path))
            return path;
    }
}

namespace {

// Asks the operator for the password of the database the import makes
// (with its recovery sheet) and puts it in the settings, stored only once
// the import has made that database (storeKeyOfImport); false when the
// operator gives up.
bool chooseKeyOfImport(os::DatabaseSettings& settings, const QString& database)
{
    const std::optional<QString> chosen = chooseNewShopPassword(QString(), database);
    if (!chosen)
        return false;
    settings.password = *chosen;
    return true;
}

// The chosen key of a database the import has made, kept where the
// settings keep it.
void storeKeyOfImport(os::DatabaseSettings& settings)
{
    try {
        settings.storePassword(settings.password);
    } catch (const db::Error& e) {
        ui::messages().warning(e.message() + u"\n\nA cada abertura o programa pedirá a senha."_s);
    }
}

} // namespace

bool offerJetImport(os::DatabaseSettings& settings)
{
    const QString path = settings.databasePath();
    if (!ui::messages().question(u"O arquivo %1 é um banco de dados do programa anterior. Deseja importar os dados para o novo "
                                 "formato?"_s.arg(native(path)))) {
        ui::messages().information(
            u"Nada foi alterado. Para importar os dados depois, abra o programa de novo e responda \"Sim\", ou mova o arquivo "
            "para outra pasta e use o comando:\nostrel --import-jet ARQUIVO"_s);
        return false;
    }
    // The old file takes a second name beside it first (a link: it is
    // never copied, moved over another file or changed); the new database
    // is made under a temporary name and then takes the path, so that at
    // any moment the path holds the old file or the whole new one.
    const QString kept = keptEarlierFileName(path);
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(kept).constData()) != 0) {
        ui::messages().error(u"Não foi possível guardar o arquivo antigo como %1. Nada foi alterado."_s.arg(native(kept)));
        return false;
    }
    const QFileInfo info(path);
    const QString staging = info.dir().filePath(u".%1.importado"_s.arg(info.fileName()));
    QFile::remove(staging); // a whole import an earlier start could not move into place
    // The new database's key is the shop's to choose, and to write down.
    const bool keyChosen = settings.password.isEmpty();
    if (keyChosen && !chooseKeyOfImport(settings, path)) {
        ::unlink(QFile::encodeName(kept).constData()); // the old file is still at its path
        ui::messages().information(u"Nada foi alterado. Para importar os dados depois, abra o programa de novo."_s);
        return false;
    }

    try {
        const data::ImportSummary summary = withProgress([&](const data::JetImport::Progress& tell) {
            return data::importJetFileInto(path, staging, settings.password, tell);
        });
        if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0)
            throw db::Error(u"O novo banco de dados não pôde tomar o lugar do arquivo antigo em %1."_s.arg(native(path)));
        if (keyChosen)
            storeKeyOfImport(settings);
        ui::messages().information(u"Importação concluída. %1\n\nO arquivo antigo foi guardado como:\n%2"_s.arg(summaryText(summary),
                                                                                                                native(kept)));
        return true;
    } catch (const db::Error& e) {
        QFile::remove(staging);
        ::unlink(QFile::encodeName(kept).constData()); // the old file is still at its path
        ui::messages().error(e.message());
        return false;
    }
}

bool importEarlierProgramFile(os::DatabaseSettings& settings, const QString& oldPath)
{
    const bool keyChosen = !settings.server.isSet() && settings.password.isEmpty();
    if (keyChosen && !chooseKeyOfImport(settings, settings.databasePath()))
        return false;
    try {
        const data::ImportSummary summary = withProgress(
            [&](const data::JetImport::Progress& tell) { return data::importJetFile(settings, oldPath, tell); });
        if (keyChosen)
            storeKeyOfImport(settings);
        ui::messages().information(u"Importação concluída. %1\n\nO arquivo antigo não foi alterado."_s.arg(summaryText(summary)));
        return true;
    } catch (const db::Error& e) {
        ui::messages().error(e.message());
        return false;
    }
}

int importJetCommand(os::DatabaseSettings& settings, const QString& oldPath, QTextStream& out)
{
    const auto tell = [&out](const QString& table, int, int) { out << u"Lendo a tabela %1…"_s.arg(table) << Qt::endl; };
    try {
        const data::ImportSummary summary = data::importJetFile(settings, QFileInfo(oldPath).absoluteFilePath(), tell);
        out << summary.lines().join(u'\n') << Qt::endl;
        out << (settings.server.isSet()
                    ? u"Importação concluída no servidor %1, banco de dados %2: %3 tabelas, %4 linhas. O arquivo antigo não foi alterado."_s
                          .arg(settings.server.host, settings.server.name)
                    : u"Importação concluída em %1: %2 tabelas, %3 linhas. O arquivo antigo não foi alterado."_s.arg(
                          native(settings.databasePath())))
                   .arg(summary.tables.size())
                   .arg(summary.rows())
            << Qt::endl;
    } catch (const db::Error& e) {
        out << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
