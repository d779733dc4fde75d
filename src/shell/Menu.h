#pragma once

#include "platform/widgets/ColumnWidths.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

// The picture behind the main window's screens, painted on a thread of its
// own from the moment this is made, while the program opens its database,
// so that the main window's first paint finds it ready (without one, the
// main window paints it itself). Made after the application object and
// gone before it: its end waits for the thread.
class BackgroundPicturePainting
{
public:
    BackgroundPicturePainting();
    ~BackgroundPicturePainting();
    BackgroundPicturePainting(const BackgroundPicturePainting&) = delete;
    BackgroundPicturePainting& operator=(const BackgroundPicturePainting&) = delete;
};

// The main window: the frame every screen opens in, with the menu bar, the
// toolbar of shortcuts, the background picture and the status bar.
//
// Object names, for tests and assistive technology:
// - menus: mnCadastro, mnConsultas, mnComercial, mnFinanceiro,
//   mnContasPagar (submenu of "Financeiro"), mnJanelas, mnAjuda;
// - menu items: "mn" followed by the item's caption without blanks, accents
//   or punctuation (mnClientes, mnPedidosClientes, mnCaixaMovimento, ...),
//   except "Produtos" of "Consultas" (mnProdutosCons), "Consulta por Conta"
//   (mnConsultaConta), "Consulta por Cedente" (mnConsultaCedente) and
//   "Contato" of "Ajuda" (mnAjudaContato);
// - toolbar ToolBar1; each button and its action: "tb" followed by its hint
//   without blanks (tbClientes, tbCompras, tbProdutos, tbContatos, tbVendas,
//   tbCaixaRecebimentos, tbMovimentoCaixa, tbConsultaAtividades, tbBackup,
//   tbSair);
// - the frame Frame; status bar StatusBar1 with panels StatusPanel1..4.
class TFMenu : public QMainWindow
{
    Q_OBJECT

public:
    // iniPath: the program's settings file, where [Fabricante] names the
    // maker and its web pages.
    explicit TFMenu(const QString& iniPath, QWidget* parent = nullptr);
    ~TFMenu() override;

    QMdiArea* frame() const { return frame_; }
    // Where the background shows the program's name, in the frame's area.
    QRect backgroundNameArea() const;

    // Shows a dialog of the main window modally (the credits, the backup);
    // exec() unless replaced.
    std::function<void(QDialog&)> showModal;
    // Makes the backup dialog that the "Backup" button shows after closing
    // the screens. Until one is given the command is disabled, like every
    // screen the program does not have yet: it would close the screens for
    // nothing.
    using DialogFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;
    void setBackupDialog(DialogFactory factory);
    // What "Alterar senha do banco de dados" (mnAlterarSenha, in
    // "Cadastro") runs once the screens are closed; disabled until given.
    void setPasswordChange(std::function<void()> change);
    void changePassword();

    // The maker's pages, from the settings.
    QUrl homePage() const { return homePage_; }
    QUrl helpPage() const { return helpPage_; }
    QUrl contactPage() const { return contactPage_; }

    // The window commands of "Janelas" and the toolbar's backup command.
    void cascade();
    void minimizeAll();
    void restoreAll();
    void closeActive();
    void closeAll();
    void backup();
    void showCredits();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar(const QString& makerName, const QString& makerSite);

    // The screens' windows in the frame, in the order they were added.
    QList<QMdiSubWindow*> screenWindows() const;
    QMdiSubWindow* activeScreenWindow() const;
    // Closes every screen (with its closing steps, or discarding them),
    // returning the windows that are still to be destroyed.
    QList<QPointer<QMdiSubWindow>> closeScreens(bool discard);
    // Before a command that closes the database: with screens open, asks
    // question, then closes and destroys every screen; false when the
    // operator says no.
    bool destroyScreensAsked(const QString& question);

    // The grids' column widths, kept in the settings file while this window
    // is the program's.
    widgets::SettingsColumnWidths columnWidths_;
    widgets::ScopedColumnWidthStore scopedColumnWidths_{columnWidths_};
    QMdiArea* frame_;
    QToolBar* toolBar_ = nullptr;
    QAction* backupAction_ = nullptr;
    DialogFactory backupDialog_;
    QAction* passwordAction_ = nullptr;
    std::function<void()> passwordChange_;
    QUrl homePage_, helpPage_, contactPage_;
};
