#include "platform/ui/Desktop.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "shell/Kavendo.h"
#include "shell/Menu.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A screen of the test, registered under a real screen's class name; its
// closing steps write its name down.
class TestScreen : public ui::Screen
{
    Q_OBJECT

public:
    // The list belongs to the fixture and is held by reference, so it must outlive the screen; the
    // order of its entries is the order in which screens ran their closing steps.
    TestScreen(const QString& title, QStringList& closings)
        : ui::Screen(title)
        , closings_(closings)
    {
        resize(320, 200);
    }

protected:
    // Runs only on a close that goes through the screen's closing steps. Tests read an empty list
    // as proof that screens stayed open or were dropped without those steps.
    void closingSteps() override { closings_.append(objectName()); }

private:
    QStringList& closings_;
};

// The registered screens.
const QStringList registered = {QStringLiteral("TFBairro"), QStringLiteral("TFClientes"), QStringLiteral("TFEstoque")};

// The whole menu bar, in order. caption "-" is a separator; image -1: none;
// screen: the class the item opens.
struct Item
{
    const char* menu;
    // UTF-8, so it is read with fromUtf8; the name and class fields are plain ASCII and go through
    // fromLatin1.
    const char* caption;
    // Index given to ui::menuIcon. Toolbar buttons use ui::toolbarIcon instead, so equal numbers
    // in the two tables need not mean the same picture.
    int image;
    // The action's object name, by which the tests find it; nullptr marks a separator, which the
    // enabled-state test skips.
    const char* name;
    // nullptr for an item that opens no registered screen: a command, a submenu or a separator.
    const char* screen;
};

// Row order is part of the expectation. "Contas a Pagar" appears twice: as the last item of
// "Financeiro", and then as a menu of its own, whose rows follow directly because the order test
// visits that submenu right after its parent.
const Item menuItems[] = {
    {"Cadastro", "Clientes", 93, "mnClientes", "TFClientes"},
    {"Cadastro", "Produtos", 96, "mnProdutos", "TFProdutos"},
    {"Cadastro", "Contatos", 69, "mnContatos", "TFContatos"},
    {"Cadastro", "Vendedor", 0, "mnVendedor", "TFVendedor"},
    {"Cadastro", "Tarefas", 35, "mnTarefas", "TFTarefas"},
    {"Cadastro", "-", -1, nullptr, nullptr},
    {"Cadastro", "Cidade", 20, "mnCidade", "TFCidade"},
    {"Cadastro", "Bairro", 127, "mnBairro", "TFBairro"},
    {"Cadastro", "Dados da Empresa", -1, "mnEmpresa", "TFEmpresa"},
    {"Cadastro", "-", -1, nullptr, nullptr},
    {"Cadastro", "Alterar senha do banco de dados", 4, "mnAlterarSenha", nullptr},
    {"Cadastro", "-", -1, nullptr, nullptr},
    {"Cadastro", "Sair", 51, "mnSair", nullptr},
    {"Consultas", "Estoque", 96, "mnEstoque", "TFEstoque"},
    {"Consultas", "Produtos", 24, "mnProdutosCons", "TFProdutosCons"},
    {"Consultas", "Atividades", 1, "mnAtividades", "TFConsTarefaPgto"},
    {"Comercial", "Pedidos - Clientes", 0, "mnPedidosClientes", "TFPedido"},
    {"Comercial", "Pedidos - Consultas", 52, "mnPedidosConsultas", "TFPedidoConsulta"},
    {"Comercial", "Pedidos - Extorno", -1, "mnPedidosExtorno", nullptr},
    {"Comercial", "-", -1, nullptr, nullptr},
    {"Comercial", "Resumo Vendas", -1, "mnResumoVendas", "TFResumoVendas"},
    {"Comercial", "-", -1, nullptr, nullptr},
    {"Comercial", "Compras - Fornecedores", 73, "mnComprasFornecedores", "TFCompras"},
    {"Comercial", "Compras - Consultas", 24, "mnComprasConsultas", "TFComprasCons"},
    {"Financeiro", "Caixa Movimento", 135, "mnCaixaMovimento", "TFCaixa"},
    {"Financeiro", "Caixa Recebimentos", 58, "mnCaixaRecebimentos", "TFCaixaReceb"},
    {"Financeiro", "Caixa Fechamento", 73, "mnCaixaFechamento", "TFCaixaFech"},
    {"Financeiro", "Caixa Consulta", 52, "mnCaixaConsulta", "TFCaixaCons"},
    {"Financeiro", "-", -1, nullptr, nullptr},
    {"Financeiro", "Contas", 49, "mnContas", "TFContas"},
    {"Financeiro", "Formas de Pagamento", 35, "mnFormasPagamento", "TFFormaPagto"},
    {"Financeiro", "-", -1, nullptr, nullptr},
    {"Financeiro", "Contas a Pagar", 94, "mnContasPagar", nullptr},
    {"Contas a Pagar", "Cedente", 93, "mnCedente", "TFPagtoCedente"},
    {"Contas a Pagar", "Parcelas", 26, "mnParcelas", "TFPagtoParcelas"},
    {"Contas a Pagar", "Baixa", 73, "mnBaixa", "TFPagtoBaixa"},
    {"Contas a Pagar", "Alterações", 4, "mnAlteracoes", "TFPagtoAlterar"},
    {"Contas a Pagar", "-", -1, nullptr, nullptr},
    {"Contas a Pagar", "Consulta Geral", 52, "mnConsultaGeral", "TFPgtoPesq"},
    {"Contas a Pagar", "Consulta por Conta", 49, "mnConsultaConta", "TFPagtoPesConta"},
    {"Contas a Pagar", "Consulta por Cedente", 93, "mnConsultaCedente", "TFPagtoPesqFornec"},
    {"Janelas", "Organizar", 104, "mnOrganizar", nullptr},
    {"Janelas", "Minimizar Todas", 108, "mnMinimizarTodas", nullptr},
    {"Janelas", "Maximizar Todas", 102, "mnMaximizarTodas", nullptr},
    {"Janelas", "-", -1, nullptr, nullptr},
    {"Janelas", "Fechar", 117, "mnFechar", nullptr},
    {"Janelas", "Fechar Todas", 106, "mnFecharTodas", nullptr},
    {"Ajuda", "Informações", 36, "mnInformacoes", nullptr},
    {"Ajuda", "Kavendo", 120, "mnKavendo", nullptr},
    {"Ajuda", "Contato", 9, "mnAjudaContato", nullptr},
    {"Ajuda", "Créditos", 129, "mnCreditos", nullptr},
};

// The toolbar, left to right; name nullptr is a separator.
struct Button
{
    const char* name;
    // Expected both as the tooltip and as the accessible name, since the button shows only a
    // picture.
    const char* hint;
    int image;
    // nullptr for separators and for the two commands that open no registered screen, tbBackup and
    // tbSair.
    const char* screen;
};

// The test indexes this table by the toolbar's action position, so separators need rows too. The
// hint does not always match the class: "Produtos" opens TFEstoque.
const Button toolbarButtons[] = {
    {"tbClientes", "Clientes", 2, "TFClientes"},
    {"tbCompras", "Compras", 89, "TFCompras"},
    {"tbProdutos", "Produtos", 56, "TFEstoque"},
    {"tbContatos", "Contatos", 25, "TFContatos"},
    {nullptr, nullptr, -1, nullptr},
    {"tbVendas", "Vendas", 92, "TFPedido"},
    {"tbCaixaRecebimentos", "Caixa Recebimentos", 88, "TFCaixaReceb"},
    {"tbMovimentoCaixa", "Movimento Caixa", 91, "TFCaixa"},
    {nullptr, nullptr, -1, nullptr},
    {"tbConsultaAtividades", "Consulta Atividades", 19, "TFConsTarefaPgto"},
    {"tbBackup", "Backup", 78, nullptr},
    {nullptr, nullptr, -1, nullptr},
    {"tbSair", "Sair", 77, nullptr},
};

// QIcon has no comparison of its own, so both icons are rendered at the given size and compared
// pixel by pixel. The null check matters: two null icons would render to equal empty images and
// pass.
bool sameImage(const QIcon& icon, const QIcon& expected, int size)
{
    return !icon.isNull() && icon.pixmap(size).toImage() == expected.pixmap(size).toImage();
}

void flushDeletions()
{
    // deleteLater() posts an event that normally waits for the event loop, and none runs between a
    // test's statements. A null receiver delivers the pending deletions of every object in this
    // thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindow : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The registry is global to the process, so whatever an earlier test left in it goes
        // first.
        ui::screens().reset();
        for (const QString& name : registered) {
            // The name is captured by value because the factory outlives the loop. It also uses
            // the fixture through this, which is why TearDown empties the registry before the
            // fixture goes away.
            ui::screens().add(name, [this, name] {
                // QHash inserts 0 for a missing key, so the first creation counts as 1.
                ++created[name];
                return new TestScreen(name, closings);
            });
        }
        // Must come after the registrations; otherwise the window would find no screens and
        // disable their items.
        build();
    }

    void TearDown() override
    {
        // The window goes while the registry, the scripted services and the closings list still
        // exist, as its screens refer to them.
        menu.reset();
        ui::screens().reset();
    }

    // Replaces the main window. Tests call it again after writing the ini file or registering a
    // screen, since the existing window does not pick up those changes.
    void build()
    {
        // Without this the new window would be constructed while the old one still lived, because
        // assigning to the unique_ptr destroys the old object only after the new one is complete.
        menu.reset();
        // The file need not exist: unless a test has called writeIni, the window runs on its
        // built-in values.
        menu = std::make_unique<TFMenu>(dir.file(QStringLiteral("ostrel.ini")));
        menu->resize(1000, 700);
        menu->show();
    }

    void writeIni(const QByteArray& text)
    {
        // WriteOnly truncates, so each call replaces the whole file. The QFile closes on leaving
        // the function, which puts the text on disk before the build() that follows.
        QFile ini(dir.file(QStringLiteral("ostrel.ini")));
        // A failed ASSERT returns from this helper only; the calling test goes on, already marked
        // as failed.
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

    // The main window's child of that name and kind; a missing one fails.
    template <typename T>
    T* named(const char* name) const
    {
        auto* found = menu->findChild<T*>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because ASSERT needs a function returning void. The caller
        // therefore still receives the null pointer, and choose and click check for it.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) const { return named<QAction>(name); }
    void choose(const char* name) const
    {
        if (QAction* item = action(name))
            item->trigger();
    }
    QToolButton* button(const char* name) const { return named<QToolButton>(name); }
    void click(const char* name) const
    {
        // Sends real mouse events, so a disabled button ignores the click just as it would for an
        // operator.
        if (QToolButton* b = button(name))
            QTest::mouseClick(b, Qt::LeftButton);
    }

    static ui::Screen* instance(const char* className) { return ui::screens().openInstance(QString::fromLatin1(className)); }
    // QMdiSubWindow becomes the parent of the widget placed in it. The result is null for a screen
    // with any other parent, and the screen itself must not be null.
    static QMdiSubWindow* windowOf(ui::Screen* screen) { return qobject_cast<QMdiSubWindow*>(screen->parentWidget()); }
    static QStringList openNames()
    {
        // Keeps the registry's order, which the tests compare as the order of opening.
        QStringList names;
        for (ui::Screen* screen : ui::screens().openScreens())
            names.append(screen->objectName());
        return names;
    }
    // Opens the given screens from the menu, in order; the last is active.
    QList<QPointer<ui::Screen>> openFromMenu(const QList<const char*>& items)
    {
        // QPointers turn null when their screen is destroyed, so a test can tell a closed screen
        // that still exists from a deleted one.
        QList<QPointer<ui::Screen>> opened;
        for (const char* item : items) {
            choose(item);
            // Takes whatever sub-window is current after the choice, so it relies on a chosen
            // screen becoming active. An item that opened nothing would yield the previously
            // active screen again, or null if there was none.
            opened.append(menu->frame()->currentSubWindow() ? qobject_cast<ui::Screen*>(menu->frame()->currentSubWindow()->widget()) : nullptr);
        }
        return opened;
    }

    TempDir dir;
    ui::ScriptedMessages messages;
    // Declared after messages, which it refers to, so it is destroyed first; scopedDesktop and
    // desktop follow the same order.
    ui::ScopedMessageService scopedMessages{messages};
    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    QStringList closings;
    // How often each factory ran, by class name; it tells a screen brought forward from one
    // created anew.
    QHash<QString, int> created;
    // Last member, so even without TearDown it would be destroyed before the services and lists
    // above.
    std::unique_ptr<TFMenu> menu;
};

TEST_F(MainWindow, IsTheFrameOfTheScreensUnderItsCaptionAndPicture)
{
    EXPECT_EQ(menu->objectName(), QStringLiteral("FMenu"));
    EXPECT_EQ(menu->windowTitle(), QStringLiteral("Ostrel - Gestão Comercial"));
    EXPECT_EQ(menu->centralWidget(), menu->frame());
    EXPECT_EQ(ui::screens().frame(), menu->frame());

    // The picture fills the frame: its gradient runs from top to bottom
    // whatever the size.
    for (const QSize size : {QSize(500, 300), QSize(1200, 900)}) {
        menu->frame()->resize(size);
        // The frame paints on its viewport, so that is what gets grabbed. Five pixels in from the
        // top and the bottom must differ in colour; a picture that stopped short or was a plain
        // fill would give equal ones.
        const QImage shown = menu->frame()->viewport()->grab().toImage();
        EXPECT_NE(shown.pixelColor(5, 5), shown.pixelColor(5, shown.height() - 5)) << size.width();
    }

    choose("mnBairro");
    ui::Screen* bairro = instance("TFBairro");
    ASSERT_NE(bairro, nullptr);
    ASSERT_NE(windowOf(bairro), nullptr);
    EXPECT_EQ(windowOf(bairro)->mdiArea(), menu->frame());
}

// The picture painted on a thread of its own while the program starts is
// the one the frame shows, the program's name written on it (the thread's
// text is drawn with the application's fonts).
TEST_F(MainWindow, ThePicturePaintedMeanwhileAtStartIsShownWithTheProgramsName)
{
    QImage shown;
    {
        // Kept alive by the braces until the grab is done, so the frame is painted while this
        // object exists; the image outlives it for the checks below.
        const BackgroundPicturePainting background;
        menu->frame()->resize(1280, 800);
        shown = menu->frame()->viewport()->grab().toImage();
    }
    // Clipped to the image because pixelColor is valid only inside it. The ASSERT stops the test
    // if the name's place lies wholly outside.
    const QRect name = menu->backgroundNameArea().intersected(shown.rect());
    ASSERT_FALSE(name.isEmpty());
    // Starts at the top of the 0 to 255 lightness scale, so the first pixel already lowers it or
    // leaves it equal.
    int darkest = 255;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            darkest = std::min(darkest, shown.pixelColor(x, y).lightness());
    // A sample of bare background 40 pixels left of the name. It is taken at the name's middle
    // height because the gradient changes from top to bottom.
    const int beside = shown.pixelColor(name.left() - 40, name.center().y()).lightness();
    // Letters must be clearly darker than the background: with 200 beside the name, some pixel
    // inside it has to be below 160.
    EXPECT_LT(darkest, beside - 40) << "no letters in the name's place";
}

TEST_F(MainWindow, MenuBarHoldsEveryMenuAndItemInOrder)
{
    QStringList expected, shown;
    QList<QAction*> actions;
    for (const Item& item : menuItems)
        expected.append(QString::fromUtf8(item.menu) + QStringLiteral(" / ") + QString::fromUtf8(item.caption));

    QList<QMenu*> menus;
    QStringList titles;
    // A top entry without a menu adds a null pointer here, which the ASSERT below catches together
    // with a submenu that was not found.
    for (QAction* top : menu->menuBar()->actions()) {
        titles.append(top->text());
        menus.append(top->menu());
    }
    EXPECT_EQ(titles, (QStringList{"Cadastro", "Consultas", "Comercial", "Financeiro", "Janelas", "Ajuda"}));
    // "Contas a Pagar" follows "Financeiro", where its items are listed.
    menus.insert(4, menu->findChild<QMenu*>(QStringLiteral("mnContasPagar")));
    ASSERT_FALSE(menus.contains(nullptr));
    for (QMenu* m : menus) {
        for (QAction* a : m->actions()) {
            // Separators are spelled "-" to match the table, so a missing or misplaced one shifts
            // the list and fails the comparison.
            shown.append(m->title() + QStringLiteral(" / ") + (a->isSeparator() ? QStringLiteral("-") : a->text()));
            actions.append(a);
        }
    }
    // Must be an ASSERT: the loop below uses the action's position as an index into menuItems,
    // which is sound only when both lists match in length and order.
    ASSERT_EQ(shown, expected);

    for (int i = 0; i < actions.size(); ++i) {
        const Item& item = menuItems[i];
        SCOPED_TRACE(shown[i].toStdString());
        if (item.name) {
            EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(item.name));
        }
        // No picture expected means a null icon, not a blank one; sameImage would reject that
        // case, so it is checked apart.
        if (item.image < 0) {
            EXPECT_TRUE(actions[i]->icon().isNull());
        } else {
            EXPECT_TRUE(sameImage(actions[i]->icon(), ui::menuIcon(item.image), 16));
        }
    }
    // Index 4 is where the submenu was inserted above, after "Financeiro" at 3. The action and the
    // menu found by the same name must belong together.
    EXPECT_EQ(action("mnContasPagar")->menu(), menus[4]);
}

TEST_F(MainWindow, ItemsOfScreensTheProgramHasAreEnabledTheOthersDisabled)
{
    for (const Item& item : menuItems) {
        if (!item.name)
            continue;
        // The password's change is the program's to give (setPasswordChange).
        const bool enabled = qstrcmp(item.name, "mnAlterarSenha") != 0
                             && (!item.screen || registered.contains(QString::fromLatin1(item.screen)));
        // For example, mnBairro is enabled because TFBairro is registered, mnCidade is disabled
        // because TFCidade is not, and mnSair is enabled because it names no screen.
        EXPECT_EQ(action(item.name)->isEnabled(), enabled) << item.name;
        EXPECT_TRUE(action(item.name)->isVisible()) << item.name;
    }
    for (const Button& b : toolbarButtons) {
        if (!b.name)
            continue;
        // The backup command waits for its dialog, as a menu item waits for
        // its screen.
        const bool backup = qstrcmp(b.name, "tbBackup") == 0;
        const bool enabled = !backup && (!b.screen || registered.contains(QString::fromLatin1(b.screen)));
        EXPECT_EQ(button(b.name)->isEnabled(), enabled) << b.name;
    }
    // Unlike a late screen registration, this takes effect on the window already built.
    menu->setBackupDialog([](QWidget* parent) { return std::make_unique<QDialog>(parent); });
    EXPECT_TRUE(button("tbBackup")->isEnabled());

    // Screens registered later do not change a menu already built; the
    // next main window sees them.
    ui::screens().add(QStringLiteral("TFCidade"), [this] { return new TestScreen(QStringLiteral("TFCidade"), closings); });
    EXPECT_FALSE(action("mnCidade")->isEnabled());
    build();
    EXPECT_TRUE(action("mnCidade")->isEnabled());
}

TEST_F(MainWindow, ToolbarHasItsThirteenPositionsAsImageButtonsWithHints)
{
    auto* bar = menu->findChild<QToolBar*>(QStringLiteral("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QList<QAction*> actions = bar->actions();
    // Guards the fixed loop below, which indexes both the actions and the table up to 12.
    ASSERT_EQ(actions.size(), 13);
    for (int i = 0; i < 13; ++i) {
        const Button& expected = toolbarButtons[i];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(actions[i]->isSeparator(), expected.name == nullptr);
        if (!expected.name)
            continue;
        // The toolbar creates the button for an action itself, so the widget is looked up from the
        // action; a null result means the position is not a tool button.
        auto* b = qobject_cast<QToolButton*>(bar->widgetForAction(actions[i]));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QString::fromLatin1(expected.name));
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(expected.hint));
        EXPECT_EQ(b->accessibleName(), QString::fromUtf8(expected.hint));
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(sameImage(actions[i]->icon(), ui::toolbarIcon(expected.image), 24));
    }
}

TEST_F(MainWindow, ToolbarButtonsOpenTheirScreens)
{
    const struct
    {
        const char* button;
        const char* screen;
    } cases[] = {{"tbClientes", "TFClientes"}, {"tbProdutos", "TFEstoque"}};
    for (const auto& c : cases) {
        click(c.button);
        ui::Screen* screen = instance(c.screen);
        ASSERT_NE(screen, nullptr) << c.button;
        // Opening is not enough: the new screen must also be the active window, even with the
        // previous one still open.
        EXPECT_EQ(menu->frame()->currentSubWindow(), windowOf(screen)) << c.button;
    }
    EXPECT_EQ(openNames(), (QStringList{"TFClientes", "TFEstoque"}));
}

TEST_F(MainWindow, StatusBarShowsVersionMakerAndSite)
{
    const struct
    {
        QByteArray ini;
        QString name, site;
    } cases[] = {
        {{}, QStringLiteral("Ostrel Sistemas"), QStringLiteral("https://ostrel.example/")},
        {"[Banco]\nPasta=dados\n[Fabricante]\nNome=Comércio Modelo Ltda\nSite=https://modelo.example/\n",
         QStringLiteral("Comércio Modelo Ltda"), QStringLiteral("https://modelo.example/")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The first case has no text and runs before any file is written, so it shows the built-in
        // maker and site. Its place matters, as a written file stays for the later cases.
        if (!c.ini.isEmpty())
            writeIni(c.ini);
        build();
        QStringList texts;
        QList<QLabel*> panels;
        for (int i = 1; i <= 4; ++i) {
            auto* panel = menu->statusBar()->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i));
            ASSERT_NE(panel, nullptr) << i;
            EXPECT_EQ(panel->alignment(), Qt::AlignCenter);
            texts.append(panel->text());
            panels.append(panel);
        }
        // The fourth panel exists but stays empty.
        EXPECT_EQ(texts, (QStringList{"11,0512", c.name, c.site, QString()}));
        // Applies the layout at once; otherwise the widths compared below could predate it, as no
        // event loop has run.
        menu->statusBar()->layout()->activate();
        for (QLabel* narrow : {panels[0], panels[3]}) {
            EXPECT_GT(panels[1]->width(), narrow->width());
            EXPECT_GT(panels[2]->width(), narrow->width());
        }
    }
}

TEST_F(MainWindow, AScreenOpensOnceAndAfterClosingAFreshOne)
{
    choose("mnBairro");
    QPointer<ui::Screen> bairro = instance("TFBairro");
    ASSERT_FALSE(bairro.isNull());
    choose("mnClientes");
    choose("mnBairro");
    // The same pointer and a creation count of 1 together show that the second choice reused the
    // open screen.
    EXPECT_EQ(instance("TFBairro"), bairro.data());
    EXPECT_EQ(menu->frame()->currentSubWindow(), windowOf(bairro)); // brought to the front
    EXPECT_EQ(created.value(QStringLiteral("TFBairro")), 1);

    // Escape closes the screen, but its deletion is only posted, hence the flush before the
    // pointer is checked.
    QTest::keyClick(bairro, Qt::Key_Escape);
    flushDeletions();
    EXPECT_TRUE(bairro.isNull());
    choose("mnBairro");
    EXPECT_NE(instance("TFBairro"), nullptr);
    EXPECT_EQ(created.value(QStringLiteral("TFBairro")), 2);
    // The reopened screen goes to the end: the order was TFBairro, TFClientes before it was
    // closed.
    EXPECT_EQ(openNames(), (QStringList{"TFClientes", "TFBairro"}));
}

TEST_F(MainWindow, WithNoScreenOpenTheWindowCommandsDoNothing)
{
    for (const char* item : {"mnOrganizar", "mnMinimizarTodas", "mnMaximizarTodas", "mnFechar", "mnFecharTodas"})
        choose(item);
    EXPECT_TRUE(openNames().isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainWindow, ItemsWithoutActionLeaveEverythingAsItIs)
{
    choose("mnBairro");
    // Both are enabled and still change nothing. The toolbar's tbSair differs from the menu's
    // mnSair: it closes the window, as the closing test shows.
    for (const char* item : {"mnSair", "mnPedidosExtorno"}) {
        EXPECT_TRUE(action(item)->isEnabled()) << item;
        choose(item);
    }
    EXPECT_EQ(openNames(), QStringList{"TFBairro"});
    EXPECT_TRUE(closings.isEmpty());
    EXPECT_TRUE(desktop.urls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainWindow, OrganizarCascadesTheScreens)
{
    const auto opened = openFromMenu({"mnBairro", "mnClientes"});
    for (const auto& screen : opened)
        windowOf(screen)->move(0, 0);
    // A maximised window has to be restored before it can take a place in the cascade, so this
    // covers that step as well.
    windowOf(opened[0])->showMaximized();
    choose("mnOrganizar");
    const QPoint first = windowOf(opened[0])->pos(), second = windowOf(opened[1])->pos();
    EXPECT_NE(first.x(), second.x());
    EXPECT_NE(first.y(), second.y());
    EXPECT_FALSE(windowOf(opened[0])->isMaximized());
}

// Three screens, one of them maximised (each in turn, with none, the last
// case), another minimised, and the one given made active.
struct WindowStates
{
    // Positions in the list openFromMenu returns, here 0 Bairro, 1 Clientes, 2 Estoque; only
    // maximised may be -1.
    int maximised, minimised, active;
};
// The first row, {0, 2, 2}, maximises Bairro, minimises Estoque and then makes the minimised
// Estoque active. In {2, 1, 2} the maximised screen is the active one.
const WindowStates windowStates[] = {{0, 2, 2}, {1, 0, 1}, {2, 0, 0}, {2, 1, 2}, {-1, 1, 0}};

TEST_F(MainWindow, MinimizarTodasMinimisesEveryScreen)
{
    for (const WindowStates& c : windowStates) {
        SCOPED_TRACE(testing::Message() << c.maximised << c.minimised << c.active);
        const auto opened = openFromMenu({"mnBairro", "mnClientes", "mnEstoque"});
        if (c.maximised >= 0)
            windowOf(opened[c.maximised])->showMaximized();
        windowOf(opened[c.minimised])->showMinimized();
        // Comes after the state changes, because showing a window maximised or minimised can
        // itself move the activation.
        menu->frame()->setActiveSubWindow(windowOf(opened[c.active]));
        choose("mnMinimizarTodas");
        for (const auto& screen : opened)
            EXPECT_TRUE(windowOf(screen)->isMinimized()) << screen->objectName().toStdString();
        // Leaves the frame empty for the next case, so that its screens are created afresh with no
        // state carried over.
        choose("mnFecharTodas");
        flushDeletions();
    }
}

TEST_F(MainWindow, MaximizarTodasReturnsEveryScreenToItsNormalSize)
{
    for (const WindowStates& c : windowStates) {
        SCOPED_TRACE(testing::Message() << c.maximised << c.minimised << c.active);
        const auto opened = openFromMenu({"mnBairro", "mnClientes", "mnEstoque"});
        // Recorded before any window changes state; these are the rectangles every screen must
        // return to, including the one that was never maximised or minimised.
        QList<QRect> normal;
        for (const auto& screen : opened)
            normal.append(windowOf(screen)->geometry());
        if (c.maximised >= 0)
            windowOf(opened[c.maximised])->showMaximized();
        windowOf(opened[c.minimised])->showMinimized();
        menu->frame()->setActiveSubWindow(windowOf(opened[c.active]));
        choose("mnMaximizarTodas");
        for (int i = 0; i < opened.size(); ++i) {
            SCOPED_TRACE(opened[i]->objectName().toStdString());
            EXPECT_FALSE(windowOf(opened[i])->isMaximized());
            EXPECT_FALSE(windowOf(opened[i])->isMinimized());
            EXPECT_EQ(windowOf(opened[i])->geometry(), normal[i]);
        }
        choose("mnFecharTodas");
        flushDeletions();
    }
}

TEST_F(MainWindow, FecharClosesTheActiveScreenWithItsClosingSteps)
{
    const auto opened = openFromMenu({"mnBairro", "mnClientes", "mnEstoque"});
    // Activates the middle screen, so closing the last opened or the first one instead would show
    // up in the names.
    menu->frame()->setActiveSubWindow(windowOf(opened[1]));
    choose("mnFechar");
    // Checked before the flush: the closing steps run during the command itself, and only the
    // deletion comes later.
    EXPECT_EQ(closings, QStringList{"TFClientes"});
    flushDeletions();
    EXPECT_TRUE(opened[1].isNull());
    EXPECT_EQ(openNames(), (QStringList{"TFBairro", "TFEstoque"}));
}

TEST_F(MainWindow, FecharTodasClosesEveryScreenInOrderWithItsClosingSteps)
{
    // Opened in another order than they are registered, so the expected closings can only come
    // from the order of opening.
    const auto opened = openFromMenu({"mnEstoque", "mnBairro", "mnClientes"});
    choose("mnFecharTodas");
    EXPECT_EQ(closings, (QStringList{"TFEstoque", "TFBairro", "TFClientes"}));
    // The registry drops a screen as soon as it closes, while the object still exists, as the loop
    // below confirms.
    EXPECT_TRUE(openNames().isEmpty());
    // Destroyed once the command has finished.
    for (const auto& screen : opened)
        EXPECT_FALSE(screen.isNull());
    flushDeletions();
    for (const auto& screen : opened)
        EXPECT_TRUE(screen.isNull());
}

TEST_F(MainWindow, BackupAsksBeforeClosingTheScreensThenShowsTheBackupDialog)
{
    const QString question = QStringLiteral("Para Executar o Backup Todas Janelas Serão Fechadas, Deseja Continuar?");
    const struct
    {
        const char* name;
        bool screensOpen;
        bool answer;
        bool hasDialog;
        bool asked, closed, shown;
    } cases[] = {
        {"no screen open", false, false, true, false, false, true},
        {"answer No", true, false, true, true, false, false},
        {"answer Yes", true, true, true, true, true, true},
        // Disabled until the backup screen exists: the screens stay open.
        {"answer Yes, no backup dialog yet", true, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case also discards the backup dialog and the showModal hook set by the
        // one before; the hook refers to variables of that case.
        build();
        messages.clear();
        closings.clear();
        QList<QPointer<ui::Screen>> opened;
        if (c.screensOpen)
            opened = openFromMenu({"mnBairro", "mnClientes"});
        // Queued before the click, because the question is asked and answered inside it.
        if (c.screensOpen)
            messages.answer(c.answer);
        QStringList shownWith; // the dialog and the screens still there when it showed
        if (c.hasDialog) {
            menu->setBackupDialog([](QWidget* parent) {
                auto dialog = std::make_unique<QDialog>(parent);
                dialog->setObjectName(QStringLiteral("FBackup"));
                return dialog;
            });
        }
        // Takes the place of really showing the dialog, which would block the test until someone
        // closed it.
        menu->showModal = [&](QDialog& dialog) {
            shownWith.append(dialog.objectName());
            for (const auto& screen : opened)
                if (screen)
                    shownWith.append(screen->objectName());
        };

        click("tbBackup");

        EXPECT_EQ(messages.texts(), c.asked ? QStringList{question} : QStringList());
        // A single entry proves two things: the dialog was shown once, and the screens were
        // already destroyed by then, as a surviving one would have added its name.
        EXPECT_EQ(shownWith, c.shown ? QStringList{"FBackup"} : QStringList());
        if (c.screensOpen) {
            EXPECT_EQ(closings, c.closed ? (QStringList{"TFBairro", "TFClientes"}) : QStringList());
            EXPECT_EQ(openNames(), c.closed ? QStringList() : (QStringList{"TFBairro", "TFClientes"}));
        }
    }
}

TEST_F(MainWindow, ClosingTheMainWindowOpensTheHomePageAndDropsTheScreens)
{
    const struct
    {
        const char* name;
        QByteArray ini;
        QUrl home;
        // Receives the fixture, since the table is built before the window each case closes.
        std::function<void(MainWindow&)> close;
    } cases[] = {
        {"toolbar Sair", {}, QUrl(QStringLiteral("https://ostrel.example/")), [](MainWindow& t) { t.click("tbSair"); }},
        {"close box", "[Fabricante]\nSite=https://modelo.example/inicio\n", QUrl(QStringLiteral("https://modelo.example/inicio")),
         [](MainWindow& t) { t.menu->close(); }},
        // Written empty: no page at all, not the built-in one.
        {"no page", "[Fabricante]\nSite=\n", QUrl(), [](MainWindow& t) { t.menu->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ini.isEmpty())
            writeIni(c.ini);
        build();
        desktop.urls.clear();
        const auto opened = openFromMenu({"mnBairro", "mnClientes"});
        c.close(*this);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(desktop.urls, c.home.isEmpty() ? QList<QUrl>{} : QList<QUrl>{c.home});
        EXPECT_TRUE(closings.isEmpty()); // unsaved changes are lost
        // No flush comes first, so the screens must be destroyed within the close itself, unlike
        // after Fechar or Fechar Todas.
        for (const auto& screen : opened)
            EXPECT_TRUE(screen.isNull());
        EXPECT_TRUE(ui::screens().openScreens().isEmpty());
    }
}

TEST_F(MainWindow, HelpItemsOpenTheMakersPages)
{
    writeIni("[Fabricante]\nNome=Modelo\nSite=https://modelo.example/\nAjuda=https://modelo.example/ajuda/ostrel\n"
             "Contato=https://modelo.example/fale-conosco\n");
    build();
    for (const char* item : {"mnInformacoes", "mnKavendo", "mnAjudaContato"})
        choose(item);
    // One address per item, in the order chosen: Ajuda for mnInformacoes, Site for mnKavendo and
    // Contato for mnAjudaContato.
    EXPECT_EQ(desktop.urls, (QList<QUrl>{QUrl(QStringLiteral("https://modelo.example/ajuda/ostrel")),
                                         QUrl(QStringLiteral("https://modelo.example/")),
                                         QUrl(QStringLiteral("https://modelo.example/fale-conosco"))}));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainWindow, CreditosShowsTheCreditsPictureModally)
{
    QPointer<QDialog> shown;
    bool checked = false;
    menu->showModal = [&](QDialog& dialog) {
        shown = &dialog;
        auto* credits = qobject_cast<TFKavendo*>(&dialog);
        // Inside the lambda a failed ASSERT leaves only the lambda; checked then stays false and
        // the test fails at the end as well.
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(credits->objectName(), QStringLiteral("FKavendo"));
        EXPECT_EQ(credits->windowTitle(), QStringLiteral("Desenvolvimento"));
        EXPECT_TRUE(credits->isModal());
        const Qt::WindowFlags flags = credits->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        for (const Qt::WindowType unwanted : {Qt::WindowMaximizeButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowContextHelpButtonHint})
            EXPECT_FALSE(flags.testFlag(unwanted)) << unwanted;
        const QPixmap picture = credits->Image1->pixmap();
        ASSERT_FALSE(picture.isNull());
        // Shrinks the dialog to its size hint, so any margin or extra widget around the picture
        // would make it larger than the picture.
        credits->adjustSize();
        EXPECT_EQ(credits->size(), picture.size()); // at its natural size, nothing around it
        checked = true;
    };
    choose("mnCreditos");
    // Without this the test would pass if the item never showed a dialog, because none of the
    // checks in the hook would have run.
    EXPECT_TRUE(checked);
    EXPECT_TRUE(shown.isNull()); // destroyed once closed
}

} // namespace

#include "MenuTest.moc"
