/*
 * Makes backup copies of the database and restores them, from a modal dialog with one tab for
 * each. While the dialog lives the program's own connection is closed: opening, called at the end
 * of the constructor, loads the stored paths and disconnects, and closing connects again and
 * stores the paths. Backup and restore each branch on onServer: a database file goes through copy,
 * a server's database through the server functions. Since opening runs only in the constructor,
 * one dialog object serves one showing.
 */
#include "backup/Backup.h"

#include "backup/BackupFiles.h"
#include "backup/ServerBackup.h"
#include "data/Dados.h"
#include "platform/db/engine/FileCheck.h"
#include "platform/db/engine/Rekey.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Messages.h"
#include "platform/widgets/Forms.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString FolderCaption = QStringLiteral("Selecione a pasta de Destino");
const QString ReplaceQuestion = QStringLiteral("O Arquivo já Existe, deseja substituir?");
const QString Success = QStringLiteral("Copia Realizada com Sucesso!");

// Read-only unless asked otherwise: a path comes from the stored settings or a "Localizar" dialog,
// not from typing. Only the backup's name box is made editable.
QLineEdit* pathBox(QWidget* parent, const char* name, bool readOnly = true)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    box->setMinimumWidth(380);
    return box;
}

QPushButton* locateButton(QWidget* parent, const char* name, const QString& what)
{
    auto* button = new QPushButton(QStringLiteral("Localizar"), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(QStringLiteral("Localizar ") + what);
    // Enter in the name box must not press the first button of the tab.
    button->setAutoDefault(false);
    return button;
}

// A box with its label above it and, where it has one, its "Localizar"
// button beside it.
struct PathRow
{
    QString label;
    QLineEdit* box;
    QPushButton* locate = nullptr;
};

// Bold, wrapped text for the notice of a tab. Without a colour no style sheet is set and the label
// keeps that of the palette.
QLabel* note(QWidget* parent, const char* name, const QString& text, const QString& colour = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    if (!colour.isEmpty())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    label->setWordWrap(true);
    return label;
}

// The toolbar of large captioned buttons at the bottom of a tab.
class CaptionedToolBar : public QToolBar
{
public:
    CaptionedToolBar(QWidget* parent, const char* name)
        : QToolBar(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setMovable(false);
        setIconSize(QSize(24, 24));
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    QToolButton* add(const char* name, const QString& caption, int image)
    {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setIcon(ui::toolbarIcon(image));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Some captions are padded with spaces to widen the button; a screen reader gets the words
        // alone.
        button->setAccessibleName(caption.trimmed());
        button->setCursor(Qt::PointingHandCursor);
        addWidget(button);
        return button;
    }
};

// A tab: its boxes one under the other, the note below them and the
// toolbar at the bottom; the Tab key goes through the boxes and their
// buttons in that order.
void layOut(QWidget* page, const QList<PathRow>& rows, QLabel* note, QToolBar* bar)
{
    // Each row of boxes takes two grid rows, the label in the first and the box with its button in
    // the second. With three boxes the labels are in rows 0, 2 and 4, the buttons in 1, 3 and 5,
    // and the note in row 6 across both columns.
    auto* grid = new QGridLayout;
    QList<QWidget*> order;
    for (int i = 0; i < rows.size(); ++i) {
        widgets::addLabelled(grid, 2 * i, 0, rows[i].label, rows[i].box);
        order << rows[i].box;
        if (rows[i].locate) {
            grid->addWidget(rows[i].locate, 2 * i + 1, 1);
            order << rows[i].locate;
        }
    }
    grid->addWidget(note, 2 * int(rows.size()), 0, 1, 2);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(bar);
}

// One set of key dialogs for the whole program, empty until setKeyDialogs fills it. Being local to
// the function, it is created at first use, so callers do not depend on the order in which static
// objects are built.
TFBackup::KeyDialogs& keyDialogs()
{
    static TFBackup::KeyDialogs dialogs;
    return dialogs;
}

constexpr int ImageBackup = 78;
constexpr int ImageRestore = 74;
constexpr int ImageFolder = 79;
constexpr int ImageExit = 77;

} // namespace

TFBackup::TFBackup(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FBackup"));
    setWindowTitle(QStringLiteral("Kavendo - Backup"));
    setModal(true);

    // The tabs come first because their builders create the buttons connected below, and opening
    // comes last because it fills the boxes.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBackupTab(), QStringLiteral("Backup       "));
    PageControl1->addTab(buildRestoreTab(), QStringLiteral("Restaurar       "));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    // A fixed border: the dialog keeps the size of what it holds.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButLocOrigem, &QPushButton::clicked, this, ui::guard([this] { locateOrigem(); }));
    connect(ButLocDestino, &QPushButton::clicked, this, ui::guard([this] { locateDestino(); }));
    connect(ButCriarBackup, &QToolButton::clicked, this, ui::guard([this] { criarBackup(); }));
    connect(ButLocOrigemRest, &QPushButton::clicked, this, ui::guard([this] { locateOrigemRest(); }));
    connect(ButLocDestinoRest, &QPushButton::clicked, this, ui::guard([this] { locateDestinoRest(); }));
    connect(ButRestaurar, &QToolButton::clicked, this, ui::guard([this] { restaurar(); }));
    for (QToolButton* open : {ButAbrirPasta, ButAbrirPastaRest})
        connect(open, &QToolButton::clicked, this, ui::guard([this] { abrirPasta(); }));
    for (QToolButton* exit : {ButSair, ButSairRest})
        connect(exit, &QToolButton::clicked, this, &QDialog::reject);

    // Run guarded, so that a failure to read the stored paths is handled here and does not leave
    // the constructor as an exception.
    ui::runGuarded([this] { opening(); });
}

TFBackup::~TFBackup()
{
    // Destroyed without being closed (never shown): the program gets its
    // connection back all the same.
    if (!closed_)
        ui::runGuarded([this] { closing(); });
}

QWidget* TFBackup::buildBackupTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabBackup"));
    EdOrigem = pathBox(page, "EdOrigem");
    ButLocOrigem = locateButton(page, "ButLocOrigem", QStringLiteral("origem"));
    EdDestino = pathBox(page, "EdDestino");
    ButLocDestino = locateButton(page, "ButLocDestino", QStringLiteral("destino"));
    EdNomeBackup = pathBox(page, "EdNomeBackup", false);
    LbAviso = note(page, "LbAviso", QStringLiteral("Tenha sempre uma cópia do backup em lugar seguro."));
    LbSenha = new QLabel(QStringLiteral("A cópia abre somente com a senha do banco de dados: sem ela, nem neste nem em "
                                        "outro computador o backup pode ser restaurado. Guarde a folha de recuperação "
                                        "da senha junto com as cópias."),
                         page);
    LbSenha->setObjectName(QStringLiteral("LbSenha"));
    LbSenha->setWordWrap(true);
    ButFolha = new QPushButton(QStringLiteral("Folha de recuperação…"), page);
    ButFolha->setObjectName(QStringLiteral("ButFolha"));
    ButFolha->setAutoDefault(false);
    // Whether the button shows is settled when the dialog is built, so setKeyDialogs has to be
    // called before that. The click tests the function again before calling it.
    ButFolha->setVisible(bool(keyDialogs().offerRecoverySheet));
    connect(ButFolha, &QPushButton::clicked, this, ui::guard([this] {
        if (keyDialogs().offerRecoverySheet)
            keyDialogs().offerRecoverySheet(this);
    }));

    auto* bar = new CaptionedToolBar(page, "ToolBarBackup");
    ButCriarBackup = bar->add("ButCriarBackup", QStringLiteral("Criar Backup"), ImageBackup);
    ButAbrirPasta = bar->add("ButAbrirPasta", QStringLiteral("  Abrir Pasta Backup  "), ImageFolder);
    ButSair = bar->add("ButSair", QStringLiteral("Sair"), ImageExit);
    layOut(page,
           {{QStringLiteral("Origem"), EdOrigem, ButLocOrigem}, {QStringLiteral("Destino"), EdDestino, ButLocDestino},
            {QStringLiteral("Nome do Backup"), EdNomeBackup}},
           LbAviso, bar);
    // The reminder of the key under the note.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    // layOut has placed the grid at 0, the stretch at 1 and the toolbar at 2. Inserting at 1 and
    // then at 2 puts both widgets between the grid and the stretch, so they stay close to the
    // note. The cast relies on layOut giving the page a QVBoxLayout.
    layout->insertWidget(1, LbSenha);
    layout->insertWidget(2, ButFolha, 0, Qt::AlignLeft);
    return page;
}

QWidget* TFBackup::buildRestoreTab()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabRestaurar"));
    EdOrigemRest = pathBox(page, "EdOrigemRest");
    ButLocOrigemRest = locateButton(page, "ButLocOrigemRest", QStringLiteral("backup"));
    EdDestinoRest = pathBox(page, "EdDestinoRest");
    ButLocDestinoRest = locateButton(page, "ButLocDestinoRest", QStringLiteral("pasta do sistema"));
    EdArquivo = pathBox(page, "EdArquivo");
    // The restored file's name is fixed: the box only shows it, and restaurar builds its target
    // from the same constant.
    EdArquivo->setText(backup::RestoredFileName);
    LbAvisoRest = note(page, "LbAvisoRest", QStringLiteral("Ao restaurar o backup os dados serão atualizados para a data do arquivo."),
                       QStringLiteral("purple"));

    auto* bar = new CaptionedToolBar(page, "ToolBarRestaurar");
    ButRestaurar = bar->add("ButRestaurar", QStringLiteral("Restaurar"), ImageRestore);
    ButAbrirPastaRest = bar->add("ButAbrirPastaRest", QStringLiteral("  Abrir Pasta Backup  "), ImageFolder);
    ButSairRest = bar->add("ButSairRest", QStringLiteral("Sair"), ImageExit);
    layOut(page,
           {{QStringLiteral("Origem (Backup)"), EdOrigemRest, ButLocOrigemRest},
            {QStringLiteral("Destino (Pasta do Sistema)"), EdDestinoRest, ButLocDestinoRest},
            {QStringLiteral("Arquivo Atualizado"), EdArquivo}},
           LbAvisoRest, bar);
    return page;
}

// Fills the boxes and then lets go of the database. The order matters: the stored paths are read
// through the connection, so it can be closed only at the end.
void TFBackup::opening()
{
    EdNomeBackup->setText(onServer() ? backup::serverBackupNameOf(QDate::currentDate())
                                     : backup::backupNameOf(QDate::currentDate()));
    db::Connection* connection = Tab->ADOConnection1;
    // Noted before anything that can fail, so that closing knows to connect again even if the
    // reading below breaks off. If there was no connection to begin with, closing neither connects
    // nor stores paths, and the empty boxes do not replace what is stored.
    reconnect_ = connection->isOpen();
    if (!reconnect_)
        return;
    // Read afresh: the shared table shows the record as it was opened.
    db::Dataset* company = Tab->TbOstrel;
    company->close();
    company->open();
    if (!company->isEmpty()) {
        EdOrigem->setText(company->field(QStringLiteral("BackupOrig")).asString());
        EdDestino->setText(company->field(QStringLiteral("BackupDest")).asString());
    }
    company->close();
    // A shop that never chose one backs up the database in use (a chosen
    // file that is gone is told as such when copied).
    if (EdOrigem->text().trimmed().isEmpty() && !Tab->settings().server.isSet())
        EdOrigem->setText(QDir::toNativeSeparators(Tab->settings().databasePath()));
    // Nothing of the program holds the file while it is copied: the file
    // alone then holds every committed change.
    connection->close();
}

// Undoes opening: connects again and stores the two paths in the company's record. It runs once,
// from done or, if the dialog was never closed, from the destructor.
void TFBackup::closing()
{
    // Set before the work, so that an error below does not make the destructor run it all a second
    // time.
    closed_ = true;
    if (!reconnect_)
        return;
    Tab->connectDatabase(); // tells the operator itself when it cannot
    db::Dataset* company = Tab->TbOstrel;
    // opening left the company table closed, so the paths are stored only if connecting has opened
    // it again and it holds a record.
    if (!Tab->ADOConnection1->isOpen() || !company->isActive() || company->isEmpty())
        return;
    try {
        company->edit();
        company->field(QStringLiteral("BackupOrig")).setString(EdOrigem->text());
        company->field(QStringLiteral("BackupDest")).setString(EdDestino->text());
        company->post();
    } catch (...) {
        // The table is shared with the rest of the program, so a failed edit is cancelled before
        // the error goes on; otherwise the row would stay in edit for whoever uses it next.
        if (company->isEditing())
            company->cancel();
        throw;
    }
}

// Replaces both functions at once, for every dialog. The recovery sheet is looked up when a dialog
// is built, the password question only when a restore needs it.
void TFBackup::setKeyDialogs(KeyDialogs dialogs)
{
    keyDialogs() = std::move(dialogs);
}

// "Sair", Esc and the window's close button all end here through QDialog::reject, so this one
// place gives the connection back whichever way the operator leaves.
void TFBackup::done(int result)
{
    if (!closed_)
        ui::runGuarded([this] { closing(); });
    QDialog::done(result);
}

void TFBackup::locateOrigem()
{
    const QString file = ui::desktop().openFileName(QStringLiteral("Localizar"), EdOrigem->text(), QStringLiteral("Alpha (*.mdb)"));
    // An empty name means the operator gave up the choice, and the box keeps its path. The other
    // "Localizar" methods do the same.
    if (!file.isEmpty())
        EdOrigem->setText(QDir::toNativeSeparators(file));
}

void TFBackup::locateDestino()
{
    const QString folder = ui::desktop().folderName(FolderCaption, EdDestino->text());
    if (!folder.isEmpty())
        EdDestino->setText(QDir::toNativeSeparators(folder));
}

// The search starts in the folder backups are written to, and the file type offered depends on
// whether the database is on a server or in a file.
void TFBackup::locateOrigemRest()
{
    const QString file = ui::desktop().openFileName(QStringLiteral("Localizar"), EdDestino->text(),
                                                       onServer() ? QStringLiteral("Alpha (*.dump)") : QStringLiteral("Alpha (*.bkp)"));
    if (!file.isEmpty())
        EdOrigemRest->setText(QDir::toNativeSeparators(file));
    // The system's folder: where the program keeps its database.
    if (EdDestinoRest->text().isEmpty())
        EdDestinoRest->setText(QDir::toNativeSeparators(QDir(Tab->settings().folder).absolutePath() + QLatin1Char('/')));
}

void TFBackup::locateDestinoRest()
{
    const QString folder = ui::desktop().folderName(FolderCaption, EdDestinoRest->text());
    if (!folder.isEmpty())
        EdDestinoRest->setText(QDir::toNativeSeparators(folder));
}

bool TFBackup::onServer() const
{
    return Tab->settings().server.isSet();
}

// Copies the database file to the chosen folder under the typed name. "D:\copias" and " loja.bkp "
// give the target D:/copias/loja.bkp: separators are turned to Qt's form and the name loses its
// outer spaces. Each missing or refused entry ends the action with its own message before any file
// is touched.
void TFBackup::criarBackup()
{
    if (onServer())
        return criarBackupServidor();
    if (EdOrigem->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Origem\" o arquivo do banco de dados a copiar."));
    if (EdDestino->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Destino\" a pasta que recebe o backup."));
    if (const QString refusal = backup::nameRefusal(EdNomeBackup->text()); !refusal.isEmpty())
        return ui::messages().warning(refusal);
    const QString target = QDir(QDir::fromNativeSeparators(EdDestino->text())).filePath(EdNomeBackup->text().trimmed());
    if (copy(QDir::fromNativeSeparators(EdOrigem->text()), target, Tab->settings().password))
        ui::messages().information(Success);
}

// Restores a copy under a fixed name in the chosen folder, in four steps: check the entries, find
// a password that opens the copy, check the copy itself, then copy it. The closing message tells
// the operator how to put the restored file in use, since the program does not do that itself.
void TFBackup::restaurar()
{
    if (onServer())
        return restaurarServidor();
    if (EdOrigemRest->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Origem (Backup)\" o arquivo de backup a restaurar."));
    if (EdDestinoRest->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Destino (Pasta do Sistema)\" a pasta que recebe o arquivo restaurado."));
    const QString target = QDir::cleanPath(QDir(QDir::fromNativeSeparators(EdDestinoRest->text())).filePath(backup::RestoredFileName));
    const QString source = QDir::fromNativeSeparators(EdOrigemRest->text());
    // The chosen copy is checked first, before anything is asked or
    // replaced: a copy made under an earlier password asks for it, and a
    // damaged one is named as the bad file.
    QString password = Tab->settings().password;
    // The file test comes first, so that a missing file is not met with a question for its
    // password; checkDatabaseCopy reports it instead. The question also needs a dialog to have
    // been set.
    if (QFileInfo(source).isFile() && !db::passwordOpens(source, password) && keyDialogs().askCopyPassword) {
        const std::optional<QString> typed = keyDialogs().askCopyPassword(source, this);
        // No answer means the operator gave up, so the restore ends without a message. An answer
        // is not tried here: checkDatabaseCopy is what refuses a wrong password.
        if (!typed)
            return;
        password = *typed;
    }
    try {
        db::checkDatabaseCopy(source, password);
    } catch (const db::Error& e) {
        // Both texts go in with one arg call, so a path that happens to contain "%2" is not taken
        // for a placeholder.
        return ui::messages().error(QStringLiteral("A cópia de backup escolhida não pode ser restaurada, e nada foi "
                                                   "alterado:\n%1\n\n%2\n\nEscolha outra cópia de backup.")
                                        .arg(QDir::toNativeSeparators(source), e.message()));
    }
    // copy has already shown its error, or the operator has declined to replace the file, so
    // nothing more is said.
    if (!copy(source, target, password))
        return;
    const QString database = QDir::toNativeSeparators(Tab->settings().databasePath());
    ui::messages().information(
        Success
        + QStringLiteral("\n\nO backup foi restaurado em:\n%1\n\n"
                         "O banco de dados em uso não foi alterado:\n%2\n\n"
                         "Para trabalhar com os dados restaurados, feche o programa, guarde o %3 atual em lugar seguro "
                         "e coloque o arquivo restaurado no lugar dele, com o nome %3.")
              .arg(QDir::toNativeSeparators(target), database, QString::fromLatin1(os::DatabaseSettings::FileName)));
}

// Shared by backup and restore of a database file. Returns true only when the copy went through.
// On false the operator has either declined to replace the target or already seen the error, so
// callers stay silent.
bool TFBackup::copy(const QString& source, const QString& target, const QString& password)
{
    // Yes is passed on only after the operator agreed to replace the file. If no file was there at
    // the time of the check, No is passed, because nobody was asked.
    os::Overwrite overwrite = os::Overwrite::No;
    if (QFileInfo::exists(target)) {
        if (!ui::messages().question(ReplaceQuestion))
            return false;
        overwrite = os::Overwrite::Yes;
    }
    // A bar for a copy that takes more than a moment (a large file, a slow
    // memory stick): the copy, then its reading back.
    QProgressDialog bar(QStringLiteral("Copiando e conferindo o arquivo..."), QString(), 0, 1000, this);
    bar.setWindowTitle(windowTitle());
    bar.setWindowModality(Qt::WindowModal);
    bar.setMinimumDuration(500);
    bar.setCancelButton(nullptr);
    const auto progress = [&bar](qint64 done, qint64 total) {
        // Scales bytes to the bar's 1000 steps: 50 MB of 200 MB gives 250. Multiplying first
        // matters, since in whole numbers 50 / 200 would be 0 until the end. A total of 0 leaves
        // the bar at its start instead of dividing by zero.
        bar.setValue(total > 0 ? int(done * 1000 / total) : 0);
    };
    try {
        backup::copyDatabase(source, target, password, overwrite, progress);
    } catch (const db::Error& e) {
        // Takes the bar down first, so that it does not stand beside the error message.
        bar.reset();
        ui::messages().error(e.message());
        return false;
    }
    return true;
}

// On a server the copy is the server's own (pg_dump), into the chosen
// folder under the day's name; the database in use stays as it is.
void TFBackup::criarBackupServidor()
{
    if (EdDestino->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Destino\" a pasta que recebe o backup."));
    if (const QString refusal = backup::nameRefusal(EdNomeBackup->text()); !refusal.isEmpty())
        return ui::messages().warning(refusal);
    const QString target = QDir(QDir::fromNativeSeparators(EdDestino->text())).filePath(EdNomeBackup->text().trimmed());
    // As in copy, replacing an existing file needs the operator's agreement. No progress bar is
    // shown here, as the dump is called without a progress function.
    os::Overwrite overwrite = os::Overwrite::No;
    if (QFileInfo::exists(target)) {
        if (!ui::messages().question(ReplaceQuestion))
            return;
        overwrite = os::Overwrite::Yes;
    }
    try {
        backup::dumpServerDatabase(Tab->settings().server, target, overwrite);
    } catch (const db::Error& e) {
        return ui::messages().error(e.message());
    }
    ui::messages().information(Success);
}

// A server's backup is loaded into an empty database of the server beside
// the one in use (backup::restoredDatabaseName), never over it.
void TFBackup::restaurarServidor()
{
    if (EdOrigemRest->text().isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Origem (Backup)\" o arquivo de backup a restaurar."));
    const db::ServerSettings& server = Tab->settings().server;
    // The name is worked out once, so that the database loaded and the one named in the message
    // are the same. The destination folder on the tab plays no part here.
    const QString database = backup::restoredDatabaseName(server);
    try {
        backup::restoreServerDatabase(server, QDir::fromNativeSeparators(EdOrigemRest->text()), database);
    } catch (const db::Error& e) {
        return ui::messages().error(e.message());
    }
    ui::messages().information(
        Success
        + QStringLiteral("\n\nO backup foi carregado no banco de dados \"%1\" do servidor %2.\n\n"
                         "O banco de dados em uso (\"%3\") não foi alterado. Para trabalhar com os dados restaurados, "
                         "feche o programa e indique Nome=%1 na seção [Banco] do ostrel.ini.")
              .arg(database, server.host, server.name));
}

// Serves the button of both tabs, and on either one opens the folder in "Destino" of the backup
// tab, not the folder restored to. The folder is checked first, so that a memory stick taken out
// gets a clear message.
void TFBackup::abrirPasta()
{
    const QString folder = QDir::fromNativeSeparators(EdDestino->text());
    if (folder.isEmpty())
        return ui::messages().warning(QStringLiteral("Escolha em \"Destino\" a pasta do backup."));
    if (!QFileInfo(folder).isDir())
        return ui::messages().warning(QStringLiteral("A pasta do backup não existe:\n") + QDir::toNativeSeparators(folder));
    ui::desktop().openFolder(folder);
}
