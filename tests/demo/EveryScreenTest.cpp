// Every screen of the menu opened on the demo shop in a main window of
// 1366x768, as an operator first sees it: each toolbar button shows a
// picture of what it does (also when disabled), the grids show their
// columns whole, and the widths the operator gives a grid's columns are
// there again at the next start of the program.
//
// With OSTREL_SCREENSHOTS=folder, the walk also saves a picture of the main
// window with each screen (folder/TFCaixa.png, ...) to be looked at.
#include "data/Dados.h"
#include "demo/DemoShop.h"
#include "platform/report/Printing.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/ImageLists.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/widgets/DbGrid.h"
#include "platform/widgets/GridHeader.h"
#include "platform/widgets/ScreenToolBar.h"
#include "shell/Menu.h"
#include "platform/os/Settings.h"
#include "shell/Ostrel.h"
#include "support/TempDir.h"
#include "support/TestServer.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The menu items that open a screen.
const char* const ScreenItems[] = {
    "mnClientes",        "mnProdutos",          "mnContatos",          "mnVendedor",        "mnTarefas",
    "mnCidade",          "mnBairro",            "mnEstoque",           "mnProdutosCons",    "mnAtividades",
    "mnPedidosClientes", "mnPedidosConsultas",  "mnResumoVendas",      "mnComprasFornecedores",
    "mnComprasConsultas", "mnCaixaMovimento",   "mnCaixaRecebimentos", "mnCaixaFechamento", "mnCaixaConsulta",
    "mnContas",          "mnFormasPagamento",   "mnCedente",           "mnParcelas",        "mnBaixa",
    "mnAlteracoes",      "mnConsultaGeral",     "mnConsultaConta",     "mnConsultaCedente",
};

class EveryScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        testserver::keepToFile(); // the demo shop is a file
        shop_ = new TempDir;
        os::DatabaseSettings settings;
        settings.folder = shop_->path();
        settings.password = u"senha da demo"_s;
        demo::createDemoShop(settings, demo::DemoSize::small());
    }
    static void TearDownTestSuite()
    {
        delete shop_;
        shop_ = nullptr;
    }

    EveryScreen()
    {
        testserver::keepToFile();
        settings.folder = dir.path();
        settings.password = u"senha da demo"_s;
        QFile::copy(QDir(shop_->path()).filePath(QString::fromLatin1(os::DatabaseSettings::FileName)),
                    settings.databasePath());
        tab = std::make_unique<TTab>(settings);
        ui::screens().reset();
        addProgramScreens();
    }
    ~EveryScreen() override
    {
        menu.reset();
        ui::screens().reset();
        tab.reset();
    }

    // The program starts (again): a new main window on the same settings file.
    void start()
    {
        menu.reset();
        menu = std::make_unique<TFMenu>(dir.file(u"ostrel.ini"_s));
        menu->resize(1366, 768);
        menu->show();
        menu->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }
    ui::Screen* choose(const char* item)
    {
        auto* action = menu->findChild<QAction*>(QString::fromLatin1(item));
        EXPECT_NE(action, nullptr) << item;
        if (!action || !action->isEnabled())
            return nullptr;
        action->trigger();
        QMdiSubWindow* window = menu->frame()->currentSubWindow();
        return window ? qobject_cast<ui::Screen*>(window->widget()) : nullptr;
    }
    static void closeScreen(ui::Screen* screen)
    {
        screen->closeScreen();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void saveScreenshot(QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + u".png"_s));
    }

    static TempDir* shop_;
    TempDir dir;
    os::DatabaseSettings settings;
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    ui::RecordingDesktop desktop;
    ui::ScopedDesktopService scopedDesktop{desktop};
    report::RecordingPrinting printer;
    report::ScopedPrintService scopedPrinting{printer};
    std::unique_ptr<TTab> tab;
    std::unique_ptr<TFMenu> menu;
};

TempDir* EveryScreen::shop_ = nullptr;

QImage imageOf(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Pixels of a button's picture that are drawn (not background): dark or
// coloured enough to be seen on a light toolbar.
int inkOf(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) > 96 && qGray(c) < 200)
                ++ink;
        }
    return ink;
}

// Every button of every screen's toolbar (and the main window's) has a
// picture of its own, not the blank page of the unused indexes, and keeps
// a visible picture when disabled, never a white square.
TEST_F(EveryScreen, ToolbarButtonsShowPicturesOfWhatTheyDoEnabledOrNot)
{
    start();
    const ui::ImageLists& lists = ui::ImageLists::instance();
    const QImage blank = imageOf(lists.Image24Click.pixmap(0));
    const QImage blankDisabled = imageOf(lists.Image24Disab.pixmap(0));
    const auto check = [&](QToolButton* button, const QString& where) {
        const QString name = where + u' ' + button->accessibleName();
        SCOPED_TRACE(name.toStdString());
        if (button->icon().isNull())
            return; // a captioned button without a picture
        EXPECT_NE(imageOf(button->icon().pixmap(24, QIcon::Normal)), blank);
        const QImage disabled = imageOf(button->icon().pixmap(24, QIcon::Disabled));
        EXPECT_NE(disabled, blankDisabled);
        EXPECT_GE(inkOf(disabled), 12);
        // As drawn on the toolbar.
        const bool enabled = button->isEnabled();
        button->setEnabled(false);
        EXPECT_GE(inkOf(button->grab().toImage()), 12);
        button->setEnabled(enabled);
    };
    for (QToolButton* button : menu->findChild<QToolBar*>(u"ToolBar1"_s)->findChildren<QToolButton*>())
        if (!button->accessibleName().isEmpty())
            check(button, u"FMenu"_s);
    int buttons = 0;
    for (const char* item : ScreenItems) {
        ui::Screen* screen = choose(item);
        ASSERT_NE(screen, nullptr) << item;
        const QString where = QString::fromLatin1(screen->metaObject()->className());
        for (auto* bar : screen->findChildren<widgets::ScreenToolBar*>())
            for (QToolButton* button : bar->findChildren<QToolButton*>()) {
                if (button->accessibleName().isEmpty())
                    continue; // the bar's own extension button
                check(button, where);
                ++buttons;
            }
        closeScreen(screen);
    }
    EXPECT_GT(buttons, 100);
}

// A screen opened where it opens leaves the program's name in the
// background whole or covers it whole: never a piece of a letter beside
// its window that reads as a stray grey block.
TEST_F(EveryScreen, NoScreenLeavesAPieceOfTheBackgroundsNameBesideIt)
{
    start();
    const QRect name = menu->backgroundNameArea();
    ASSERT_FALSE(name.isEmpty());
    for (const char* item : ScreenItems) {
        ui::Screen* screen = choose(item);
        ASSERT_NE(screen, nullptr) << item;
        const QRect window = screen->parentWidget()->geometry();
        EXPECT_FALSE(window.intersects(name) && !window.contains(name))
            << screen->metaObject()->className() << " window " << window.x() << ',' << window.y() << ' '
            << window.width() << 'x' << window.height();
        closeScreen(screen);
    }
}

// What a column shows, measured as the grid draws it.
struct ColumnNeed
{
    int heading = 0;
    int content = 0;
};

ColumnNeed needOf(widgets::DbGrid* grid, int column)
{
    ColumnNeed need;
    auto* header = static_cast<widgets::GridHeader*>(grid->horizontalHeader());
    need.heading = header->headingWidth(column);
    const int rows = std::min(grid->model()->rowCount(), 20);
    for (int row = 0; row < rows; ++row) {
        const QString text = grid->model()->index(row, column).data().toString();
        need.content = std::max(need.content, grid->fontMetrics().horizontalAdvance(text) + 8);
    }
    return need;
}

// On every screen, each column but the last is wide enough for its heading
// and for what its first rows show (a long text up to about forty
// characters), so that nothing the operator reads is cut.
TEST_F(EveryScreen, GridColumnsShowTheirHeadingsAndContentWhole)
{
    start();
    int columnsChecked = 0;
    for (const char* item : ScreenItems) {
        ui::Screen* screen = choose(item);
        ASSERT_NE(screen, nullptr) << item;
        const QString where = QString::fromLatin1(screen->metaObject()->className());
        saveScreenshot(menu.get(), where);
        for (widgets::DbGrid* grid : screen->findChildren<widgets::DbGrid*>()) {
            if (!grid->isVisible())
                continue;
            const int columns = grid->model()->columnCount();
            const int cap = grid->fontMetrics().averageCharWidth() * 40;
            for (int c = 0; c + 1 < columns; ++c) {
                SCOPED_TRACE((where + u'/' + grid->objectName() + u' ' + grid->model()->headerData(c, Qt::Horizontal).toString()).toStdString());
                const ColumnNeed need = needOf(grid, c);
                const int width = grid->horizontalHeader()->sectionSize(c);
                EXPECT_GE(width, need.heading);
                EXPECT_GE(width, std::min(need.content, cap));
                ++columnsChecked;
            }
        }
        closeScreen(screen);
    }
    EXPECT_GT(columnsChecked, 60);
}

// The operator widens a column of the cash book's grid: nothing is written
// while he drags; closing the screen keeps the widths; at the next start the
// grid opens with them, and another screen's grid of the same name keeps
// its own.
TEST_F(EveryScreen, ColumnWidthsTheOperatorGivesComeBackAtTheNextStart)
{
    const QString ini = dir.file(u"ostrel.ini"_s);
    start();
    ui::Screen* caixa = choose("mnCaixaMovimento");
    ASSERT_NE(caixa, nullptr);
    auto* grid = caixa->findChild<widgets::DbGrid*>(u"DbGrid1"_s);
    ASSERT_NE(grid, nullptr);
    ASSERT_GE(grid->model()->columnCount(), 3);
    EXPECT_EQ(grid->widthsKey(), u"TFCaixa/DbGrid1"_s);
    const int widened = grid->horizontalHeader()->sectionSize(1) + 57;
    for (int step = 1; step <= 5; ++step)
        grid->horizontalHeader()->resizeSection(1, widened - 5 + step);
    EXPECT_FALSE(QFile::exists(ini) && QFile(ini).size() > 0 && os::readSetting(ini, u"Colunas"_s, u"TFCaixa/DbGrid1"_s).size() > 0)
        << "written while dragging";
    closeScreen(caixa);
    EXPECT_FALSE(os::readSetting(ini, u"Colunas"_s, u"TFCaixa/DbGrid1"_s).isEmpty());
    EXPECT_EQ(QFile(ini).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    start();
    caixa = choose("mnCaixaMovimento");
    ASSERT_NE(caixa, nullptr);
    grid = caixa->findChild<widgets::DbGrid*>(u"DbGrid1"_s);
    EXPECT_EQ(grid->horizontalHeader()->sectionSize(1), widened);

    // The widths are the cash book's only.
    ui::Screen* closing = choose("mnCaixaFechamento");
    ASSERT_NE(closing, nullptr);
    auto* other = closing->findChild<widgets::DbGrid*>(u"DbGrid1"_s);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->widthsKey(), u"TFCaixaFech/DbGrid1"_s);
    EXPECT_NE(other->horizontalHeader()->sectionSize(1), widened);
}

} // namespace
