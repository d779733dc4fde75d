/*
 * Finds ostrel.ini and works out from it, the environment and the keyring where the data lies and
 * which password opens it. IniFile holds the settings as raw lines; a change reads the file
 * afresh, edits single lines and replaces it whole through saveIni(). load() goes in a fixed
 * order: the ini file, then the non-empty environment variables over it, and the keyring last,
 * because its entry is named after the folder or server settled before. storeServer() ends in
 * storePassword(), since a new server also means a new keyring entry.
 */
#include "platform/os/Settings.h"

#include "platform/db/values/Errors.h"
#include "platform/os/FileCopy.h"
#include "platform/os/Keyring.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

namespace os {
namespace {

// ostrel.ini is a plain ini file that people write by hand: a value is the
// whole rest of its line after the first '=', blanks around it dropped, so a
// folder or a password may hold any character (',', ';', '#', '=', '\',
// quotes). Section and key names ignore case; a line that starts with ';'
// or '#' is a comment. The file is read and changed line by line, so that
// everything else in it stays exactly as its author wrote it.
struct IniFile
{
    QList<QByteArray> lines; // each without its '\n' (a '\r' stays)

    bool read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray content = file.readAll();
        // Splitting empty content would give one empty line, which a later save would write as a
        // blank line at the top.
        if (content.isEmpty())
            return true;
        lines = content.split('\n');
        // "A\nB\n" splits into "A", "B" and an empty piece; that piece goes, because content()
        // puts the final '\n' back. A file without a last newline gains one when saved.
        if (content.endsWith('\n'))
            lines.removeLast();
        return true;
    }

    // The form of a line used for comparing only; the stored bytes stay as they are. Trimming also
    // drops the '\r' of a CRLF file, and a byte order mark left in front would keep a first line
    // "[Banco]" from being taken as a section.
    static QString textOf(const QByteArray& line)
    {
        QString text = QString::fromUtf8(line);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text.trimmed();
    }

    // The line that holds key in section, or -1; where, without one, a new
    // entry of that section goes (-1: the section is missing).
    int find(QStringView section, QStringView key, int* insertAt = nullptr) const
    {
        bool inSection = false;
        // The last header or entry seen in the section; blank lines and comments do not move it.
        // With "[Banco]", "Pasta=x", "" and "[Outro]" it ends at 1, so a new entry goes in at 2,
        // before the blank line that separates the sections.
        int last = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString text = textOf(lines[i]);
            if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
                inSection = QStringView(text).mid(1, text.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
                if (inSection)
                    last = i;
                continue;
            }
            if (!inSection || text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
                continue;
            last = i;
            const qsizetype equals = text.indexOf(QLatin1Char('='));
            // A line with no '=' (-1) or with nothing before it (0) never matches, though it still
            // counts as a place to insert after. The first match wins.
            if (equals > 0 && QStringView(text).left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        if (insertAt)
            *insertAt = last < 0 ? -1 : last + 1;
        return -1;
    }

    // Cuts at the first '=', so "Senha=a=b" gives "a=b". A missing key and a key with nothing
    // after '=' both give an empty text; a caller that must tell them apart asks find().
    QString value(QStringView section, QStringView key) const
    {
        const int i = find(section, key);
        if (i < 0)
            return {};
        const QString text = textOf(lines[i]);
        return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    }

    // Replaces the key's whole line where it stands, else adds one at the end of its section, else
    // appends the section too. Other lines keep their bytes and their order.
    void setValue(const QString& section, const QString& key, const QString& value)
    {
        // Lines keep their '\r', so the first one tells the file's line ending, and new lines must
        // carry the same.
        const bool crlf = !lines.isEmpty() && lines.first().endsWith('\r');
        const QByteArray end = crlf ? QByteArray("\r") : QByteArray();
        const QByteArray entry = (key + QLatin1Char('=') + value).toUtf8() + end;
        int insertAt = -1;
        if (const int i = find(section, key, &insertAt); i >= 0) {
            lines[i] = entry;
        } else if (insertAt >= 0) {
            lines.insert(insertAt, entry);
        } else {
            // A blank line goes before the new section, unless the file is empty or already ends
            // in one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(end);
            lines.append((QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + end);
            lines.append(entry);
        }
    }

    void removeValue(QStringView section, QStringView key)
    {
        if (const int i = find(section, key); i >= 0)
            lines.removeAt(i);
    }

    QByteArray content() const { return lines.isEmpty() ? QByteArray() : lines.join('\n') + '\n'; }
};

// Writes the settings file whole: into a new file, readable by its owner
// only before anything (a password among it) goes in, that then replaces
// the old one.
bool saveIni(const QString& path, const IniFile& ini)
{
    QSaveFile file(path);
    // Returning before commit() discards the new file and leaves the old one in place.
    if (!file.open(QIODevice::WriteOnly) || !ownerOnly(file))
        return false;
    file.write(ini.content());
    // A failed write() needs no check of its own: QSaveFile remembers it, and commit() then
    // returns false without replacing the old file.
    return file.commit();
}

const QString Section = QStringLiteral("Banco");
// The key that says where the password is kept; the next two are its values, written by
// storePassword() and compared by load() without regard to case.
const QString KeyPlaceKey = QStringLiteral("SenhaEm");
const QString InKeyring = QStringLiteral("Chaveiro");
const QString InFile = QStringLiteral("Arquivo");

} // namespace

// The fallback serves alike for a file that cannot be read, a missing key and an empty value.
QString readSetting(const QString& iniPath, const QString& section, const QString& key, const QString& fallback)
{
    IniFile ini;
    if (!ini.read(iniPath))
        return fallback;
    const QString value = ini.value(section, key);
    return value.isEmpty() ? fallback : value;
}

// Unlike readSetting(), a key written with nothing after '=' gives an empty text here, and only an
// absent key or an unreadable file gives nothing.
std::optional<QString> writtenSetting(const QString& iniPath, const QString& section, const QString& key)
{
    IniFile ini;
    if (!ini.read(iniPath) || ini.find(section, key) < 0)
        return std::nullopt;
    return ini.value(section, key);
}

bool writeSetting(const QString& iniPath, const QString& section, const QString& key, const QString& value)
{
    IniFile ini;
    // A missing file starts out empty, but one that exists and cannot be read stops here: saving
    // would replace all its other lines with this single entry. The folder is not created, so a
    // missing one makes the save fail.
    if (QFile::exists(iniPath) && !ini.read(iniPath))
        return false;
    ini.setValue(section, key, value);
    return saveIni(iniPath, ini);
}

QString DatabaseSettings::databasePath() const
{
    return QDir(folder).filePath(QString::fromLatin1(FileName));
}

// Both must hold: the folder is called "bin" and the marker lies in its sibling tree, e.g.
// /usr/bin with /usr/share/metainfo.
bool DatabaseSettings::isInstalled(const QString& programFolder)
{
    const QDir bin(programFolder);
    return bin.dirName() == QLatin1String("bin")
           && QFileInfo::exists(bin.filePath(QStringLiteral("../share/metainfo/") + QLatin1String(InstalledMarker)));
}

DatabaseSettings DatabaseSettings::load(const QString& programFolder)
{
    DatabaseSettings s;
    const QString besideProgram = QDir(programFolder).filePath(QStringLiteral("ostrel.ini"));
    QString base = programFolder;
    // An ostrel.ini beside the program wins even over an installed layout; only without one does
    // an installed program use the user's data folder.
    if (!QFileInfo::exists(besideProgram) && isInstalled(programFolder))
        base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    s.iniPath = QDir(base).filePath(QStringLiteral("ostrel.ini"));
    s.keyIniPath = s.iniPath;
    s.folder = base;
    IniFile ini;
    if (ini.read(s.iniPath)) {
        const QString folder = ini.value(Section, u"Pasta");
        // A relative Pasta= is taken from the ini file's folder: "dados" under /opt/loja becomes
        // /opt/loja/dados, while an absolute path stays as written.
        if (!folder.isEmpty())
            s.folder = QDir(base).absoluteFilePath(folder);
    }
    // An empty variable (exported but never given a value) overrides nothing.
    auto fromEnvironment = [](const char* variable, QString& value) {
        if (const QString set = qEnvironmentVariable(variable); !set.isEmpty())
            value = set;
    };
    fromEnvironment("OSTREL_DATA_DIR", s.folder);

    // The key: the environment's, else where the settings file says.
    IniFile keyIni = ini;
    // A data folder given by the environment brings its own key: its ostrel.ini, when readable,
    // supplies SenhaEm and Senha, and storePassword() will write there. The server's entries still
    // come from the first file.
    if (!qEnvironmentVariableIsEmpty("OSTREL_DATA_DIR")) {
        s.keyIniPath = QDir(s.folder).filePath(QStringLiteral("ostrel.ini"));
        IniFile own;
        if (s.keyIniPath != s.iniPath && own.read(s.keyIniPath))
            keyIni = own;
    }
    // A file with Senha= but no recognised SenhaEm= counts as KeyPlace::File; with neither,
    // keyPlace keeps its default.
    const QString place = keyIni.value(Section, KeyPlaceKey);
    const QString inFile = keyIni.value(Section, u"Senha");
    if (place.compare(InKeyring, Qt::CaseInsensitive) == 0)
        s.keyPlace = KeyPlace::Keyring;
    else if (place.compare(InFile, Qt::CaseInsensitive) == 0 || !inFile.isEmpty())
        s.keyPlace = KeyPlace::File;
    // The environment's password wins over both places. A key kept in the keyring is not fetched
    // yet, as its entry's name needs the server read below.
    if (const QString set = qEnvironmentVariable("OSTREL_DB_PASSWORD"); !set.isEmpty()) {
        s.password = set;
        s.passwordFromEnvironment = true;
    } else if (s.keyPlace != KeyPlace::Keyring) {
        s.password = inFile;
    }

    // The server: the same password setting opens the file or logs in.
    db::ServerSettings& server = s.server;
    QString port;
    server.host = ini.value(Section, u"Servidor");
    port = ini.value(Section, u"Porta");
    server.name = ini.value(Section, u"Nome");
    server.user = ini.value(Section, u"Usuario");
    server.sslMode = ini.value(Section, u"TLS");
    // A relative certificate path is taken from the folder of ostrel.ini, as Pasta= is.
    if (const QString ca = ini.value(Section, u"CertificadoCA"); !ca.isEmpty())
        server.caCertificate = QDir(base).absoluteFilePath(ca);
    fromEnvironment("OSTREL_DB_HOST", server.host);
    fromEnvironment("OSTREL_DB_PORT", port);
    fromEnvironment("OSTREL_DB_NAME", server.name);
    fromEnvironment("OSTREL_DB_USER", server.user);
    fromEnvironment("OSTREL_DB_SSLMODE", server.sslMode);
    fromEnvironment("OSTREL_DB_SSLROOTCERT", server.caCertificate);
    bool isNumber = false;
    const int portNumber = port.toInt(&isNumber);
    // Accepts 1 to 65535. "70000" or "abc" leaves server.port at its default, with a notice only
    // when a server is set; a blank port passes silently.
    if (isNumber && portNumber > 0 && portNumber < 65536)
        server.port = portNumber;
    else if (!port.trimmed().isEmpty() && server.isSet())
        s.notices << QString::fromUtf8("A porta do servidor \"%1\" (Porta= em ostrel.ini, ou OSTREL_DB_PORT) não é um número "
                                       "de porta; o programa usa a porta %2.")
                         .arg(port)
                         .arg(server.port);
    // The default name must be filled in before the keyring is asked, because keyringAccount()
    // makes it part of a server's entry.
    if (server.name.isEmpty())
        server.name = QStringLiteral("ostrel");
    // The keyring's entry is named after the database, file or server.
    if (!s.passwordFromEnvironment && s.keyPlace == KeyPlace::Keyring)
        s.password = keyring::read(s.keyringAccount()).value_or(QString());
    server.password = s.password;
    return s;
}

// For a server, e.g. "ana@db:5432/ostrel"; for a file, its absolute cleaned path, so that two
// spellings of one path share an entry. Any change to these parts points to another entry, where
// an earlier password is not found.
QString DatabaseSettings::keyringAccount() const
{
    if (server.isSet())
        return QStringLiteral("%1@%2:%3/%4").arg(server.user, server.host).arg(server.port).arg(server.name);
    return QDir::cleanPath(QFileInfo(databasePath()).absoluteFilePath());
}

QString DatabaseSettings::generatePassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString generated;
    // The alphabet has 57 characters, without the easily misread I, O, l, 0 and 1. sizeof counts
    // the closing NUL too, so the 1 taken off makes bounded() give 0 to 56. The 32 draws come from
    // the system's generator, about 186 bits in all.
    for (int i = 0; i < 32; ++i)
        generated.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet) - 1)]));
    return generated;
}

// Only records the password, in the keyring or else in the file; the database's own password is
// not changed here. Throws DatabaseError when the settings file cannot be read or written.
void DatabaseSettings::storePassword(const QString& newPassword)
{
    if (keyIniPath.isEmpty())
        keyIniPath = iniPath;
    const auto failed = [&] {
        return db::DatabaseError(db::DatabaseError::Kind::Sql,
                                 QStringLiteral("Não foi possível gravar as configurações em:\n") + QDir::toNativeSeparators(keyIniPath));
    };
    IniFile ini;
    if (QFile::exists(keyIniPath) && !ini.read(keyIniPath))
        throw failed();
    // The user's data folder of an installed program may not exist yet.
    if (!QDir().mkpath(QFileInfo(keyIniPath).absolutePath()))
        throw failed();
    // Comes before the file is edited, because its answer decides what the file says: either the
    // keyring is named and the Senha= line goes, or the password itself is written.
    const bool inKeyring = keyring::write(keyringAccount(), newPassword);
    if (inKeyring) {
        ini.setValue(Section, KeyPlaceKey, InKeyring);
        ini.removeValue(Section, u"Senha");
    } else {
        ini.setValue(Section, KeyPlaceKey, InFile);
        ini.setValue(Section, QStringLiteral("Senha"), newPassword);
    }

    if (!saveIni(keyIniPath, ini))
        throw failed();
    // Reached only once the file is saved, so after a throw the object still holds its earlier
    // password and keyPlace.
    password = newPassword;
    server.password = newPassword;
    keyPlace = inKeyring ? KeyPlace::Keyring : KeyPlace::File;
}

void DatabaseSettings::storeServer(const db::ServerSettings& newServer)
{
    const auto failed = [&] {
        return db::DatabaseError(db::DatabaseError::Kind::Sql,
                                 QStringLiteral("Não foi possível gravar as configurações em:\n") + QDir::toNativeSeparators(iniPath));
    };
    IniFile ini;
    if (QFile::exists(iniPath) && !ini.read(iniPath))
        throw failed();
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath()))
        throw failed();
    ini.setValue(Section, QStringLiteral("Servidor"), newServer.host);
    ini.setValue(Section, QStringLiteral("Porta"), QString::number(newServer.port));
    ini.setValue(Section, QStringLiteral("Nome"), newServer.name);
    ini.setValue(Section, QStringLiteral("Usuario"), newServer.user);
    ini.setValue(Section, QStringLiteral("TLS"), newServer.sslMode);
    if (!newServer.caCertificate.isEmpty())
        ini.setValue(Section, QStringLiteral("CertificadoCA"), newServer.caCertificate);
    // Must be saved before storePassword(), which reads its file again: when both paths are the
    // same, it would otherwise miss the server's lines and write the file without them.
    if (!saveIni(iniPath, ini))
        throw failed();
    // A copy, since storePassword() assigns server.password while still using its argument. The
    // server is replaced first so that keyringAccount() names the new server's entry.
    const QString secret = newServer.password;
    server = newServer;
    storePassword(secret);
}

void DatabaseSettings::storeNewPassword()
{
    storePassword(generatePassword());
}

} // namespace os
