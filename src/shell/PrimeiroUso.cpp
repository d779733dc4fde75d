/*
 * Shows the window for a start without a database and turns the operator's choice into settings
 * the program can open. One dialog holds six pages in a stack; the first page leads to the others
 * or starts an import or the demo directly, and a new shop passes through company, password and
 * recovery sheet in that order. The dialog works on the caller's settings object by reference:
 * each route that succeeds leaves there what is needed to open the database and then accepts the
 * dialog. A route that fails leaves the window open for another try, and firstStart reports to its
 * caller whether one of them succeeded.
 */
#include "shell/PrimeiroUso.h"

#include "backup/BackupFiles.h"
#include "data/NewDatabase.h"
#include "platform/db/engine/Connection.h"
#include "platform/db/engine/Rekey.h"
#include "platform/os/Keyring.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "shell/JetStart.h"
#include "shell/KeyDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Made without a parent: the layout it is added to gives it one, and with that an owner. The
// object name lets the button be found from outside the class.
QPushButton* button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A maxLength of 0 leaves Qt's own limit in place, as for paths and server names. The accessible
// name is set here because a screen reader cannot take it from the object name.
QLineEdit* box(const char* name, const QString& accessible, int maxLength = 0)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessible);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    return edit;
}

// The demo shop's own folder inside the data folder, never the shop's file.
QString demoFolder(const os::DatabaseSettings& settings)
{
    return QDir(settings.folder).filePath(QStringLiteral("Demonstracao"));
}

} // namespace

TFPrimeiroUso::TFPrimeiroUso(os::DatabaseSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("TFPrimeiroUso"));
    setWindowTitle(QString::fromUtf8("Ostrel - Primeira abertura"));
    // The pages are built in the order of the list, and the stack shows the first one added, so
    // the window opens on the choices. Buttons may lead to pages that are built later, because
    // their handlers read the page pointers when clicked and not when connected.
    Paginas = new QStackedWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    for (QWidget* p : {choices_ = buildChoices(), company_ = buildCompany(), password_ = buildPassword(), sheet_ = buildSheet(),
                       backup_ = buildBackup(), server_ = buildServer()})
        Paginas->addWidget(p);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Paginas);
    resize(620, 440);
}

// Gives each page the same frame: a heading, the body taking the spare height, and a row of
// buttons with "Voltar" at the left and the page's own at the right.
QWidget* TFPrimeiroUso::page(const char* name, const QString& title, QWidget* body, QList<QPushButton*> buttons)
{
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(p);
    auto* heading = new QLabel(title);
    heading->setWordWrap(true);
    // The heading is scaled from the font in use, so it follows the desktop's size: 10 points
    // become 12.
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);
    layout->addWidget(heading);
    layout->addWidget(body, 1);
    auto* row = new QHBoxLayout;
    // The choices page is where "Voltar" leads, so it gets no such button itself. From any other
    // page the button goes straight to the choices, not one step back.
    if (p->objectName() != QLatin1String("PgEscolha")) {
        QPushButton* back = button("ButVoltar", QStringLiteral("< Voltar"));
        connect(back, &QPushButton::clicked, this, [this] { show(choices_); });
        row->addWidget(back);
    }
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
    return p;
}

// Only the visible page changes. The pages live as long as the window, so what was typed stays
// there when the operator goes back and returns.
void TFPrimeiroUso::show(QWidget* p)
{
    Paginas->setCurrentWidget(p);
}

QWidget* TFPrimeiroUso::buildChoices()
{
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    ButNovaLoja = button("ButNovaLoja", QString::fromUtf8("Criar uma loja nova"));
    ButImportar = button("ButImportar", QString::fromUtf8("Importar o banco de dados do programa anterior"));
    ButAbrirBackup = button("ButAbrirBackup", QString::fromUtf8("Abrir uma cópia de backup (.bkp) deste programa"));
    ButServidor = button("ButServidor", QString::fromUtf8("Usar um banco de dados num servidor PostgreSQL"));
    ButDemonstracao = button("ButDemonstracao", QString::fromUtf8("Experimentar a loja de demonstração"));
    for (QPushButton* b : {ButNovaLoja, ButImportar, ButAbrirBackup, ButServidor, ButDemonstracao})
        layout->addWidget(b);
    layout->addStretch();
    // Plain page changes are connected directly, while handlers that may throw go through
    // ui::guard, since an exception must not leave a slot and run into Qt's event loop.
    connect(ButNovaLoja, &QPushButton::clicked, this, [this] { show(company_); });
    connect(ButImportar, &QPushButton::clicked, this, ui::guard([this] { importEarlier(); }));
    connect(ButAbrirBackup, &QPushButton::clicked, this, [this] { show(backup_); });
    connect(ButServidor, &QPushButton::clicked, this, [this] { show(server_); });
    connect(ButDemonstracao, &QPushButton::clicked, this, ui::guard([this] { tryDemo(); }));
    return page("PgEscolha",
                QString::fromUtf8("Nenhum banco de dados foi encontrado em:\n%1\n\nComo deseja começar?")
                    .arg(QDir::toNativeSeparators(settings_.databasePath())),
                body, {});
}

QWidget* TFPrimeiroUso::buildCompany()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    EdNome = box("EdNome", QStringLiteral("Nome da loja"), 70);
    EdCnpj = box("EdCnpj", QStringLiteral("CNPJ"), 20);
    EdEndereco = box("EdEndereco", QString::fromUtf8("Endereço"), 50);
    EdFone = box("EdFone", QStringLiteral("Telefone"), 50);
    // The logo's box has no length limit because it holds a whole path, of which createShop keeps
    // only a short file name in the company record.
    EdLogo = box("EdLogo", QStringLiteral("Logotipo"));
    ButLocLogo = button("ButLocLogo", QStringLiteral("Localizar"));
    auto* logo = new QHBoxLayout;
    logo->addWidget(EdLogo);
    logo->addWidget(ButLocLogo);
    form->addRow(QStringLiteral("Nome da loja"), EdNome);
    form->addRow(QStringLiteral("CNPJ"), EdCnpj);
    form->addRow(QString::fromUtf8("Endereço"), EdEndereco);
    form->addRow(QStringLiteral("Telefone"), EdFone);
    form->addRow(QStringLiteral("Logotipo"), logo);
    connect(ButLocLogo, &QPushButton::clicked, this, [this] {
        // A cancelled file dialog returns an empty name, and then the path chosen before stays in
        // the box.
        const QString file = ui::desktop().openFileName(QStringLiteral("Localizar"), QDir::homePath(),
                                                        QStringLiteral("Imagens (*.png *.jpg *.jpeg *.bmp)"));
        if (!file.isEmpty())
            EdLogo->setText(QDir::toNativeSeparators(file));
    });
    ButAvancarEmpresa = button("ButAvancarEmpresa", QString::fromUtf8("Avançar >"));
    connect(ButAvancarEmpresa, &QPushButton::clicked, this, ui::guard([this] { companyDone(); }));
    return page("PgEmpresa", QString::fromUtf8("A loja, como os impressos a mostram"), body, {ButAvancarEmpresa});
}

QWidget* TFPrimeiroUso::buildPassword()
{
    // The box keeps the chosen password for the rest of the route: passwordDone asks it for
    // problems and prints its password on the sheet, and createShop reads the same password again.
    Senha = new NewPasswordBox;
    ButAvancarSenha = button("ButAvancarSenha", QString::fromUtf8("Avançar >"));
    connect(ButAvancarSenha, &QPushButton::clicked, this, ui::guard([this] { passwordDone(); }));
    return page("PgSenha",
                QString::fromUtf8("A senha do banco de dados: ela protege os dados e todas as cópias de backup. Escolha "
                                  "uma ou peça uma gerada."),
                Senha, {ButAvancarSenha});
}

QWidget* TFPrimeiroUso::buildSheet()
{
    Folha = new RecoverySheetBox;
    ButCriarLoja = button("ButCriarLoja", QStringLiteral("Criar a loja"));
    // The shop cannot be created until the operator has confirmed keeping the sheet; keptChanged
    // then switches the button on, and off again if the confirmation is withdrawn.
    ButCriarLoja->setEnabled(false);
    connect(Folha, &RecoverySheetBox::keptChanged, ButCriarLoja, &QPushButton::setEnabled);
    connect(ButCriarLoja, &QPushButton::clicked, this, ui::guard([this] { createShop(); }));
    return page("PgFolha", QString::fromUtf8("Folha de recuperação"), Folha, {ButCriarLoja});
}

QWidget* TFPrimeiroUso::buildBackup()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    EdBackup = box("EdBackup", QString::fromUtf8("Cópia de backup"));
    // The path can be chosen only with "Localizar", so openBackup works with a file that was
    // picked and not with typed text.
    EdBackup->setReadOnly(true);
    ButLocBackup = button("ButLocBackup", QStringLiteral("Localizar"));
    auto* file = new QHBoxLayout;
    file->addWidget(EdBackup);
    file->addWidget(ButLocBackup);
    EdSenhaBackup = box("EdSenhaBackup", QString::fromUtf8("Senha da cópia"));
    EdSenhaBackup->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf8("Cópia de backup"), file);
    form->addRow(QString::fromUtf8("Senha da cópia"), EdSenhaBackup);
    auto* note = new QLabel(QString::fromUtf8("A cópia abre com a senha que o banco de dados tinha quando ela foi feita "
                                              "(a da folha de recuperação daquela época)."));
    note->setWordWrap(true);
    form->addRow(note);
    connect(ButLocBackup, &QPushButton::clicked, this, ui::guard([this] { locateBackup(); }));
    ButAbrirCopia = button("ButAbrirCopia", QString::fromUtf8("Restaurar e abrir"));
    connect(ButAbrirCopia, &QPushButton::clicked, this, ui::guard([this] { openBackup(); }));
    return page("PgBackup", QString::fromUtf8("Abrir uma cópia de backup"), body, {ButAbrirCopia});
}

QWidget* TFPrimeiroUso::buildServer()
{
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    EdServidor = box("EdServidor", QStringLiteral("Servidor"));
    EdPorta = box("EdPorta", QStringLiteral("Porta"));
    // 5432 is PostgreSQL's standard port. This and the other filled-in values are only a start and
    // can be overwritten; the server's name has none and must be typed.
    EdPorta->setText(QStringLiteral("5432"));
    EdBanco = box("EdBanco", QStringLiteral("Banco de dados"));
    EdBanco->setText(QStringLiteral("ostrel"));
    EdUsuario = box("EdUsuario", QString::fromUtf8("Usuário"));
    EdSenhaServidor = box("EdSenhaServidor", QStringLiteral("Senha"));
    EdSenhaServidor->setEchoMode(QLineEdit::Password);
    EdTls = box("EdTls", QStringLiteral("TLS"));
    // One of PostgreSQL's sslmode values: with "prefer" the connection tries TLS first and goes on
    // without it if the server does not offer it.
    EdTls->setText(QStringLiteral("prefer"));
    form->addRow(QStringLiteral("Servidor"), EdServidor);
    form->addRow(QStringLiteral("Porta"), EdPorta);
    form->addRow(QStringLiteral("Banco de dados"), EdBanco);
    form->addRow(QString::fromUtf8("Usuário"), EdUsuario);
    form->addRow(QStringLiteral("Senha"), EdSenhaServidor);
    form->addRow(QStringLiteral("TLS"), EdTls);
    ButTestarConexao = button("ButTestarConexao", QString::fromUtf8("Testar conexão"));
    ButUsarServidor = button("ButUsarServidor", QString::fromUtf8("Usar este servidor"));
    connect(ButTestarConexao, &QPushButton::clicked, this, ui::guard([this] { testServer(); }));
    connect(ButUsarServidor, &QPushButton::clicked, this, ui::guard([this] { useServer(); }));
    return page("PgServidor", QString::fromUtf8("O banco de dados num servidor PostgreSQL"), body,
                {ButTestarConexao, ButUsarServidor});
}

void TFPrimeiroUso::importEarlier()
{
    const QString file = ui::desktop().openFileName(QString::fromUtf8("Banco de dados do programa anterior"), QDir::homePath(),
                                                    QStringLiteral("Access (*.mdb)"));
    // An empty name means the file dialog was cancelled, and the choices stay as they were. The
    // window also stays open when the import returns false.
    if (file.isEmpty())
        return;
    if (importEarlierProgramFile(settings_, QDir::fromNativeSeparators(file)))
        accept();
}

void TFPrimeiroUso::tryDemo()
{
    // The demo lives in a folder of its own, with its own key, and is
    // opened for this run only: the shop's settings stay pointing at no
    // database, and the next start offers the choices again.
    os::DatabaseSettings demo = settings_;
    // The folder decides where databasePath points, so it is changed before the key is looked up
    // and before the file is tested for.
    demo.folder = demoFolder(settings_);
    demo.keyIniPath = QDir(demo.folder).filePath(QStringLiteral("ostrel.ini"));
    demo.iniPath = settings_.iniPath;
    // The demo is always a file: a server or a password from the environment in the copied
    // settings would belong to the shop's own database.
    demo.server = {};
    demo.passwordFromEnvironment = false;
    // A demo made in an earlier run has its key in its own ini file or, failing that, in the
    // system's keyring. With neither, the password stays empty.
    demo.password = os::readSetting(demo.keyIniPath, QStringLiteral("Banco"), QStringLiteral("Senha"));
    if (demo.password.isEmpty())
        demo.password = os::keyring::read(demo.keyringAccount()).value_or(QString());
    // A key may be left over from a demo whose file has since been removed. It is dropped, so that
    // the new demo does not start from it.
    if (!QFileInfo::exists(demo.databasePath())) {
        demo.password.clear();
        QDir().mkpath(demo.folder);
        demo::createDemoShop(demo, demoSize);
    }
    // settings_ refers to the caller's object, so this assignment is what makes the rest of the
    // run open the demo. It happens after the creation: if that throws, the shop's settings are
    // unchanged.
    settings_ = demo;
    accept();
}

// The name is the only field required; a name of spaces alone counts as empty. The other fields
// may stay blank.
void TFPrimeiroUso::companyDone()
{
    if (EdNome->text().trimmed().isEmpty()) {
        EdNome->setFocus();
        return ui::messages().warning(QString::fromUtf8("Informe o nome da loja: os impressos o mostram."));
    }
    show(password_);
}

void TFPrimeiroUso::passwordDone()
{
    if (const QString problem = Senha->problem(); !problem.isEmpty())
        return ui::messages().warning(problem);
    // The sheet is filled again on each pass, so it matches the password chosen last when the
    // operator has gone back and picked another.
    Folha->setFacts({Senha->password(), EdNome->text().trimmed(), settings_.databasePath()});
    // A confirmation given for an earlier sheet must not count for this one, so the button starts
    // switched off again.
    ButCriarLoja->setEnabled(false);
    show(sheet_);
}

void TFPrimeiroUso::createShop()
{
    // Tested again besides the disabled button, so the shop is not created without the
    // confirmation whichever way this method is called.
    if (!Folha->kept())
        return;
    const QString password = Senha->password();
    // The folder is made first because the logo is copied into it before the database exists.
    QDir().mkpath(settings_.folder);
    data::Company company{EdNome->text(), EdCnpj->text(), EdEndereco->text(), EdFone->text(), {}};
    // The logo goes beside the database, so that a copy of the folder
    // carries it.
    QString logoCopy;
    // An empty box means a shop without a logo: the copy is skipped, logoCopy stays empty and the
    // company record gets no image name.
    if (const QString logo = QDir::fromNativeSeparators(EdLogo->text().trimmed()); !logo.isEmpty()) {
        const QFileInfo source(logo);
        if (!source.isFile())
            return ui::messages().warning(QString::fromUtf8("O arquivo do logotipo não foi encontrado:\n") + EdLogo->text());
        // The copy gets a fixed name with the source's ending in lower case: "Foto.PNG" becomes
        // "logotipo.png".
        const QString name = QStringLiteral("logotipo.") + source.suffix().toLower();
        logoCopy = QDir(settings_.folder).filePath(name);
        // QFile::copy does not overwrite, so a copy left by an earlier try would make this one
        // fail.
        QFile::remove(logoCopy);
        if (!QFile::copy(logo, logoCopy))
            return ui::messages().warning(QString::fromUtf8("Não foi possível copiar o logotipo para a pasta dos dados:\n")
                                          + QDir::toNativeSeparators(settings_.folder));
        // Only the file name is recorded, without the folder, so the record still fits when the
        // data folder is moved.
        company.ImgLogo = name;
    }
    try {
        data::createDatabase(settings_.databasePath(), password, &company);
    } catch (const db::Error&) {
        // The copied logo is taken back when there is no database for it to belong to. The error
        // then goes on to ui::guard around the button's handler, and the dialog is not accepted.
        if (!logoCopy.isEmpty())
            QFile::remove(logoCopy);
        throw;
    }
    settings_.password = password;
    // The shop already exists at this point, so a key that cannot be stored is a warning and not a
    // failure. This run opens the database with the password held in settings_.
    try {
        settings_.storePassword(password);
    } catch (const db::Error& e) {
        ui::messages().warning(e.message() + QString::fromUtf8("\n\nA loja foi criada; a cada abertura o programa pedirá a "
                                                               "senha."));
    }
    accept();
}

void TFPrimeiroUso::locateBackup()
{
    const QString file = ui::desktop().openFileName(QStringLiteral("Localizar"), QDir::homePath(),
                                                    QString::fromUtf8("Cópia de backup (*.bkp)"));
    if (!file.isEmpty())
        EdBackup->setText(QDir::toNativeSeparators(file));
}

void TFPrimeiroUso::openBackup()
{
    const QString copy = QDir::fromNativeSeparators(EdBackup->text());
    if (copy.isEmpty())
        return ui::messages().warning(QString::fromUtf8("Escolha a cópia de backup (.bkp) a abrir."));
    const QString password = EdSenhaBackup->text();
    // The password is tried on the backup itself before anything is written, so a wrong one leaves
    // the data folder as it was. A file that is not such a backup fails the same test, which is
    // why the message names both causes.
    if (!db::passwordOpens(copy, password))
        return ui::messages().warning(QString::fromUtf8("A senha não abre esta cópia, ou o arquivo não é uma cópia de backup "
                                                        "deste programa:\n%1")
                                          .arg(EdBackup->text()));
    QDir().mkpath(settings_.folder);
    // Copied whole and checked under a temporary name before it becomes the
    // shop's database: the backup itself stays as it was.
    backup::copyDatabase(copy, settings_.databasePath(), password, os::Overwrite::No);
    // Set after the copy has succeeded. The restored database keeps the backup's key, so this
    // password is also the one that opens it from now on.
    settings_.password = password;
    // As in createShop, a key that cannot be stored does not undo the work: the warning is shown
    // and the restored database is opened in this run.
    try {
        settings_.storePassword(password);
    } catch (const db::Error& e) {
        ui::messages().warning(e.message());
    }
    accept();
}

db::ServerSettings TFPrimeiroUso::typedServer() const
{
    db::ServerSettings s;
    s.host = EdServidor->text().trimmed();
    // Text that is not a number gives 0, which completeServer refuses, so no separate test for
    // digits is needed.
    s.port = EdPorta->text().trimmed().toInt();
    s.name = EdBanco->text().trimmed();
    s.user = EdUsuario->text().trimmed();
    // The password is taken exactly as typed, because spaces at its ends may be part of it; the
    // other fields are trimmed.
    s.password = EdSenhaServidor->text();
    s.sslMode = EdTls->text().trimmed();
    return s;
}

std::optional<db::ServerSettings> TFPrimeiroUso::completeServer() const
{
    const db::ServerSettings s = typedServer();
    // A port must lie between 1 and 65535, so 0, -1 and 70000 are refused. User, password and TLS
    // mode are not tested here; whether they are right shows when the connection is opened.
    if (s.host.isEmpty() || s.port <= 0 || s.port > 65535 || s.name.isEmpty()) {
        ui::messages().warning(QString::fromUtf8("Informe o servidor, uma porta (um número, 5432 em geral) e o banco "
                                                 "de dados."));
        return std::nullopt;
    }
    return s;
}

// Tries the connection and stores nothing. When openServer throws, the success message is skipped
// and the window stays on this page with the typed values.
void TFPrimeiroUso::testServer()
{
    const std::optional<db::ServerSettings> typed = completeServer();
    if (!typed)
        return;
    const db::ServerSettings& s = *typed;
    db::Connection connection;
    connection.openServer(s); // says itself what failed
    connection.close();
    ui::messages().information(QString::fromUtf8("Conexão bem-sucedida com o banco de dados \"%1\" do servidor %2.")
                                   .arg(s.name, s.host));
}

void TFPrimeiroUso::useServer()
{
    const std::optional<db::ServerSettings> typed = completeServer();
    if (!typed)
        return;
    const db::ServerSettings& s = *typed;
    {
        // The block ends the trial connection before the settings are stored and the dialog
        // closes. A connection that does not open throws out of it, so only a server that has
        // answered is stored.
        db::Connection connection;
        connection.openServer(s);
    }
    settings_.storeServer(s);
    accept();
}

bool firstStart(os::DatabaseSettings& settings, const demo::DemoSize& demoSize)
{
    TFPrimeiroUso window(settings);
    // Handed over before the window is shown, because tryDemo reads it when the operator picks the
    // demo.
    window.demoSize = demoSize;
    ui::showModal(window);
    // Every successful route ends in accept(); closing the window in another way gives a different
    // result, and the caller then ends the program after the message below.
    if (window.result() == QDialog::Accepted)
        return true;
    ui::messages().information(QString::fromUtf8("Nenhum banco de dados foi aberto, e nada foi gravado.\n\nPara começar, "
                                                 "abra o programa de novo e escolha uma das formas de começar (uma loja "
                                                 "nova, uma cópia de backup, um servidor ou a loja de demonstração), ou "
                                                 "crie o banco de dados com \"ostrel --init-database\"."));
    return false;
}
