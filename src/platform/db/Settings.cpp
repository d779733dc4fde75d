#include "platform/db/Settings.h"

#include "platform/db/Errors.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

QString DatabaseSettings::databasePath() const
{
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

DatabaseSettings DatabaseSettings::load(const QString& programFolder)
{
    DatabaseSettings s;
    s.iniPath = QDir(programFolder).filePath(QStringLiteral("ostrel.ini"));
    s.folder = programFolder;
    if (QFile::exists(s.iniPath)) {
        QSettings ini(s.iniPath, QSettings::IniFormat);
        const QString folder = ini.value(QStringLiteral("Banco/Pasta")).toString();
        if (!folder.isEmpty())
            s.folder = QDir(programFolder).absoluteFilePath(folder);
        s.password = ini.value(QStringLiteral("Banco/Senha")).toString();
    }
    if (const QString folder = qEnvironmentVariable("OSTREL_DATA_DIR"); !folder.isEmpty())
        s.folder = folder;
    if (qEnvironmentVariableIsSet("OSTREL_DB_PASSWORD"))
        s.password = qEnvironmentVariable("OSTREL_DB_PASSWORD");
    return s;
}

void DatabaseSettings::storeNewPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString generated;
    for (int i = 0; i < 32; ++i)
        generated.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));

    // The file exists with owner-only rights before the secret goes in.
    const QByteArray path = QFile::encodeName(iniPath);
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("Não foi possível gravar as configurações em:\n") + QDir::toNativeSeparators(iniPath));
    ::fchmod(fd, 0600);
    ::close(fd);
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Banco/Senha"), generated);
    ini.sync();
    QFile::setPermissions(iniPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ini.status() != QSettings::NoError)
        throw DatabaseError(DatabaseError::Kind::Sql,
                            QStringLiteral("Não foi possível gravar as configurações em:\n") + QDir::toNativeSeparators(iniPath));
    password = generated;
}

} // namespace db
