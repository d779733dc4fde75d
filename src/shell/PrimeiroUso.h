#pragma once

#include "demo/DemoShop.h"
#include "platform/os/Settings.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class NewPasswordBox;
class RecoverySheetBox;

// The first start: the settings point at no database. The window offers a
// new shop, the import of the earlier program's database, a backup copy of
// this program, a PostgreSQL server, or the demo shop; each choice leads to
// its own page and ends with a database to open (accepted), its settings
// and key stored. Closing the window at any step writes nothing.
//
// Object names: the choices ButNovaLoja, ButImportar, ButAbrirBackup,
// ButServidor, ButDemonstracao; the pages PgEscolha, PgEmpresa, PgSenha,
// PgFolha, PgBackup, PgServidor; each page's controls as declared below.
class TFPrimeiroUso : public QDialog
{
    Q_OBJECT

public:
    explicit TFPrimeiroUso(os::DatabaseSettings& settings, QWidget* parent = nullptr);

    // How much of a shop the demo makes (tests make a small one).
    demo::DemoSize demoSize;

    QStackedWidget* Paginas;
    QPushButton* ButNovaLoja;
    QPushButton* ButImportar;
    QPushButton* ButAbrirBackup;
    QPushButton* ButServidor;
    QPushButton* ButDemonstracao;
    // The new shop: its company record, its password, its recovery sheet.
    QLineEdit* EdNome;
    QLineEdit* EdCnpj;
    QLineEdit* EdEndereco;
    QLineEdit* EdFone;
    QLineEdit* EdLogo;
    QPushButton* ButLocLogo;
    QPushButton* ButAvancarEmpresa;
    NewPasswordBox* Senha;
    QPushButton* ButAvancarSenha;
    RecoverySheetBox* Folha;
    QPushButton* ButCriarLoja;
    // A backup copy.
    QLineEdit* EdBackup;
    QPushButton* ButLocBackup;
    QLineEdit* EdSenhaBackup;
    QPushButton* ButAbrirCopia;
    // A server.
    QLineEdit* EdServidor;
    QLineEdit* EdPorta;
    QLineEdit* EdBanco;
    QLineEdit* EdUsuario;
    QLineEdit* EdSenhaServidor;
    QLineEdit* EdTls;
    QPushButton* ButTestarConexao;
    QPushButton* ButUsarServidor;

private:
    QWidget* page(const char* name, const QString& title, QWidget* body, QList<QPushButton*> buttons);
    QWidget* buildChoices();
    QWidget* buildCompany();
    QWidget* buildPassword();
    QWidget* buildSheet();
    QWidget* buildBackup();
    QWidget* buildServer();
    void show(QWidget* page);
    db::ServerSettings typedServer() const;
    // The server typed, when it names a server, a port and a database;
    // otherwise the operator is told what is missing.
    std::optional<db::ServerSettings> completeServer() const;

    void importEarlier();
    void tryDemo();
    void companyDone();
    void passwordDone();
    void createShop();
    void locateBackup();
    void openBackup();
    void testServer();
    void useServer();

    os::DatabaseSettings& settings_;
    QWidget* choices_ = nullptr;
    QWidget* company_ = nullptr;
    QWidget* password_ = nullptr;
    QWidget* sheet_ = nullptr;
    QWidget* backup_ = nullptr;
    QWidget* server_ = nullptr;
};

// The first start (TFPrimeiroUso, shown modally) when the settings point at
// no database; returns whether there is one to open. Closed without one,
// the operator is told once how to go on.
bool firstStart(os::DatabaseSettings& settings, const demo::DemoSize& demoSize = {});
