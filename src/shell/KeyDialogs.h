#pragma once

#include "platform/os/Settings.h"
#include "shell/ShopKey.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class TTab;
class QLabel;
class QLineEdit;
class QPushButton;

// The widgets and dialogs of the shop's key. Object names (for tests and
// assistive technology) are given with each control.

// A new password, chosen (typed twice, EdSenha and EdSenhaRepetida, with the
// strength hint LbForca as it is typed) or generated (ButGerarSenha: both
// boxes filled, and shown).
class NewPasswordBox : public QWidget
{
    Q_OBJECT

public:
    explicit NewPasswordBox(QWidget* parent = nullptr);
    QString password() const;
    QString problem() const; // shopkey::passwordProblem of the two boxes

    QLineEdit* EdSenha;
    QLineEdit* EdSenhaRepetida;
    QLabel* LbForca;
    QPushButton* ButGerarSenha;
};

// The recovery sheet offered: the password shown (EdSenhaMostrada), "Salvar
// PDF…" (ButSalvarFolha), "Imprimir…" (ButImprimirFolha, through the
// report's preview), and the operator's word that it is kept (CkGuardada),
// without which nothing goes on.
class RecoverySheetBox : public QWidget
{
    Q_OBJECT

public:
    explicit RecoverySheetBox(QWidget* parent = nullptr);
    void setFacts(const shopkey::RecoveryFacts& facts);
    bool kept() const;

    QLineEdit* EdSenhaMostrada;
    QPushButton* ButSalvarFolha;
    QPushButton* ButImprimirFolha;
    QCheckBox* CkGuardada;

signals:
    void keptChanged(bool kept);

private:
    void save();
    void print();
    shopkey::RecoveryFacts facts_;
};

// "Senha do banco de dados": asked when the stored key does not open the
// database (wrong, or none). EdSenha, CkLembrar ("Lembrar neste
// computador"), ButOk, ButCancelar.
class TFSenhaBanco : public QDialog
{
    Q_OBJECT

public:
    // intro: what is asked and why; the stored key's failure unless given.
    explicit TFSenhaBanco(const QString& database, QWidget* parent = nullptr, const QString& intro = {});
    QString password() const;
    bool remember() const;

    QLabel* LbBanco;
    QLineEdit* EdSenha;
    QCheckBox* CkLembrar;
    QPushButton* ButOk;
    QPushButton* ButCancelar;
};

// Asks for the password of the file at path until one opens it (told when
// one does not) or the operator gives up; returns it, or nothing. Whether
// a password opens the file is opens' to say; by default it is tried on
// the file's key alone (db::passwordOpens).
using PasswordTest = std::function<bool(const QString& password)>;
std::optional<QString> askFilePassword(const QString& path, QWidget* parent = nullptr, bool* remember = nullptr,
                                       const QString& intro = {}, const PasswordTest& opens = {});

// The backup dialog's key dialogs (TFBackup::setKeyDialogs): the password
// of a copy made under another one, and the recovery sheet of the shop's.
void giveBackupTheKeyDialogs(const os::DatabaseSettings& settings, const QString& shop);

// At start: opens the data module's database (made with TTab::Open::Later
// from settings); when the settings' password does not open the file
// (wrong, or none), asks for it (TFSenhaBanco) and opens with the one typed,
// until one opens it or the operator gives up. The open itself tells
// whether a password is right, so that the key is derived once for a
// start. The password that opened it goes into settings.password, and is
// stored when "Lembrar neste computador" is ticked. Returns false when the
// operator gave up (the database closed); true otherwise, also when the
// file failed for another reason (the data module has said what is wrong).
bool connectAskingPassword(TTab& tab, os::DatabaseSettings& settings, QWidget* parent = nullptr);

// The password of a database about to be made (an import of the earlier
// program's file): chosen or generated (TFAlterarSenha), then the recovery
// sheet, kept before anything goes on. Nothing when the operator cancels.
std::optional<QString> chooseNewShopPassword(const QString& shop, const QString& database, QWidget* parent = nullptr);

// "Alterar senha do banco de dados": the new password (NewPasswordBox) and
// ButOk; then the recovery sheet (TFFolhaRecuperacao).
class TFAlterarSenha : public QDialog
{
    Q_OBJECT

public:
    explicit TFAlterarSenha(QWidget* parent = nullptr);
    NewPasswordBox* Senha;
    QPushButton* ButOk;
    QPushButton* ButCancelar;
};

// "Folha de recuperação": the sheet offered, and "Continuar" (ButContinuar)
// once the operator says the password is kept.
class TFFolhaRecuperacao : public QDialog
{
    Q_OBJECT

public:
    explicit TFFolhaRecuperacao(const shopkey::RecoveryFacts& facts, QWidget* parent = nullptr);
    RecoverySheetBox* Folha;
    QPushButton* ButContinuar;
};

// The menu's "Alterar senha do banco de dados" on the settings' database,
// which the caller has closed: asks the new password, changes it, offers
// the new sheet and tells that earlier backups keep the earlier password.
// Returns whether the password was changed.
bool changePasswordInteractively(os::DatabaseSettings& settings, const QString& shop, QWidget* parent = nullptr);
