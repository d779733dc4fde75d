/*
 * Turns the command line into one run of the program: a console command that does its job and ends
 * with an exit code or, with no option, the main window. runOstrel parses the arguments against
 * the table commandOptions builds, refuses combinations that do not go together, and hands the
 * settings to one command function. The printouts share one route, writePrintout, driven by a
 * table whose entries first check their arguments and then lay out a document. An application
 * object has to exist before the settings are loaded, because they are looked up from its folder.
 * The windowed run opens the database before it builds the main window and closes it after the
 * event loop ends.
 */
#include "shell/Ostrel.h"

#include "agenda/AgendaScreens.h"
#include "agenda/ContactList.h"
#include "backup/Backup.h"
#include "backup/CommandBackup.h"
#include "backup/ClosingBackup.h"
#include "cashbook/CashbookScreens.h"
#include "data/Dados.h"
#include "data/NewDatabase.h"
#include "data/ServerCopy.h"
#include "labels/LabelSheet.h"
#include "demo/DemoShop.h"
#include "payables/PagtoPeriod.h"
#include "payables/PayablesScreens.h"
#include "payables/PrintPgtoPesq.h"
#include "platform/report/Paint.h"
#include "platform/report/Printing.h"
#include "platform/ui/DialogMessages.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/PortugueseTexts.h"
#include "platform/ui/Messages.h"
#include "purchasing/PurchaseReport.h"
#include "purchasing/PurchasingScreens.h"
#include "registers/RegisterScreens.h"
#include "sales/QuoteReport.h"
#include "sales/SalesScreens.h"
#include "shell/CommandLine.h"
#include "platform/db/engine/FileLock.h"
#include "shell/JetStart.h"
#include "shell/KeyDialogs.h"
#include "shell/Menu.h"
#include "shell/PrimeiroUso.h"
#include "shell/ProgramIcon.h"
#include "shell/ShopKey.h"
#include "shell/Terminal.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

// The shop's name as its company record holds it, for the key's dialogs
// and recovery sheet; empty when there is none.
QString shopName(TTab& tab)
{
    // The order of the tests matters: the table is asked for its rows only when it is active, and
    // for the field only when it has a row. A closed table therefore gives an empty name, so
    // callers read the name while the database is open.
    return tab.TbOstrel->isActive() && !tab.TbOstrel->isEmpty() ? tab.TbOstrel->field(QStringLiteral("Nome")).asString()
                                                                : QString();
}

// A printout the command line writes to PDF (--print-… --pdf FILE): one
// entry each, with the options that go with it only.
struct Printout
{
    CommandOption option;
    QList<CommandOption> arguments;
    // What is wrong with the arguments, before the database is opened;
    // empty when all is right.
    std::function<QString(const ParsedCommandLine& parsed)> check;
    // Throws db::Error with the operator's message.
    std::function<report::Document(TTab& tab, const ParsedCommandLine& parsed)> make;
};

const QString PrintQuote = QStringLiteral("--print-quote");
const QString PrintPurchase = QStringLiteral("--print-purchase");
const QString PrintPayables = QStringLiteral("--print-payables");
const QString From = QStringLiteral("--from");
const QString To = QStringLiteral("--to");

// The number N of an option (--print-quote N), when it is one.
std::optional<qint64> numberOf(const ParsedCommandLine& parsed, const QString& option)
{
    // Zero and negative numbers count as no number, as does text that does not parse: "12" gives
    // 12, while "0", "-3", "abc" and an empty value give nothing.
    bool isNumber = false;
    const qint64 number = parsed.value(option).toLongLong(&isNumber);
    return isNumber && number > 0 ? std::optional<qint64>(number) : std::nullopt;
}

// The check of an option that takes a number.
std::function<QString(const ParsedCommandLine&)> checkNumber(const QString& option)
{
    // The option's name is captured by value, so the returned function stays valid after this call
    // has ended, for as long as the printout table keeps it.
    return [option](const ParsedCommandLine& parsed) {
        // Both texts go into a single arg call, which fills %1 and %2 in one pass. A value that
        // itself holds "%1" is shown as typed instead of being filled in.
        return numberOf(parsed, option) ? QString()
                                        : QString::fromUtf8("%1: \"%2\" não é um número válido.").arg(option, parsed.value(option));
    };
}

// A date as the shop writes it (20/12/2026), or as a script may (2026-12-20).
QDate dateArgument(const QString& text)
{
    // The first format that gives a real date wins, and both formats with slashes put the day
    // first: "3/4/2026" is 3 April. "2026-12-20" fails those two and is read by the third. Text
    // that fits none, or a day that does not exist such as 31/02/2026, ends in the invalid date
    // returned below.
    for (const QString& format : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("d/M/yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return {};
}

// Both ends of the period are required. The presence of the options is tested before their values,
// and a bad --from is told before a bad --to, so the operator gets one message at a time.
QString checkPayablesPeriod(const ParsedCommandLine& parsed)
{
    // An option that is present but empty passes this test and is caught below, since empty text
    // is not a valid date.
    if (!parsed.has(From) || !parsed.has(To))
        return QString::fromUtf8("%1 precisa de %2 D e %3 E.").arg(PrintPayables, From, To);
    for (const QString& option : {From, To})
        if (!dateArgument(parsed.value(option)).isValid())
            return QString::fromUtf8("%1: \"%2\" não é uma data (dd/mm/aaaa).").arg(option, parsed.value(option));
    return {};
}

// Adding an entry here is enough to give the program a new printout: commandOptions takes the
// options from this table, and runOstrel finds the entry by its option name.
const QList<Printout>& printouts()
{
    // Built once, on the first call, and the same object afterwards. runOstrel keeps a pointer to
    // an entry and compares addresses across two loops, which would break if each call returned a
    // new list.
    static const QList<Printout> list = {
        {{PrintQuote, QStringLiteral("N"), QString::fromUtf8("grava em PDF (--pdf ARQUIVO) o orçamento do pedido N")},
         {},
         checkNumber(PrintQuote),
         [](TTab& tab, const ParsedCommandLine& parsed) {
             // The number is dereferenced without a test because writePrintout calls make only
             // after checkNumber has accepted the same argument.
             QuoteReport quote(*tab.ADOConnection1, *tab.TbOstrel, *numberOf(parsed, PrintQuote));
             // Existence is asked before the layout, so an unknown number ends in the report's own
             // message and exit code 1 instead of a PDF.
             if (!quote.exists())
                 throw db::Error(quote.missingText());
             return quote.layOut();
         }},
        {{PrintPurchase, QStringLiteral("N"), QString::fromUtf8("grava em PDF (--pdf ARQUIVO) a compra N")},
         {},
         checkNumber(PrintPurchase),
         [](TTab& tab, const ParsedCommandLine& parsed) {
             // As with the quote, checkNumber has already proved that the number is there and
             // positive.
             PurchaseReport purchase(*tab.ADOConnection1, *tab.TbOstrel, *numberOf(parsed, PrintPurchase));
             if (!purchase.exists())
                 throw db::Error(purchase.missingText());
             return purchase.layOut();
         }},
        {{PrintPayables, {},
          QString::fromUtf8("grava em PDF (--pdf ARQUIVO) as contas a pagar, pendentes e pagas, com vencimento de D a E")},
         {{From, QStringLiteral("D"), QString::fromUtf8("a data inicial de --print-payables (dd/mm/aaaa)")},
          {To, QStringLiteral("E"), QString::fromUtf8("a data final de --print-payables (dd/mm/aaaa)")}},
         checkPayablesPeriod,
         [](TTab& tab, const ParsedCommandLine& parsed) {
             // The dates are parsed a second time from the same text; checkPayablesPeriod has
             // already made sure that both are valid.
             const auto period = payables::DuePeriod::between(dateArgument(parsed.value(From)), dateArgument(parsed.value(To)));
             return payablesReport(*tab.ADOConnection1, *tab.TbOstrel, period);
         }},
        {{QStringLiteral("--print-contacts"), {}, QString::fromUtf8("grava em PDF (--pdf ARQUIVO) a lista de contatos")},
         {},
         [](const ParsedCommandLine&) { return QString(); },
         [](TTab& tab, const ParsedCommandLine&) { return ContactListReport(*tab.ADOConnection1, *tab.TbOstrel).layOut(); }},
        {{QStringLiteral("--print-labels"), {},
          QString::fromUtf8("grava em PDF (--pdf ARQUIVO) as etiquetas com código de barras de todos os produtos ativos")},
         {},
         [](const ParsedCommandLine&) { return QString(); },
         [](TTab& tab, const ParsedCommandLine&) {
             // The label layout comes from the ini file and is judged before the products are
             // read, so a layout with a problem is refused without querying the database.
             const labels::LabelLayout layout = labels::LabelLayout::load(tab.settings().iniPath);
             if (const QString problem = layout.problem(); !problem.isEmpty())
                 throw db::Error(problem);
             const QList<labels::LabelProduct> products = labels::activeProducts(*tab.ADOConnection1);
             // An empty list is an error here, so the operator gets a reason rather than a file
             // without labels.
             if (products.isEmpty())
                 throw db::Error(QString::fromUtf8("Não há produtos ativos para imprimir etiquetas."));
             return labels::labelSheets(products, layout);
         }},
    };
    return list;
}

// Each name is written once, because the option table and the parsed.has and parsed.value lookups
// must agree on it to the letter.
const QString Help = QStringLiteral("--help");
const QString Version = QStringLiteral("--version");
const QString InitDatabase = QStringLiteral("--init-database");
const QString Demo = QStringLiteral("--demo");
const QString CopyToServer = QStringLiteral("--copy-to-server");
const QString ImportJet = QStringLiteral("--import-jet");
const QString BackupOption = QStringLiteral("--backup");
const QString ChangePassword = QStringLiteral("--change-password");
const QString Pdf = QStringLiteral("--pdf");

// The same list feeds the parser and the usage text, so an option cannot be accepted without also
// being described.
QList<CommandOption> commandOptions()
{
    // Each entry holds the option, the name of its value (empty when it takes none) and its help
    // text. The last member, set for --demo alone, marks a value that may be left out; runOstrel
    // then keeps the folder of the settings.
    QList<CommandOption> options{
        {InitDatabase, {},
         QString::fromUtf8("cria o banco de dados da configuração (o arquivo, ou as tabelas num banco vazio do servidor) e "
                           "termina")},
        {Demo, QStringLiteral("PASTA"),
         QString::fromUtf8("cria um banco de dados novo com uma loja de demonstração (na PASTA, ou na da configuração) e termina"),
         true},
        {CopyToServer, {},
         QString::fromUtf8("copia o arquivo do banco de dados para o banco vazio do servidor da configuração, confere a "
                           "cópia e termina")},
        {ImportJet, QStringLiteral("ARQUIVO"),
         QString::fromUtf8("importa o banco de dados do programa anterior (ARQUIVO) para o banco de dados novo da configuração "
                           "e termina")},
        {BackupOption, QStringLiteral("PASTA"),
         QString::fromUtf8("faz na PASTA o backup conferido do banco de dados (o arquivo, ou o do servidor) e termina")},
        {ChangePassword, {},
         QString::fromUtf8("altera a senha do arquivo do banco de dados (a senha nova digitada duas vezes no terminal, ou "
                           "a variável OSTREL_DB_NEW_PASSWORD) e termina")}};
    // The printouts' options and their companions, such as --from and --to, come from the table,
    // so nothing has to be added here for a new printout.
    for (const Printout& p : printouts())
        options << p.option << p.arguments;
    options << CommandOption{Pdf, QStringLiteral("ARQUIVO"), QString::fromUtf8("o arquivo PDF que uma opção --print-… grava")}
            << CommandOption{Help, {}, QString::fromUtf8("mostra estas opções")}
            << CommandOption{Version, {}, QString::fromUtf8("mostra a versão do programa")};
    return options;
}

// On the command line a message box has no one to answer it: messages go to
// the error stream and questions are answered "Não".
class ConsoleMessages : public ui::MessageService
{
public:
    // Each message ends with Qt::endl, which also flushes, so it is on the stream even if the
    // command goes on working for a while.
    explicit ConsoleMessages(QTextStream& err) : err_(err) {}
    void information(const QString& text) override { err_ << text << Qt::endl; }
    void warning(const QString& text) override { err_ << text << Qt::endl; }
    void error(const QString& text) override { err_ << text << Qt::endl; }
    bool question(const QString& text) override { err_ << text << Qt::endl; return false; }
    // Goes through question, so a confirmation is also written out and answered with false.
    bool confirm(const QString& text) override { return question(text); }

private:
    // Held by reference: the stream belongs to the caller and has to outlive this object.
    QTextStream& err_;
};

// Printing needs fonts, not a screen: without a display the printouts are
// made on Qt's offscreen platform.
void offscreenWithoutDisplay()
{
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // A platform chosen explicitly in QT_QPA_PLATFORM is kept; the offscreen one is set only when
    // neither an X11 nor a Wayland display is named. Qt reads the variable while the application
    // object is constructed, so a call after that has no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

// The settings of the command line's options, with what they hold that
// the program set aside told on err.
os::DatabaseSettings loadSettings(QTextStream& err)
{
    // applicationDirPath needs an application object, which is why each command makes one, when
    // there is none yet, before it calls this.
    os::DatabaseSettings settings = os::DatabaseSettings::load(QCoreApplication::applicationDirPath());
    for (const QString& notice : settings.notices)
        err << notice << Qt::endl;
    return settings;
}

// Runs one printout from its arguments to the written file. Wrong or missing arguments give 2,
// before any application or database is touched; a database or report that fails gives 1; a
// written file gives 0.
int writePrintout(int argc, char** argv, const Printout& printout, const ParsedCommandLine& parsed, QTextStream& out,
                  QTextStream& err)
{
    const QString name = printout.option.name;
    if (const QString wrong = printout.check(parsed); !wrong.isEmpty()) {
        err << wrong << Qt::endl;
        return 2;
    }
    // --pdf is tested for an empty value as well, since an empty path names no file to write.
    if (!parsed.has(Pdf) || parsed.value(Pdf).isEmpty()) {
        err << QString::fromUtf8("%1 grava um arquivo PDF: falta --pdf ARQUIVO.").arg(name) << Qt::endl;
        return 2;
    }
    offscreenWithoutDisplay();
    // Qt allows one application object per process, so a caller that already has one keeps it.
    // Otherwise it is made here and lives until the function returns, longer than the data module
    // declared below. It is a QGuiApplication because laying out text needs fonts.
    std::optional<QGuiApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    ConsoleMessages console(err);
    // While this object is in scope, what the data module says through ui::messages() goes to err
    // instead of to a message box.
    ui::ScopedMessageService messages(console);
    os::DatabaseSettings settings = loadSettings(err);
    // A missing file is told here, before the data module tries to open it. With a server set
    // there is no file to look for.
    if (!settings.server.isSet() && !QFileInfo::exists(settings.databasePath())) {
        err << QString::fromUtf8("O banco de dados não foi encontrado em: %1")
                   .arg(QDir::toNativeSeparators(settings.databasePath()))
            << Qt::endl;
        return 1;
    }
    if (!settings.server.isSet()) {
        // A printout only reads: beside a program that has the file open
        // (and holds its lock), the file is opened to read only.
        db::FileLock probe;
        // The lock is taken and given back at once, only to learn whether another program holds
        // it. InUse switches this run to read only; a different failure is passed over here, and
        // opening the database below decides the outcome.
        try {
            probe.acquire(settings.databasePath());
            probe.release();
        } catch (const db::DatabaseError& e) {
            if (e.kind() == db::DatabaseError::Kind::InUse)
                settings.readOnly = true;
        }
    }
    TTab tab(settings); // says itself why a database does not open
    if (!tab.ADOConnection1->isOpen())
        return 1;
    const QString path = parsed.value(Pdf);
    try {
        // The document is complete before writePdf is entered, because make runs as its argument.
        // A printout that throws, for example for an unknown number, therefore leaves the file at
        // path untouched.
        report::writePdf(printout.make(tab, parsed), path);
    } catch (const db::Error& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Arquivo gravado: %1").arg(QDir::toNativeSeparators(path)) << Qt::endl;
    return 0;
}

} // namespace

// The key of a database a command makes is the shop's to choose, never
// invented in silence: the settings' (the environment's), or typed twice on
// the terminal. Nothing, with the refusal told as refused(why), when there
// is neither or it is too weak.
std::optional<QString> newDatabasePassword(const os::DatabaseSettings& settings, QTextStream& out,
                                           const std::function<QString(const QString& why)>& refused)
{
    // A password in the settings wins over the terminal, so a script is never stopped by a prompt.
    // It is checked here with passwordProblem, passed as both the password and its repetition
    // since there was no second typing; a typed one is used as readNewPassword returns it.
    QString password = settings.password;
    if (password.isEmpty()) {
        // Without a terminal there is no one to type the password, so the command refuses at once
        // instead of waiting for input.
        if (!terminal::available()) {
            out << refused(QString::fromUtf8("falta a senha. Defina a variável OSTREL_DB_PASSWORD, ou rode o comando num "
                                             "terminal para digitá-la."))
                << '\n';
            return std::nullopt;
        }
        const std::optional<QString> typed = terminal::readNewPassword(out);
        if (!typed) {
            out << refused(QString::fromUtf8("a senha não foi digitada.")) << '\n';
            return std::nullopt;
        }
        password = *typed;
    } else if (const QString problem = shopkey::passwordProblem(password, password); !problem.isEmpty()) {
        out << refused(problem) << '\n';
        return std::nullopt;
    }
    return password;
}

// Two separate ways: with a server set, only its tables and starting rows are made and no key is
// asked for; otherwise a new file is made under a key the shop chose.
int initDatabase(os::DatabaseSettings& settings, QTextStream& out)
{
    if (settings.server.isSet()) {
        // The server's database: the administrator makes it (empty); the
        // program gives it its tables and starting rows.
        try {
            data::initServerDatabase(settings.server);
        } catch (const db::Error& e) {
            out << e.message() << '\n';
            return 1;
        }
        out << QStringLiteral("Banco de dados criado no servidor %1: %2\n").arg(settings.server.host, settings.server.name);
        return 0;
    }
    // Tested before the password is asked for, so no one types a new key twice only to be told
    // that the file is already there.
    if (QFileInfo::exists(settings.databasePath())) {
        out << QStringLiteral("O arquivo do banco de dados já existe e não foi alterado: %1\n")
                   .arg(QDir::toNativeSeparators(settings.databasePath()));
        return 1;
    }
    const std::optional<QString> chosen = newDatabasePassword(settings, out, [](const QString& why) {
        return QString::fromUtf8("Nenhum banco de dados foi criado: ") + why;
    });
    if (!chosen)
        return 1;
    const QString password = *chosen;
    try {
        // The folder may not exist on a first run, and the file cannot be created without it. The
        // password is stored only after createDatabase has returned, so a failed creation leaves
        // no key stored for a file that was not made.
        QDir().mkpath(settings.folder);
        data::createDatabase(settings.databasePath(), password);
        // Its settings go with it, in the folder it was made in.
        settings.storePassword(password);
    } catch (const db::Error& e) {
        out << e.message() << '\n';
        return 1;
    }
    out << QStringLiteral("Banco de dados criado: %1\n").arg(QDir::toNativeSeparators(settings.databasePath()));
    return 0;
}

int createDemo(os::DatabaseSettings& settings, const demo::DemoSize& size, QTextStream& out, QTextStream& err)
{
    // Creating the demo shop may speak through ui::messages(); here that goes to err, and a
    // question is answered with no.
    ConsoleMessages console(err);
    ui::ScopedMessageService messages(console);
    try {
        demo::createDemoShop(settings, size);
    } catch (const db::Error& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    out << QStringLiteral("Loja de demonstração criada: %1").arg(QDir::toNativeSeparators(settings.databasePath()))
        << Qt::endl;
    return 0;
}

int copyToServer(const os::DatabaseSettings& settings, QTextStream& out)
{
    // Each line is flushed as it is written, so the operator sees the copy advance and not one
    // block of text at the end.
    const auto progress = [&out](const QString& line) { out << line << Qt::endl; };
    try {
        // The counts come back only when the copy has completed; a failure throws past the success
        // text to the handler, which gives 1.
        const data::CopyCount copied = data::copyFileToServer(settings, progress);
        out << QString::fromUtf8("Cópia concluída: %1 tabelas, %2 linhas. O arquivo não foi alterado.")
                   .arg(copied.tables)
                   .arg(copied.rows)
            << Qt::endl;
    } catch (const db::Error& e) {
        out << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

int backupCommand(const os::DatabaseSettings& settings, const QString& folder, QTextStream& out, QTextStream& err)
{
    // An empty value is refused here, before any backup work begins, instead of being taken as the
    // current folder.
    if (folder.isEmpty()) {
        err << QString::fromUtf8("--backup precisa da PASTA que recebe o backup.") << Qt::endl;
        return 1;
    }
    try {
        // The day is passed in rather than read inside the backup, and the returned path is the
        // file actually made, which is the one told to the operator.
        const QString made = backup::backupInto(settings, folder, QDate::currentDate());
        out << QString::fromUtf8("Backup gravado e conferido: %1").arg(QDir::toNativeSeparators(made)) << Qt::endl;
    } catch (const db::Error& e) {
        err << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}

// The order of the questions matters: a file of the earlier program also exists at the path, so
// the plain test for existence would let it through as if it were the program's own. That is why
// it is recognised first.
bool offerNewDatabase(os::DatabaseSettings& settings, const demo::DemoSize& demoSize)
{
    // The earlier program's database at the path is offered for import
    // instead of being told unrecognised.
    if (isEarlierProgramFile(settings))
        return offerJetImport(settings);
    // A server's database is made with --init-database; the data module
    // says what is wrong when it does not open.
    if (settings.server.isSet() || QFileInfo::exists(settings.databasePath()))
        return true;
    // Reached only with no server set and no file at the path, the one case in which the operator
    // has to choose how to begin.
    return firstStart(settings, demoSize);
}

// The new password takes the same two ways as in newDatabasePassword, the environment first and
// then the terminal, but from a variable of its own, so the current password and the new one can
// both be given to one run.
int changePassword(os::DatabaseSettings& settings, QTextStream& out)
{
    // A server's password is not changed from here: the operator gets the explaining text and exit
    // code 1.
    if (settings.server.isSet()) {
        out << shopkey::serverPasswordText(settings.server) << Qt::endl;
        return 1;
    }
    // Only a password from the environment is checked below with passwordProblem, given twice
    // since nobody retyped it. An unset variable and an empty one both lead to the terminal.
    QString chosen = qEnvironmentVariable("OSTREL_DB_NEW_PASSWORD");
    if (chosen.isEmpty()) {
        if (!terminal::available()) {
            out << QString::fromUtf8("A senha não foi alterada: digite a senha nova num terminal, ou defina a variável "
                                     "OSTREL_DB_NEW_PASSWORD.")
                << Qt::endl;
            return 1;
        }
        const std::optional<QString> typed = terminal::readNewPassword(out);
        if (!typed) {
            out << QString::fromUtf8("A senha não foi alterada.") << Qt::endl;
            return 1;
        }
        chosen = *typed;
    } else if (const QString problem = shopkey::passwordProblem(chosen, chosen); !problem.isEmpty()) {
        out << QString::fromUtf8("A senha não foi alterada: ") << problem << Qt::endl;
        return 1;
    }
    try {
        shopkey::changePassword(settings, chosen);
    } catch (const db::Error& e) {
        out << e.message() << Qt::endl;
        return 1;
    }
    out << shopkey::changedText() << Qt::endl
        << QString::fromUtf8("Abra o programa e use \"Alterar senha do banco de dados\" para imprimir a folha de "
                             "recuperação, ou anote a senha nova em lugar seguro.")
        << Qt::endl;
    return 0;
}

// The settings carry the result: the dialogs may change the password in them, and the data module
// and the backup dialogs are then given what they hold, whether or not the key was changed.
void changePasswordOfOpenDatabase(os::DatabaseSettings& settings, TTab& tab, QWidget* parent)
{
    // Read before the connection is closed, because shopName gives an empty name once the table is
    // no longer active.
    const QString shop = shopName(tab);
    const bool wasOpen = tab.ADOConnection1->isOpen();
    // The file is copied whole under the new key: nothing of the program
    // may hold it meanwhile.
    if (!settings.server.isSet())
        tab.ADOConnection1->close();
    changePasswordInteractively(settings, shop, parent);
    // The data module gets the key before it is connected again; with the old one, a file whose
    // key has just changed would not open.
    tab.setPassword(settings.password);
    giveBackupTheKeyDialogs(settings, shop);
    // Reopens only what this function closed: a database that was closed before stays closed, and
    // a server's connection, which was left open, is not made a second time.
    if (wasOpen && !tab.ADOConnection1->isOpen())
        tab.connectDatabase();
}

void addProgramScreens()
{
    addRegisterScreens();
    addSalesScreens();
    addPurchasingScreens();
    addCashbookScreens();
    addPayablesScreens();
    addAgendaScreens();
}

int runOstrel(int argc, char** argv)
{
    // Some commands end their lines with a plain '\n', which stays in the stream's buffer. The two
    // streams flush when they are destroyed on return, after the command has finished.
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runOstrel(argc, argv, out, err);
}

int runOstrel(int argc, char** argv, QTextStream& out, QTextStream& err)
{
    // Names the user's data folder of an installed program (see
    // DatabaseSettings), the same for every option.
    QCoreApplication::setApplicationName(QStringLiteral("Ostrel"));
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QList<CommandOption> options = commandOptions();
    // Unknown options and malformed values come back as text in parsed.error and are refused
    // before anything else is looked at.
    const ParsedCommandLine parsed = parseCommandLine(arguments, options);
    const auto refuse = [&](const QString& why) {
        err << why << Qt::endl << Qt::endl << usageText(QStringLiteral("ostrel"), options) << Qt::flush;
        return 2;
    };
    if (!parsed.error.isEmpty())
        return refuse(parsed.error);
    // Help and version are answered before the checks on combinations, so "--help --demo" shows
    // the usage and creates nothing.
    if (parsed.has(Help)) {
        out << usageText(QStringLiteral("ostrel"), options) << Qt::flush;
        return 0;
    }
    if (parsed.has(Version)) {
        out << "ostrel " << OSTREL_VERSION << Qt::endl;
        return 0;
    }

    // Finds the one printout asked for. A second printout, or a command beside the first, is
    // refused, so at most one entry is left in the pointer.
    const Printout* printout = nullptr;
    for (const Printout& p : printouts())
        if (parsed.has(p.option.name)) {
            if (printout || parsed.has(InitDatabase) || parsed.has(Demo) || parsed.has(CopyToServer) || parsed.has(ImportJet)
                || parsed.has(BackupOption) || parsed.has(ChangePassword))
                return refuse(QString::fromUtf8("Uma opção de cada vez."));
            printout = &p;
        }
    // A companion option is accepted only with its own printout: --from alone, or with
    // --print-quote, is refused with "--from acompanha --print-payables.".
    for (const Printout& p : printouts())
        for (const CommandOption& argument : p.arguments)
            if (parsed.has(argument.name) && printout != &p)
                return refuse(QString::fromUtf8("%1 acompanha %2.").arg(argument.name, p.option.name));
    if (printout)
        return writePrintout(argc, argv, *printout, parsed, out, err);
    // Printouts have already returned at this point, so a --pdf still present has nothing to
    // write.
    if (parsed.has(Pdf))
        return refuse(QString::fromUtf8("--pdf acompanha uma opção --print-…."));

    // Counts the commands given: --demo together with --backup makes 2 and is refused, while 0
    // leads on to the main window.
    if (int(parsed.has(InitDatabase)) + int(parsed.has(Demo)) + int(parsed.has(CopyToServer)) + int(parsed.has(ImportJet))
            + int(parsed.has(BackupOption)) + int(parsed.has(ChangePassword)) > 1)
        return refuse(QString::fromUtf8("Uma opção de cada vez."));
    // With a file as the target, the key is chosen before the import starts, since the new file is
    // made under it. With a server set no key is asked for.
    if (parsed.has(ImportJet)) {
        std::optional<QCoreApplication> app;
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        os::DatabaseSettings settings = loadSettings(err);
        if (!settings.server.isSet()) {
            // The new file's key, as --init-database takes it; stored with
            // the settings once the import has made the file.
            const std::optional<QString> chosen = newDatabasePassword(settings, out, [](const QString& why) {
                return QString::fromUtf8("O banco de dados novo não foi criado: ") + why + QString::fromUtf8(" Nada foi gravado.");
            });
            if (!chosen)
                return 1;
            settings.password = *chosen;
        }
        const int imported = importJetCommand(settings, parsed.value(ImportJet), out);
        // The key is stored only after a successful import. If storing it fails, the reason is
        // told but the exit code stays 0, because the data has been imported.
        if (imported == 0 && !settings.server.isSet()) {
            try {
                settings.storePassword(settings.password);
            } catch (const db::Error& e) {
                out << e.message() << '\n';
            }
        }
        return imported;
    }
    if (parsed.has(BackupOption)) {
        // A QCoreApplication is enough here and needs no display. It is declared before the
        // settings are loaded and lives until the command has returned.
        std::optional<QCoreApplication> app;
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        return backupCommand(loadSettings(err), parsed.value(BackupOption), out, err);
    }
    if (parsed.has(ChangePassword)) {
        std::optional<QCoreApplication> app;
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        os::DatabaseSettings settings = loadSettings(err);
        return changePassword(settings, out);
    }
    if (parsed.has(CopyToServer)) {
        std::optional<QCoreApplication> app;
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        return copyToServer(loadSettings(err), out);
    }
    if (parsed.has(Demo)) {
        // The platform has to be chosen before the QApplication is constructed, so the offscreen
        // setting comes first. An application the caller already has is left as it is.
        std::optional<QApplication> app;
        if (!QCoreApplication::instance()) {
            offscreenWithoutDisplay();
            app.emplace(argc, argv);
        }
        os::DatabaseSettings settings = loadSettings(err);
        // A relative folder is resolved against the current one: "loja" run in /home/ana becomes
        // /home/ana/loja. Without a value the folder of the settings stays.
        if (!parsed.value(Demo).isEmpty())
            settings.folder = QDir(parsed.value(Demo)).absolutePath();
        return createDemo(settings, demo::DemoSize(), out, err);
    }
    if (parsed.has(InitDatabase)) {
        std::optional<QCoreApplication> app;
        if (!QCoreApplication::instance())
            app.emplace(argc, argv);
        os::DatabaseSettings settings = loadSettings(err);
        return initDatabase(settings, out);
    }

    // Reached when no option was given. This application object is made unconditionally, so the
    // caller must not already have one.
    QApplication app(argc, argv);
    // Painted meanwhile, for the main window's first paint.
    const BackgroundPicturePainting background;
    // Messages and questions in the program's message boxes.
    ui::DialogMessages dialogs;
    ui::ScopedMessageService dialogService(dialogs);
    ui::loadPortugueseTexts(app);
    // The program's own icon on the main window and every screen's title bar.
    QApplication::setWindowIcon(programIcon());

    // Loaded directly and not with loadSettings, because here the notices go to message boxes
    // instead of the error stream. The message service is already in place for them.
    os::DatabaseSettings settings = os::DatabaseSettings::load(QCoreApplication::applicationDirPath());
    for (const QString& notice : settings.notices)
        ui::messages().warning(notice);
    // With no database, the first start; closed without one, or without
    // the password of the one there, the program ends, having said so once.
    if (!offerNewDatabase(settings))
        return 0;
    // The data module lives longer than the main window: it is destroyed
    // after it, closing the database once no screen is left.
    TTab tab(settings, nullptr, TTab::Open::Later);
    // The data module was made without opening its database; this call opens it. When it gives up,
    // the run ends normally with 0, before any screen or menu is made.
    if (!connectAskingPassword(tab, settings)) {
        ui::messages().information(QString::fromUtf8("O banco de dados não foi aberto: sem a senha dele, nada pode ser lido "
                                                     "nem gravado. Abra o programa de novo e digite a senha da folha de "
                                                     "recuperação."));
        return 0;
    }
    report::systemPrinting().setTextPrinter(report::TextPrinterSettings::load(settings.iniPath));

    addProgramScreens();
    TFMenu menu(settings.iniPath);
    menu.setBackupDialog(&TFBackup::make);
    // Needs the open database, since the shop's name is read from its company record.
    giveBackupTheKeyDialogs(settings, shopName(tab));
    // The function holds references to locals of runOstrel. They stay valid because the menu can
    // call it only while the event loop below is running.
    menu.setPasswordChange([&settings, &tab, &menu] { changePasswordOfOpenDatabase(settings, tab, &menu); });
    menu.showMaximized();
    const int result = app.exec();
    // The main window has closed its screens: the database is closed here,
    // with the closing backup when the settings ask for it.
    closeWithBackup(tab, settings.iniPath);
    return result;
}
