#include "shell/Menu.h"

#include "agenda/DueNotice.h"
#include "data/Dados.h"
#include "platform/db/engine/Connection.h"
#include "platform/os/Settings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/Kavendo.h"

#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <future>
#include <system_error>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

const QString defaultMakerName = QStringLiteral("Ostrel Sistemas");
// The maker's pages unless [Fabricante] of ostrel.ini names others: the
// home page is a setting of the build (OSTREL_HOMEPAGE), the others below it.
const QString defaultHomePage = QStringLiteral(OSTREL_HOMEPAGE);
const QString defaultHelpPage = defaultHomePage.isEmpty() ? QString() : defaultHomePage + QStringLiteral("ajuda");
const QString defaultContactPage = defaultHomePage.isEmpty() ? QString() : defaultHomePage + QStringLiteral("contato");

// An address of the settings as written: the built-in one when the key is
// not written, empty when it is written empty (Site= opens no page at the
// program's end).
QString pageSetting(const QString& iniPath, const char* key, const QString& builtIn)
{
    return os::writtenSetting(iniPath, QStringLiteral("Fabricante"), QString::fromLatin1(key)).value_or(builtIn);
}

QUrl pageAddress(const QString& written)
{
    return written.trimmed().isEmpty() ? QUrl() : QUrl::fromUserInput(written);
}

// Opens a page in the browser; nothing when there is none to open.
void openPage(const QUrl& page)
{
    if (page.isValid())
        ui::desktop().openUrl(page);
}

// Where the background picture (1280x800) carries the program's name.
const QRect backgroundMark(1120, 610, 145, 80);

// The picture behind the screens: a soft blue gradient with the program's
// name, stretched to the frame. It takes a good part of a start to paint,
// and may be painted on a thread of its own (onto an image, with no widget).
QImage drawBackgroundPicture()
{
    QImage image(1280, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, image.height());
    sky.setColorAt(0.0, QColor(0xf4, 0xf8, 0xfc));
    sky.setColorAt(0.6, QColor(0xd9, 0xe6, 0xf2));
    sky.setColorAt(1.0, QColor(0xb8, 0xcd, 0xe3));
    p.fillRect(image.rect(), sky);

    QRadialGradient glow(QPointF(image.width() * 0.7, image.height() * 0.35), image.width() * 0.5);
    glow.setColorAt(0.0, QColor(255, 255, 255, 150));
    glow.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // Two gentle waves across the lower part.
    for (int wave = 0; wave < 2; ++wave) {
        QPainterPath path;
        const qreal base = image.height() * (0.72 + 0.1 * wave);
        path.moveTo(0, base);
        path.cubicTo(image.width() * 0.3, base - 90, image.width() * 0.6, base + 80, image.width(), base - 30);
        path.lineTo(image.width(), image.height());
        path.lineTo(0, image.height());
        path.closeSubpath();
        p.fillPath(path, QColor(0x4a, 0x78, 0xa8, wave == 0 ? 40 : 60));
    }

    // The name in the lower right corner, clear of where the screens
    // open: a screen that covered part of a large centred name left
    // pieces of its letters beside it, which read as stray blocks.
    const QRect mark = backgroundMark;
    QFont title(QStringLiteral("Sans Serif"), 26, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(0x2f, 0x55, 0x80, 110));
    p.drawText(QRect(mark.left(), mark.top(), mark.width(), 50), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("Ostrel"));

    QFont subtitle(QStringLiteral("Sans Serif"), 10);
    p.setFont(subtitle);
    p.setPen(QColor(0x2f, 0x55, 0x80, 130));
    p.drawText(QRect(mark.left(), mark.top() + 52, mark.width(), 28), Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Gestão Comercial"));
    return image;
}

// A thread that works beside the start takes a smaller share of a
// processor it shares with the start: a new thread may begin on its maker's
// processor, and at the same priority the two would share it by halves
// (the key's derivation then taking twice as long) until the system moves
// one of them. Not the lowest priority, which a busy machine would starve
// while the first paint waits for the picture. On Linux, where the
// priority (nice) is per thread.
void givePlaceToTheStart()
{
#ifdef Q_OS_LINUX
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
#endif
}

// The picture being painted by a BackgroundPicturePainting, if any: made,
// taken and waited for on the user-interface thread only.
std::future<QImage> pendingPicture;

// The picture, painted once: taken from its painting when one was started.
QImage backgroundPicture()
{
    static QImage picture;
    if (picture.isNull())
        picture = pendingPicture.valid() ? pendingPicture.get() : drawBackgroundPicture();
    return picture;
}

// The frame, painting its picture stretched over the whole area as it
// paints (smoothly scaled into the part to paint: one pass, with no scaled
// copy made first).
class Frame : public QMdiArea
{
public:
    explicit Frame(QWidget* parent)
        : QMdiArea(parent)
    {
        setObjectName(QStringLiteral("Frame"));
        setAccessibleName(QStringLiteral("Área das janelas"));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget* area = viewport();
        const QImage picture = backgroundPicture();
        QPainter p(area);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setClipRect(event->rect());
        p.drawImage(QRectF(area->rect()), picture, QRectF(picture.rect()));
    }
};

} // namespace

BackgroundPicturePainting::BackgroundPicturePainting()
{
    if (pendingPicture.valid())
        return;
    try {
        pendingPicture = std::async(std::launch::async, [] {
            givePlaceToTheStart();
            return drawBackgroundPicture();
        });
    } catch (const std::system_error&) {
        // No thread: the frame paints it itself.
    }
}

BackgroundPicturePainting::~BackgroundPicturePainting()
{
    // Its fonts are the application's: the thread ends before it does.
    if (pendingPicture.valid())
        pendingPicture.wait();
}

QRect TFMenu::backgroundNameArea() const
{
    const QSize area = frame_->viewport()->size();
    const double sx = area.width() / 1280.0;
    const double sy = area.height() / 800.0;
    const QRect mark = backgroundMark;
    return QRect(int(mark.left() * sx), int(mark.top() * sy), int(mark.width() * sx), int(mark.height() * sy));
}

namespace {

// A window that becomes active while the active one is maximised is
// maximised too, which would bring back a screen that "Minimizar Todas"
// has just minimised: that rule of the frame is off while it lives.
class NoMaximizeOnActivation
{
public:
    explicit NoMaximizeOnActivation(QMdiArea* frame)
        : frame_(frame)
        , was_(frame->testOption(QMdiArea::DontMaximizeSubWindowOnActivation))
    {
        frame_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    }
    // Puts back the value found at construction instead of plain false, so an option that was
    // already on stays on. Being in the destructor, it also happens when the scope is left early.
    ~NoMaximizeOnActivation() { frame_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, was_); }
    // A copy would set the option back a second time, at the end of its own life.
    NoMaximizeOnActivation(const NoMaximizeOnActivation&) = delete;
    NoMaximizeOnActivation& operator=(const NoMaximizeOnActivation&) = delete;

private:
    QMdiArea* frame_;
    bool was_;
};

// Gives null both for a null window and for a window whose widget is not a ui::Screen, so callers
// can pass on the result of a search without testing it first.
ui::Screen* screenOf(QMdiSubWindow* window)
{
    return window ? qobject_cast<ui::Screen*>(window->widget()) : nullptr;
}

} // namespace

TFMenu::TFMenu(const QString& iniPath, QWidget* parent)
    : QMainWindow(parent)
    , showModal([](QDialog& dialog) { dialog.exec(); })
    , columnWidths_(iniPath)
    , frame_(new Frame(this))
{
    setObjectName(QStringLiteral("FMenu"));
    setWindowTitle(QStringLiteral("Ostrel - Gestão Comercial"));
    setCentralWidget(frame_);
    ui::screens().setFrame(frame_);

    const auto maker = [&iniPath](const char* key, const QString& fallback) {
        return os::readSetting(iniPath, QStringLiteral("Fabricante"), QString::fromLatin1(key), fallback);
    };
    const QString makerName = maker("Nome", defaultMakerName);
    const QString makerSite = pageSetting(iniPath, "Site", defaultHomePage);
    homePage_ = pageAddress(makerSite);
    helpPage_ = pageAddress(pageSetting(iniPath, "Ajuda", defaultHelpPage));
    contactPage_ = pageAddress(pageSetting(iniPath, "Contato", defaultContactPage));

    buildMenus();
    buildToolBar();
    buildStatusBar(makerName, makerSite);
    // What is due today or overdue, told at start so that nothing is forgotten.
    agenda::addDueNotice(statusBar());
}

TFMenu::~TFMenu()
{
    // The screens go while the grids' widths can still be kept.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : frame_->subWindowList())
        windows.append(window);
    for (const QPointer<QMdiSubWindow>& window : windows)
        delete window.data();
    if (ui::screens().frame() == frame_)
        ui::screens().setFrame(nullptr);
}

void TFMenu::buildMenus()
{
    // A menu item that opens a screen; it stays disabled while the program
    // has no such screen.
    const auto screenItem = [](QMenu* menu, const char* name, const QString& caption, int image, const char* className) {
        const QString screen = QString::fromLatin1(className);
        QAction* action = image >= 0 ? menu->addAction(ui::menuIcon(image), caption) : menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setEnabled(ui::screens().has(screen));
        connect(action, &QAction::triggered, menu, ui::guard([screen] { ui::screens().open(screen); }));
        return action;
    };
    const auto commandItem = [this](QMenu* menu, const char* name, const QString& caption, int image,
                                    std::function<void()> command) {
        QAction* action = image >= 0 ? menu->addAction(ui::menuIcon(image), caption) : menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (command)
            connect(action, &QAction::triggered, this, ui::guard(std::move(command)));
        return action;
    };
    const auto topMenu = [this](const char* name, const QString& title) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* cadastro = topMenu("mnCadastro", QStringLiteral("Cadastro"));
    screenItem(cadastro, "mnClientes", QStringLiteral("Clientes"), 93, "TFClientes");
    screenItem(cadastro, "mnProdutos", QStringLiteral("Produtos"), 96, "TFProdutos");
    screenItem(cadastro, "mnContatos", QStringLiteral("Contatos"), 69, "TFContatos");
    screenItem(cadastro, "mnVendedor", QStringLiteral("Vendedor"), 0, "TFVendedor");
    screenItem(cadastro, "mnTarefas", QStringLiteral("Tarefas"), 35, "TFTarefas");
    cadastro->addSeparator();
    screenItem(cadastro, "mnCidade", QStringLiteral("Cidade"), 20, "TFCidade");
    screenItem(cadastro, "mnBairro", QStringLiteral("Bairro"), 127, "TFBairro");
    screenItem(cadastro, "mnEmpresa", QStringLiteral("Dados da Empresa"), -1, "TFEmpresa");
    cadastro->addSeparator();
    passwordAction_ = commandItem(cadastro, "mnAlterarSenha", QStringLiteral("Alterar senha do banco de dados"), 4,
                                  [this] { changePassword(); });
    passwordAction_->setEnabled(bool(passwordChange_));
    cadastro->addSeparator();
    commandItem(cadastro, "mnSair", QStringLiteral("Sair"), 51, {}); // the program gives it no action

    QMenu* consultas = topMenu("mnConsultas", QStringLiteral("Consultas"));
    screenItem(consultas, "mnEstoque", QStringLiteral("Estoque"), 96, "TFEstoque");
    screenItem(consultas, "mnProdutosCons", QStringLiteral("Produtos"), 24, "TFProdutosCons");
    screenItem(consultas, "mnAtividades", QStringLiteral("Atividades"), 1, "TFConsTarefaPgto");

    QMenu* comercial = topMenu("mnComercial", QStringLiteral("Comercial"));
    screenItem(comercial, "mnPedidosClientes", QStringLiteral("Pedidos - Clientes"), 0, "TFPedido");
    screenItem(comercial, "mnPedidosConsultas", QStringLiteral("Pedidos - Consultas"), 52, "TFPedidoConsulta");
    commandItem(comercial, "mnPedidosExtorno", QStringLiteral("Pedidos - Extorno"), -1, {}); // no action either
    comercial->addSeparator();
    screenItem(comercial, "mnResumoVendas", QStringLiteral("Resumo Vendas"), -1, "TFResumoVendas");
    comercial->addSeparator();
    screenItem(comercial, "mnComprasFornecedores", QStringLiteral("Compras - Fornecedores"), 73, "TFCompras");
    screenItem(comercial, "mnComprasConsultas", QStringLiteral("Compras - Consultas"), 24, "TFComprasCons");

    QMenu* financeiro = topMenu("mnFinanceiro", QStringLiteral("Financeiro"));
    screenItem(financeiro, "mnCaixaMovimento", QStringLiteral("Caixa Movimento"), 135, "TFCaixa");
    screenItem(financeiro, "mnCaixaRecebimentos", QStringLiteral("Caixa Recebimentos"), 58, "TFCaixaReceb");
    screenItem(financeiro, "mnCaixaFechamento", QStringLiteral("Caixa Fechamento"), 73, "TFCaixaFech");
    screenItem(financeiro, "mnCaixaConsulta", QStringLiteral("Caixa Consulta"), 52, "TFCaixaCons");
    financeiro->addSeparator();
    screenItem(financeiro, "mnContas", QStringLiteral("Contas"), 49, "TFContas");
    screenItem(financeiro, "mnFormasPagamento", QStringLiteral("Formas de Pagamento"), 35, "TFFormaPagto");
    financeiro->addSeparator();
    QMenu* pagar = financeiro->addMenu(ui::menuIcon(94), QStringLiteral("Contas a Pagar"));
    pagar->setObjectName(QStringLiteral("mnContasPagar"));
    pagar->menuAction()->setObjectName(QStringLiteral("mnContasPagar"));
    screenItem(pagar, "mnCedente", QStringLiteral("Cedente"), 93, "TFPagtoCedente");
    screenItem(pagar, "mnParcelas", QStringLiteral("Parcelas"), 26, "TFPagtoParcelas");
    screenItem(pagar, "mnBaixa", QStringLiteral("Baixa"), 73, "TFPagtoBaixa");
    screenItem(pagar, "mnAlteracoes", QStringLiteral("Alterações"), 4, "TFPagtoAlterar");
    pagar->addSeparator();
    screenItem(pagar, "mnConsultaGeral", QStringLiteral("Consulta Geral"), 52, "TFPgtoPesq");
    screenItem(pagar, "mnConsultaConta", QStringLiteral("Consulta por Conta"), 49, "TFPagtoPesConta");
    screenItem(pagar, "mnConsultaCedente", QStringLiteral("Consulta por Cedente"), 93, "TFPagtoPesqFornec");

    QMenu* janelas = topMenu("mnJanelas", QStringLiteral("Janelas"));
    commandItem(janelas, "mnOrganizar", QStringLiteral("Organizar"), 104, [this] { cascade(); });
    commandItem(janelas, "mnMinimizarTodas", QStringLiteral("Minimizar Todas"), 108, [this] { minimizeAll(); });
    commandItem(janelas, "mnMaximizarTodas", QStringLiteral("Maximizar Todas"), 102, [this] { restoreAll(); });
    janelas->addSeparator();
    commandItem(janelas, "mnFechar", QStringLiteral("Fechar"), 117, [this] { closeActive(); });
    commandItem(janelas, "mnFecharTodas", QStringLiteral("Fechar Todas"), 106, [this] { closeAll(); });

    QMenu* ajuda = topMenu("mnAjuda", QStringLiteral("Ajuda"));
    commandItem(ajuda, "mnInformacoes", QStringLiteral("Informações"), 36, [this] { openPage(helpPage_); });
    commandItem(ajuda, "mnKavendo", QStringLiteral("Kavendo"), 120, [this] { openPage(homePage_); });
    commandItem(ajuda, "mnAjudaContato", QStringLiteral("Contato"), 9, [this] { openPage(contactPage_); });
    commandItem(ajuda, "mnCreditos", QStringLiteral("Créditos"), 129, [this] { showCredits(); });
}

void TFMenu::buildToolBar()
{
    toolBar_ = addToolBar(QStringLiteral("Atalhos"));
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);

    const auto button = [this](const char* name, const QString& hint, int image, std::function<void()> command,
                               bool enabled = true) {
        QAction* action = toolBar_->addAction(ui::toolbarIcon(image), hint);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, ui::guard(std::move(command)));
        // The tool bar makes the button when the action is added, so it can only be looked up
        // after addAction(). Name and hint are set on both objects because the button does not
        // take the action's object name.
        QWidget* widget = toolBar_->widgetForAction(action);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setToolTip(hint);
        // The tool bar shows icons only, so this text is what a screen reader has to announce.
        widget->setAccessibleName(hint);
        widget->setCursor(Qt::PointingHandCursor);
        return action;
    };
    // A shortcut to a screen, disabled while the program has no such screen.
    const auto screenButton = [&button](const char* name, const QString& hint, int image, const char* className) {
        const QString screen = QString::fromLatin1(className);
        // Built on button(), so that shortcuts to screens and plain commands get the same names,
        // hints and cursor.
        button(name, hint, image, [screen] { ui::screens().open(screen); }, ui::screens().has(screen));
    };

    screenButton("tbClientes", QStringLiteral("Clientes"), 2, "TFClientes");
    screenButton("tbCompras", QStringLiteral("Compras"), 89, "TFCompras");
    // This shortcut opens the screen that the menus call "Estoque", not the TFProdutos of
    // "Cadastro".
    screenButton("tbProdutos", QStringLiteral("Produtos"), 56, "TFEstoque");
    screenButton("tbContatos", QStringLiteral("Contatos"), 25, "TFContatos");
    toolBar_->addSeparator();
    screenButton("tbVendas", QStringLiteral("Vendas"), 92, "TFPedido");
    screenButton("tbCaixaRecebimentos", QStringLiteral("Caixa Recebimentos"), 88, "TFCaixaReceb");
    screenButton("tbMovimentoCaixa", QStringLiteral("Movimento Caixa"), 91, "TFCaixa");
    toolBar_->addSeparator();
    screenButton("tbConsultaAtividades", QStringLiteral("Consulta Atividades"), 19, "TFConsTarefaPgto");
    // No factory has been given while the constructor runs, so the button starts disabled. The
    // action is kept so that setBackupDialog() can enable it later.
    backupAction_ = button("tbBackup", QStringLiteral("Backup"), 78, [this] { backup(); }, bool(backupDialog_));
    toolBar_->addSeparator();
    // close() leads to closeEvent(), so leaving by this button does the same clean-up as the
    // window's own close button.
    button("tbSair", QStringLiteral("Sair"), 77, [this] { close(); });
}

void TFMenu::buildStatusBar(const QString& makerName, const QString& makerSite)
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);

    struct Panel
    {
        QString text;
        QString accessibleName;
        int minimumWidth;
        int stretch;
    };
    const Panel panels[] = {
        {QStringLiteral("11,0512"), QStringLiteral("Versão"), 80, 0},
        {makerName, QStringLiteral("Empresa"), 260, 3},
        {makerSite, QStringLiteral("Endereço na internet"), 260, 3},
        {QString(), QStringLiteral("Painel livre"), 80, 1},
    };
    int number = 0;
    for (const Panel& panel : panels) {
        auto* label = new QLabel(panel.text, bar);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(++number));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(panel.minimumWidth);
        label->setAccessibleName(panel.accessibleName);
        bar->addWidget(label, panel.stretch);
    }
    // On a server, whether what crosses the network is encrypted.
    db::Connection* connection = Tab ? Tab->ADOConnection1 : nullptr;
    if (connection && connection->isServer()) {
        auto* free = bar->findChild<QLabel*>(QStringLiteral("StatusPanel4"));
        free->setText(connection->isEncrypted() ? QStringLiteral("Servidor: conexão criptografada (TLS)")
                                                : QStringLiteral("Servidor: conexão sem criptografia"));
        free->setAccessibleName(QStringLiteral("Conexão com o servidor"));
    }
}

QList<QMdiSubWindow*> TFMenu::screenWindows() const
{
    QList<QMdiSubWindow*> windows;
    // A window can still be in the frame's list while its screen is closing, so such windows are
    // left out and no command acts on them twice. Creation order keeps the result independent of
    // which window was last active.
    for (QMdiSubWindow* window : frame_->subWindowList(QMdiArea::CreationOrder)) {
        ui::Screen* screen = screenOf(window);
        if (screen && !screen->isClosing())
            windows.append(window);
    }
    return windows;
}

QMdiSubWindow* TFMenu::activeScreenWindow() const
{
    // The current window, also while the program itself is not the active
    // application (then activeSubWindow() has none).
    QMdiSubWindow* window = frame_->currentSubWindow();
    ui::Screen* screen = screenOf(window);
    // A screen that is closing counts as no active screen, just as in screenWindows().
    return screen && !screen->isClosing() ? window : nullptr;
}

void TFMenu::cascade()
{
    if (!screenWindows().isEmpty())
        frame_->cascadeSubWindows();
}

void TFMenu::minimizeAll()
{
    // The list is taken before anything is minimised, because minimising changes which window is
    // active.
    const QList<QMdiSubWindow*> windows = screenWindows();
    if (windows.isEmpty())
        return;
    // Has to be in force before the first window is minimised and until the last one is; it ends
    // with the function.
    const NoMaximizeOnActivation keepStates(frame_);
    for (QMdiSubWindow* window : windows)
        window->showMinimized();
    // Minimising a window can make the frame activate another one, so whichever is current after
    // the loop is minimised once more.
    if (QMdiSubWindow* active = activeScreenWindow())
        active->showMinimized();
}

void TFMenu::restoreAll()
{
    const QList<QMdiSubWindow*> windows = screenWindows();
    if (windows.isEmpty())
        return;
    // Works on a list taken beforehand, as minimizeAll() does, and likewise treats the current
    // window again at the end.
    for (QMdiSubWindow* window : windows)
        window->showNormal();
    if (QMdiSubWindow* active = activeScreenWindow())
        active->showNormal();
}

void TFMenu::closeActive()
{
    // With no active screen screenOf() receives null and returns null, so the command does
    // nothing.
    if (ui::Screen* screen = screenOf(activeScreenWindow()))
        screen->closeScreen();
}

QList<QPointer<QMdiSubWindow>> TFMenu::closeScreens(bool discard)
{
    // A QPointer turns null when its object is destroyed. Plain pointers could dangle here, since
    // closing one screen may destroy another that is still waiting in the list.
    QList<QPointer<ui::Screen>> open;
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : screenWindows()) {
        open.append(screenOf(window));
        windows.append(window);
    }
    // A screen may close others with it (those it opened): each is looked
    // at again when its turn comes.
    for (const QPointer<ui::Screen>& screen : open) {
        // For example, if the first screen opened the second and closes it too, the second one's
        // turn finds a null pointer or a screen that is already closing, and it is passed over.
        if (!screen || screen->isClosing())
            continue;
        if (discard)
            screen->discard();
        else
            screen->closeScreen();
    }
    // Holds each window that was listed at the start, whatever became of its screen. Entries may
    // have turned null by now, which a caller can still pass to delete, as that does nothing on
    // null.
    return windows;
}

void TFMenu::closeAll()
{
    // The windows go once the command has finished, as each screen's
    // closing leaves them.
    closeScreens(false);
}

void TFMenu::setBackupDialog(DialogFactory factory)
{
    backupDialog_ = std::move(factory);
    // An empty factory disables the command again, so the button always follows what was set last.
    if (backupAction_)
        backupAction_->setEnabled(bool(backupDialog_));
}

void TFMenu::setPasswordChange(std::function<void()> change)
{
    passwordChange_ = std::move(change);
    if (passwordAction_)
        passwordAction_->setEnabled(bool(passwordChange_));
}

bool TFMenu::destroyScreensAsked(const QString& question)
{
    if (screenWindows().isEmpty())
        return true;
    if (!ui::messages().question(question))
        return false;
    // The command closes the database connection: nothing of the screens
    // may be left on it, so they are destroyed at once.
    for (const QPointer<QMdiSubWindow>& window : closeScreens(false))
        delete window.data();
    return true;
}

void TFMenu::changePassword()
{
    if (!passwordChange_)
        return;
    if (!destroyScreensAsked(QStringLiteral("Para alterar a senha do banco de dados todas as janelas serão fechadas. "
                                            "Deseja continuar?")))
        return;
    passwordChange_();
}

void TFMenu::backup()
{
    // Without a backup dialog nothing is closed or asked.
    if (!backupDialog_)
        return;
    if (!destroyScreensAsked(QStringLiteral("Para Executar o Backup Todas Janelas Serão Fechadas, Deseja Continuar?")))
        return;
    std::unique_ptr<QDialog> dialog = backupDialog_(this);
    if (dialog)
        showModal(*dialog);
}

void TFMenu::showCredits()
{
    // The dialog lives on the stack, so whatever replaces showModal must be done with it before
    // returning and must not keep the reference.
    TFKavendo credits(this);
    showModal(credits);
}

void TFMenu::closeEvent(QCloseEvent* event)
{
    openPage(homePage_);
    // The program ends: what is still open goes without its closing steps.
    for (const QPointer<QMdiSubWindow>& window : closeScreens(true))
        delete window.data();
    // Screens shown outside the frame go the same way.
    QList<QPointer<ui::Screen>> others;
    for (ui::Screen* screen : ui::screens().openScreens())
        others.append(screen);
    for (const QPointer<ui::Screen>& screen : others) {
        if (screen)
            screen->discard();
        delete screen.data();
    }
    event->accept();
}
