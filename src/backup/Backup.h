#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// The backup dialog: copies the database file to a dated backup file in a
// chosen folder, and a backup file back as "Dados_Ostrel.mdb" into a chosen
// folder. The database connection is closed while it is open, so that the
// file alone holds every change; every copy is checked before it counts,
// and a copy that fails is told to the operator.
//
// The paths it starts from are the company record's BackupOrig and
// BackupDest, written back at every closing.
class TFBackup : public QDialog
{
    Q_OBJECT

public:
    explicit TFBackup(QWidget* parent = nullptr);
    ~TFBackup() override;

    // For the main window's "Backup" button.
    static std::unique_ptr<QDialog> make(QWidget* parent) { return std::make_unique<TFBackup>(parent); }

    void done(int result) override;

    // What the dialog asks of the program's key dialogs, which the shell
    // gives it: the password of a copy the shop's current one does not open
    // (nothing: the operator gave up), and the recovery sheet of the shop's
    // password ("Folha de recuperação…"; the button is hidden without it).
    struct KeyDialogs
    {
        std::function<std::optional<QString>(const QString& copy, QWidget* parent)> askCopyPassword;
        std::function<void(QWidget* parent)> offerRecoverySheet;
    };
    static void setKeyDialogs(KeyDialogs dialogs);

    QTabWidget* PageControl1;
    // "Backup" tab.
    QLineEdit* EdOrigem;
    QPushButton* ButLocOrigem;
    QLineEdit* EdDestino;
    QPushButton* ButLocDestino;
    QLineEdit* EdNomeBackup;
    QLabel* LbAviso;
    // The copy opens with the shop's password: a reminder, and its sheet.
    QLabel* LbSenha;
    QPushButton* ButFolha;
    QToolButton* ButCriarBackup;
    QToolButton* ButAbrirPasta;
    QToolButton* ButSair;
    // "Restaurar" tab.
    QLineEdit* EdOrigemRest;
    QPushButton* ButLocOrigemRest;
    QLineEdit* EdDestinoRest;
    QPushButton* ButLocDestinoRest;
    QLineEdit* EdArquivo;
    QLabel* LbAvisoRest;
    QToolButton* ButRestaurar;
    QToolButton* ButAbrirPastaRest;
    QToolButton* ButSairRest;

private:
    QWidget* buildBackupTab();
    QWidget* buildRestoreTab();
    void opening();
    void closing();

    void locateOrigem();
    void locateDestino();
    void criarBackup();
    void locateOrigemRest();
    void locateDestinoRest();
    void restaurar();
    void abrirPasta();
    bool onServer() const;
    void criarBackupServidor();
    void restaurarServidor();
    // Copies source to target, asking before it replaces a file; tells the
    // outcome. Returns whether the copy was made.
    bool copy(const QString& source, const QString& target, const QString& password);

    bool reconnect_ = false; // the connection was open when the dialog opened
    bool closed_ = false;
};
