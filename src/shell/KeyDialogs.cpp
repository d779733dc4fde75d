/*
 * Asks for, chooses and changes the password that opens the shop's database, and offers a sheet to
 * keep it by. One widget takes a new password and another shows the sheet; the dialogs wrap them,
 * and the free functions run the dialogs in order. A new password must pass its checks before its
 * dialog accepts, and the sheet comes after that. An existing password is asked for in a loop that
 * ends when one is accepted or the operator cancels. A db::Error from saving, storing or changing
 * is caught here and shown as a message.
 */
#include "shell/KeyDialogs.h"

#include "backup/Backup.h"
#include "data/Dados.h"
#include "platform/db/engine/Rekey.h"
#include "platform/db/values/Errors.h"
#include "platform/report/Paint.h"
#include "platform/report/Printing.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The typed text is masked. The accessible name is set to the same string as the object name,
// because the box has no text of its own for a screen reader to announce.
QLineEdit* secretBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setAccessibleName(QString::fromLatin1(name));
    return box;
}

} // namespace

NewPasswordBox::NewPasswordBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NovaSenha"));
    EdSenha = secretBox(this, "EdSenha");
    EdSenhaRepetida = secretBox(this, "EdSenhaRepetida");
    // The hint for empty text is shown from the start, as textChanged does not fire until
    // something is typed.
    LbForca = new QLabel(shopkey::strengthHint({}), this);
    LbForca->setObjectName(QStringLiteral("LbForca"));
    LbForca->setWordWrap(true);
    ButGerarSenha = button(this, "ButGerarSenha", QString::fromUtf8("Gerar uma senha"));
    auto* form = new QFormLayout(this);
    form->addRow(QString::fromUtf8("Senha (pelo menos %1 caracteres)").arg(shopkey::MinimumLength), EdSenha);
    form->addRow(QString::fromUtf8("Repita a senha"), EdSenhaRepetida);
    form->addRow(QString(), LbForca);
    form->addRow(QString(), ButGerarSenha);
    // textChanged also fires on setText, so the hint follows a generated password as well as a
    // typed one.
    connect(EdSenha, &QLineEdit::textChanged, this, [this](const QString& text) { LbForca->setText(shopkey::strengthHint(text)); });
    connect(ButGerarSenha, &QPushButton::clicked, this, [this] {
        const QString generated = os::DatabaseSettings::generatePassword();
        // Both boxes get the same text, so the repetition matches without the operator typing
        // anything.
        for (QLineEdit* box : {EdSenha, EdSenhaRepetida}) {
            box->setText(generated);
            box->setEchoMode(QLineEdit::Normal); // a generated password is shown, to be written down
        }
    });
}

QString NewPasswordBox::password() const
{
    return EdSenha->text();
}

// An empty result means the pair can be used. TFAlterarSenha tests this before accepting, so code
// that runs after an accepted dialog reads password() without checking again.
QString NewPasswordBox::problem() const
{
    return shopkey::passwordProblem(EdSenha->text(), EdSenhaRepetida->text());
}

RecoverySheetBox::RecoverySheetBox(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FolhaRecuperacao"));
    auto* intro = new QLabel(QString::fromUtf8("Esta é a senha do banco de dados. Sem ela, nem o banco de dados nem "
                                               "nenhuma cópia de backup pode ser aberta. Imprima ou salve a folha de "
                                               "recuperação e guarde-a em lugar seguro."),
                             this);
    intro->setWordWrap(true);
    EdSenhaMostrada = new QLineEdit(this);
    EdSenhaMostrada->setObjectName(QStringLiteral("EdSenhaMostrada"));
    EdSenhaMostrada->setAccessibleName(QString::fromUtf8("Senha do banco de dados"));
    EdSenhaMostrada->setReadOnly(true);
    ButSalvarFolha = button(this, "ButSalvarFolha", QString::fromUtf8("Salvar PDF…"));
    ButImprimirFolha = button(this, "ButImprimirFolha", QString::fromUtf8("Imprimir…"));
    CkGuardada = new QCheckBox(QString::fromUtf8("Guardei a senha em lugar seguro"), this);
    CkGuardada->setObjectName(QStringLiteral("CkGuardada"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(EdSenhaMostrada);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButSalvarFolha);
    buttons->addWidget(ButImprimirFolha);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(CkGuardada);
    connect(ButSalvarFolha, &QPushButton::clicked, this, ui::guard([this] { save(); }));
    connect(ButImprimirFolha, &QPushButton::clicked, this, ui::guard([this] { print(); }));
    // The tick is passed on as the widget's own signal, so that a dialog around it can enable its
    // button without knowing the check box.
    connect(CkGuardada, &QCheckBox::toggled, this, &RecoverySheetBox::keptChanged);
}

// Call this before the sheet is shown: saving and printing build the sheet from facts_ at the
// moment of the click, so they use the last facts given.
void RecoverySheetBox::setFacts(const shopkey::RecoveryFacts& facts)
{
    facts_ = facts;
    EdSenhaMostrada->setText(facts.password);
    // The tick vouches for one particular password, so new facts take it back. If it was set, this
    // also emits keptChanged(false), which disables a button connected to it.
    CkGuardada->setChecked(false);
}

bool RecoverySheetBox::kept() const
{
    return CkGuardada->isChecked();
}

void RecoverySheetBox::save()
{
    QString filter;
    const QString path = report::printing().saveFileName(QString::fromUtf8("Salvar a folha de recuperação"),
                                                         QString::fromUtf8("Folha de recuperação.pdf"),
                                                         {QStringLiteral("PDF (*.pdf)")}, &filter);
    // An empty path means the operator cancelled the file choice; nothing is written and nothing
    // is said.
    if (path.isEmpty())
        return;
    try {
        // The sheet holds the key: written readable by its owner only.
        report::writePdf(shopkey::recoverySheet(facts_), path);
    } catch (const db::Error& e) {
        // Returning here keeps the message below, which says the sheet was written, from following
        // a failed write.
        return ui::messages().error(e.message());
    }
    ui::messages().information(QString::fromUtf8("Folha de recuperação gravada em:\n%1\n\nImprima-a e apague o arquivo, ou "
                                                 "guarde-o num pendrive fora do computador.")
                                   .arg(QDir::toNativeSeparators(path)));
}

void RecoverySheetBox::print()
{
    report::printing().preview(shopkey::recoverySheet(facts_));
}

TFSenhaBanco::TFSenhaBanco(const QString& database, QWidget* parent, const QString& intro)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFSenhaBanco"));
    setWindowTitle(QString::fromUtf8("Senha do banco de dados"));
    // The arg() applies to the second string alone, so a %1 inside a given intro would stay as it
    // is. The path is always appended after the intro, whichever intro is used.
    LbBanco = new QLabel((intro.isEmpty() ? QString::fromUtf8("A senha guardada neste computador não abre o banco de dados:")
                                          : intro)
                             + QString::fromUtf8("\n%1\n\nDigite a senha do banco de dados (a da folha de recuperação).")
                                   .arg(QDir::toNativeSeparators(database)),
                         this);
    LbBanco->setObjectName(QStringLiteral("LbBanco"));
    LbBanco->setWordWrap(true);
    EdSenha = secretBox(this, "EdSenha");
    CkLembrar = new QCheckBox(QString::fromUtf8("Lembrar neste computador"), this);
    CkLembrar->setObjectName(QStringLiteral("CkLembrar"));
    CkLembrar->setChecked(true);
    ButOk = button(this, "ButOk", QStringLiteral("OK"));
    // Makes Enter in the password box submit the dialog.
    ButOk->setDefault(true);
    ButCancelar = button(this, "ButCancelar", QStringLiteral("Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbBanco);
    auto* form = new QFormLayout;
    form->addRow(QString::fromUtf8("Senha"), EdSenha);
    layout->addLayout(form);
    layout->addWidget(CkLembrar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButOk);
    buttons->addWidget(ButCancelar);
    layout->addLayout(buttons);
    connect(ButOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFSenhaBanco::password() const
{
    return EdSenha->text();
}

bool TFSenhaBanco::remember() const
{
    return CkLembrar->isChecked();
}

// Each round makes a new dialog, so a refused password is not left in the box and CkLembrar is
// ticked again. For example, a wrong password and then a right one give one warning, two dialogs,
// and the second text returned.
std::optional<QString> askFilePassword(const QString& path, QWidget* parent, bool* remember, const QString& intro,
                                       const PasswordTest& opens)
{
    for (;;) {
        TFSenhaBanco dialog(path, parent, intro);
        ui::showModal(dialog);
        if (dialog.result() != QDialog::Accepted)
            return std::nullopt;
        // A given test replaces db::passwordOpens altogether, and it may have effects of its own:
        // connectAskingPassword passes one that really opens the database. The right password is
        // therefore tested once, and the test's work stands when the loop ends.
        if (opens ? opens(dialog.password()) : db::passwordOpens(path, dialog.password())) {
            // Written on success alone; after a cancel the caller's variable keeps the value it
            // had.
            if (remember)
                *remember = dialog.remember();
            return dialog.password();
        }
        ui::messages().warning(QString::fromUtf8("Esta senha não abre o banco de dados. Confira a folha de recuperação "
                                                 "(letras maiúsculas e minúsculas contam) e tente de novo."));
    }
}

// The stored password is tried first, and a dialog appears only if the key is refused. A true
// result means the key was not refused, which is not the same as the database being open.
bool connectAskingPassword(TTab& tab, os::DatabaseSettings& settings, QWidget* parent)
{
    if (tab.connectUnlessKeyRefused())
        return true;
    bool remember = false;
    const std::optional<QString> typed = askFilePassword(settings.databasePath(), parent, &remember, {},
                                                         [&tab](const QString& password) {
                                                             // The password has to be in the data module before
                                                             // the connection is tried, since
                                                             // connectUnlessKeyRefused takes no argument.
                                                             tab.setPassword(password);
                                                             return tab.connectUnlessKeyRefused();
                                                         });
    if (!typed) {
        // The last refused attempt is still in the data module, so the password from the settings
        // is put back.
        tab.setPassword(settings.password);
        return false;
    }
    // Both copies are updated, the file's and the server's, so the settings agree with what the
    // data module now uses. This holds for the running program even when the operator does not
    // want it remembered.
    settings.password = *typed;
    settings.server.password = *typed;
    if (remember) {
        try {
            settings.storePassword(*typed);
        } catch (const db::Error& e) {
            // Failing to store the password is only a warning: the connection attempt has already
            // passed, so the result stays true.
            ui::messages().warning(e.message());
        }
    }
    return true;
}

TFAlterarSenha::TFAlterarSenha(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFAlterarSenha"));
    setWindowTitle(QString::fromUtf8("Alterar senha do banco de dados"));
    auto* intro = new QLabel(QString::fromUtf8("A senha nova passa a abrir o banco de dados. As cópias de backup já "
                                               "feitas continuam abrindo somente com a senha antiga."),
                             this);
    intro->setWordWrap(true);
    // chooseNewShopPassword finds this label by its name to change the text; rename it in both
    // places, or the new database gets the wrong introduction.
    intro->setObjectName(QStringLiteral("LbIntro"));
    Senha = new NewPasswordBox(this);
    ButOk = button(this, "ButOk", QString::fromUtf8("Alterar"));
    ButCancelar = button(this, "ButCancelar", QStringLiteral("Cancelar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(Senha);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButOk);
    buttons->addWidget(ButCancelar);
    layout->addLayout(buttons);
    // With a problem the dialog stays open and the boxes keep their text, so the operator can
    // correct it. accept() is reached only when problem() is empty.
    connect(ButOk, &QPushButton::clicked, this, [this] {
        if (const QString problem = Senha->problem(); !problem.isEmpty())
            return ui::messages().warning(problem);
        accept();
    });
    connect(ButCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFFolhaRecuperacao::TFFolhaRecuperacao(const shopkey::RecoveryFacts& facts, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFFolhaRecuperacao"));
    setWindowTitle(QString::fromUtf8("Folha de recuperação da senha"));
    Folha = new RecoverySheetBox(this);
    Folha->setFacts(facts);
    ButContinuar = button(this, "ButContinuar", QStringLiteral("Continuar"));
    // The box starts unticked and sends no signal for that, so the button has to be disabled by
    // hand; from then on keptChanged drives it in both directions.
    ButContinuar->setEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Folha);
    layout->addWidget(ButContinuar, 0, Qt::AlignRight);
    connect(Folha, &RecoverySheetBox::keptChanged, ButContinuar, &QPushButton::setEnabled);
    connect(ButContinuar, &QPushButton::clicked, this, &QDialog::accept);
}

bool changePasswordInteractively(os::DatabaseSettings& settings, const QString& shop, QWidget* parent)
{
    // A server's password is not changed from here: the operator is shown a text about it and the
    // result is false.
    if (settings.server.isSet()) {
        ui::messages().information(shopkey::serverPasswordText(settings.server));
        return false;
    }
    TFAlterarSenha ask(parent);
    ui::showModal(ask);
    if (ask.result() != QDialog::Accepted)
        return false;
    const QString chosen = ask.Senha->password();
    try {
        // The whole file is copied and checked: seconds for a large shop.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard ends with the try block, before the catch body runs, so the error message
        // appears with the normal pointer and not the waiting one.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        shopkey::changePassword(settings, chosen);
    } catch (const db::Error& e) {
        // The file has the new key when only storing it failed: the sheet
        // is offered all the same.
        ui::messages().error(e.message());
        // Tells the two kinds of failure apart by trying the new password on the file. If it does
        // not open, the change did not happen and no sheet is due; if it does, the file already
        // depends on it and the operator must still get the sheet.
        if (!db::passwordOpens(settings.databasePath(), chosen))
            return false;
        settings.password = chosen;
    }
    // One sheet object serves all rounds of the loop, so its tick survives between showings.
    // Closing the window with the box unticked brings it back; closing it once ticked is enough,
    // even without ButContinuar.
    TFFolhaRecuperacao sheet({chosen, shop, settings.databasePath()}, parent);
    // Nothing goes on until the operator says the password is kept.
    do
        ui::showModal(sheet);
    while (!sheet.Folha->kept());
    ui::messages().information(shopkey::changedText());
    return true;
}

// Only the choice is made here: nothing is stored and no database is touched, which is left to the
// caller. The operator can cancel in the first dialog alone; once the password is accepted, the
// sheet returns until it is ticked as kept.
std::optional<QString> chooseNewShopPassword(const QString& shop, const QString& database, QWidget* parent)
{
    TFAlterarSenha ask(parent);
    ask.setWindowTitle(QString::fromUtf8("Senha do banco de dados novo"));
    // The constructor's text speaks of changing an existing password and of older backups, which
    // does not fit a database about to be made.
    if (auto* intro = ask.findChild<QLabel*>(QStringLiteral("LbIntro")))
        intro->setText(QString::fromUtf8("A senha abre o banco de dados novo e todas as suas cópias de backup: sem ela, "
                                         "nada disso abre. Escolha uma, ou gere uma, e guarde a folha de recuperação."));
    ui::showModal(ask);
    if (ask.result() != QDialog::Accepted)
        return std::nullopt;
    const QString chosen = ask.Senha->password();
    TFFolhaRecuperacao sheet({chosen, shop, database}, parent);
    // Nothing goes on until the operator says the password is kept.
    do
        ui::showModal(sheet);
    while (!sheet.Folha->kept());
    return chosen;
}

void giveBackupTheKeyDialogs(const os::DatabaseSettings& settings, const QString& shop)
{
    TFBackup::KeyDialogs dialogs;
    // No test is passed, so each attempt is tried on the copy's own file and the open database is
    // not involved.
    dialogs.askCopyPassword = [](const QString& copy, QWidget* parent) {
        return askFilePassword(copy, parent, nullptr,
                               QString::fromUtf8("A senha atual do banco de dados não abre esta cópia de backup: ela foi "
                                                 "feita com outra senha (a de quando a cópia foi feita)."));
    };
    // With a server the sheet's callback is left unset.
    if (!settings.server.isSet())
        dialogs.offerRecoverySheet = [settings, shop](QWidget* parent) {
            // Shown once, with no loop: this password is already in use, so closing the sheet
            // unticked holds nothing up.
            TFFolhaRecuperacao sheet({settings.password, shop, settings.databasePath()}, parent);
            ui::showModal(sheet);
        };
    TFBackup::setKeyDialogs(std::move(dialogs));
}
