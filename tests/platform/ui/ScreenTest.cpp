// Tests of the screen base and of the screen holders, driven with the
// keyboard and the mouse as the operator drives a screen.
#include "platform/db/dataset/DataSource.h"
#include "platform/db/dataset/Dataset.h"
#include "platform/db/values/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using db::DatasetState;

// Lets gtest print a QString as text when an expectation fails. It stands outside the unnamed
// namespace because gtest finds it by argument-dependent lookup, which searches the global
// namespace, where QString is declared.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Each test starts from these two rows, Cod 1 and 2. The row counts expected below (2 when nothing
// was saved, 3 after one insert) and the name "Segundo" on the last row rest on them.
const QStringList schema = {
    u"CREATE TABLE Itens (Cod INTEGER PRIMARY KEY AUTOINCREMENT, Nome VARCHAR(20) NOT NULL, Obs VARCHAR(30))"_s,
    u"INSERT INTO Itens (Nome, Obs) VALUES ('Primeiro', 'um'), ('Segundo', 'dois')"_s,
};

// What happened to the screens of one class.
struct Counters
{
    // Compared with loads and closings, this tells a new instance from one brought back: opening
    // an open screen again must leave it at 1.
    int built = 0;
    int loads = 0;
    int closings = 0;
    int rereads = 0;
    int returns = 0; // Enter delivered to a line edit
};

} // namespace

// A small register screen over the Itens table: name and note edits, a
// memo, a list grid and the usual toolbar.
class TelaTeste : public ui::Screen
{
    Q_OBJECT

public:
    // Wires the screen first and opens the dataset last, so the toolbar already follows the data
    // source when the state goes from closed to browse.
    TelaTeste(db::Connection& connection, Counters& counters)
        : Screen(u"Tela de teste"_s), counters_(counters)
    {
        ++counters_.built;
        TbItens = new db::Dataset(&connection, this, u"TbItens"_s);
        TbItens->setTableName(u"Itens"_s);
        TbItens->setIndexFieldNames(u"Cod"_s);
        // A post without a name is refused with an error that names the field, and the row stays
        // in insertion.
        TbItens->field(u"Nome"_s).setRequired(true);
        dsItens = new db::DataSource(TbItens, this, u"dsItens"_s);

        auto* layout = new QVBoxLayout(this);
        // The order of these calls is also the focus order, since Qt chains widgets as they are
        // created under one parent: Enter goes from EdNome to EdObs and from there to MeNotas.
        EdNome = add<QLineEdit>(layout, u"EdNome"_s);
        EdObs = add<QLineEdit>(layout, u"EdObs"_s);
        MeNotas = add<QPlainTextEdit>(layout, u"MeNotas"_s);
        Grade = add<QListWidget>(layout, u"Grade"_s);
        ButNovo = add<QPushButton>(layout, u"ButNovo"_s);
        ButCancelar = add<QPushButton>(layout, u"ButCancelar"_s);
        ButSalvar = add<QPushButton>(layout, u"ButSalvar"_s);
        ButSair = add<QPushButton>(layout, u"ButSair"_s);
        // The signal fires when Enter reaches the edit, so the count tells an Enter that the
        // screen used to move the focus (0) from one that it let through (1).
        for (QLineEdit* edit : {EdNome, EdObs})
            connect(edit, &QLineEdit::returnPressed, this, [this] { ++counters_.returns; });

        connect(ButNovo, &QPushButton::clicked, this, ui::guard([this] { newRow(*TbItens, EdNome); }));
        connect(ButCancelar, &QPushButton::clicked, this, ui::guard([this] { cancelRow(*TbItens); }));
        // Just the name is carried from its edit to the row; EdObs and MeNotas are not saved. If
        // post throws, the guard shows the error and the dataset keeps its state.
        connect(ButSalvar, &QPushButton::clicked, this, ui::guard([this] {
            TbItens->field(u"Nome"_s).setText(EdNome->text());
            TbItens->post();
        }));
        connect(ButSair, &QPushButton::clicked, this, &QWidget::close);
        // In browse, ButNovo and Grade are enabled; in edit or insert, ButCancelar and ButSalvar
        // are; with the dataset closed, none of the four is.
        followState(dsItens, ButNovo, ButCancelar, ButSalvar, {Grade});

        TbItens->open();
        ++counters_.loads;
    }

    // Invokable because the registry calls it by its name, "reler", through the meta-object;
    // renaming it breaks that call without a compile error.
    Q_INVOKABLE void reler()
    {
        ++counters_.rereads;
        TbItens->reopen();
    }

    db::Dataset* TbItens;
    db::DataSource* dsItens;
    QLineEdit* EdNome;
    QLineEdit* EdObs;
    QPlainTextEdit* MeNotas;
    QListWidget* Grade;
    QPushButton *ButNovo, *ButCancelar, *ButSalvar, *ButSair;

protected:
    // Runs when the screen is closed and is skipped when it is discarded. A pending edit or insert
    // is cancelled before the dataset closes, so leaving with Esc in the middle of a new row adds
    // nothing to the table.
    void closingSteps() override
    {
        ++counters_.closings;
        if (TbItens->isEditing())
            TbItens->cancel();
        TbItens->close();
    }

private:
    // Makes the control a child of the screen and names it after its member; the tests look
    // controls up by that name and compare the focused one with it.
    template <typename W>
    W* add(QVBoxLayout* layout, const QString& name)
    {
        auto* w = new W(this);
        w->setObjectName(name);
        layout->addWidget(w);
        return w;
    }

    // Held by reference so that the counts outlast the screen and can be read after it was
    // destroyed.
    Counters& counters_;
};

// What a screen's handlers did, and whether they ran once the screen's own
// destructor had begun.
struct Teardown
{
    // Set in the body of the screen's destructor, before its members and child objects go.
    bool destroying = false;
    int runs = 0;
    // Runs counted while destroying was already set; the test expects zero.
    int late = 0;
};

// A control bound to a data source, as the widget kit's edits are: it shows
// the current row's name and empties when the data go away.
class BoundEdit : public QLineEdit
{
public:
    // Both state and layout changes refresh the text, so it follows the dataset's opening and
    // closing as well as moves between rows.
    BoundEdit(db::DataSource* source, QWidget* parent)
        : QLineEdit(parent), source_(source)
    {
        for (auto signal : {&db::DataSource::stateChanged, &db::DataSource::layoutChanged})
            connect(source, signal, this, &BoundEdit::showRow);
        connect(source, &db::DataSource::dataChanged, this, &BoundEdit::showRow);
    }

private:
    // Without a source, without a dataset, or with one that is closed or empty, the text is
    // cleared. Clearing a filled edit emits textChanged, so a dataset that closes during a
    // teardown could reach the screen's handlers through this control.
    void showRow()
    {
        const db::Dataset* d = source_ ? source_->dataset() : nullptr;
        setText(d && d->isActive() && !d->isEmpty() ? d->findField(u"Nome"_s)->text() : QString());
    }

    // Becomes null when the source is destroyed first, which showRow then treats as having no
    // data.
    QPointer<db::DataSource> source_;
};

// Rules kept beside a screen, without widgets: they own their dataset and
// close it when they go, with the screen's members.
class ItensRules
{
public:
    // The dataset has no parent object, so its life depends on this class alone and not on the
    // screen's children.
    explicit ItensRules(db::Connection& connection)
        : TbItens(std::make_unique<db::Dataset>(&connection))
    {
        TbItens->setTableName(u"Itens"_s);
        TbItens->open();
    }
    // Closing here makes the dataset notify its data sources while the screen that holds these
    // rules is being destroyed, which is the moment the teardown test is about.
    ~ItensRules() { TbItens->close(); }

    std::unique_ptr<db::Dataset> TbItens;
};

// A screen whose handlers, bound to it in every way a screen binds them,
// note whether they run after its destructor began.
class TelaDesmontagem : public ui::Screen
{
    Q_OBJECT

public:
    // Binds the same handler through the source's callbacks, through signals of the source and of
    // an edit, and through a second dataset that is a child of the screen. In the teardown rules_
    // goes first and closes its dataset while dsItens and EdNome, children of the screen, still
    // exist; the base class destroys the children, TbLocal among them, later.
    TelaDesmontagem(db::Connection& connection, Teardown& teardown)
        : Screen(u"Desmontagem"_s), teardown_(teardown), rules_(connection)
    {
        dsItens = new db::DataSource(rules_.TbItens.get(), this, u"dsItens"_s);
        dsItens->onDataChange = [this](db::DataSource&, db::Field*) { handled(); };
        dsItens->onStateChange = [this](db::DataSource&) { handled(); };
        auto* layout = new QVBoxLayout(this);
        EdNome = new BoundEdit(dsItens, this);
        layout->addWidget(EdNome);
        connect(EdNome, &QLineEdit::textChanged, this, [this] { handled(); });
        connect(dsItens, &db::DataSource::dataChanged, this, [this] { handled(); });
        auto* local = new db::Dataset(&connection, this, u"TbLocal"_s);
        local->setTableName(u"Itens"_s);
        local->open();
        auto* dsLocal = new db::DataSource(local, this);
        layout->addWidget(new BoundEdit(dsLocal, this));
        connect(dsLocal, &db::DataSource::stateChanged, this, [this] { handled(); });
        // Moves to the second row, so the edit shows "Segundo" and the handlers have run before
        // the test starts to close the screen.
        rules_.TbItens->last();
    }
    // The body of a destructor runs before the members are destroyed, so the flag is set by the
    // time rules_ closes its dataset.
    ~TelaDesmontagem() override { teardown_.destroying = true; }

    db::DataSource* dsItens;
    BoundEdit* EdNome;

private:
    void handled()
    {
        ++teardown_.runs;
        if (teardown_.destroying)
            ++teardown_.late;
    }

    Teardown& teardown_;
    ItensRules rules_;
};

namespace {

// Gives each test its own database, scripted message boxes and a registry emptied before and
// after. The helpers act as the operator does: open a screen, click into a control, press a key.
// Members are destroyed in reverse order, so the message service is given back before the messages
// it writes to, and the database goes last.
class ScreenTest : public ::testing::Test
{
protected:
    TestDatabase database{schema};
    ui::ScriptedMessages messages;
    ui::ScopedMessageService scopedMessages{messages};
    ui::ScreenRegistry& registry = ui::screens();
    std::unique_ptr<QMdiArea> frame;
    Counters tela, filha;

    void SetUp() override { start(false); }
    // The registry is shared and outlives the fixture, while its factories capture this; they must
    // be gone before the fixture's members are.
    void TearDown() override { registry.reset(); }

    // A clean registry with the two test screens, in a frame or not.
    void start(bool inFrame)
    {
        // The reset comes before the counters are cleared, so whatever it does to screens left
        // open is not counted in the next case. Tests with a table of cases call start again for
        // each one.
        registry.reset();
        tela = {};
        filha = {};
        frame.reset();
        if (inFrame) {
            frame = std::make_unique<QMdiArea>();
            frame->resize(800, 600);
            frame->show();
            frame->activateWindow();
            registry.setFrame(frame.get());
        }
        // Both names build the same class but count apart, so a test can have an owner and a child
        // open and tell their closings from each other.
        registry.add(u"TelaTeste"_s, [this] { return new TelaTeste(database.connection, tela); });
        registry.add(u"TelaFilha"_s, [this] { return new TelaTeste(database.connection, filha); });
    }

    // The cast is unchecked: the name must be one whose factory builds a TelaTeste. With an owner,
    // the new screen closes together with it.
    TelaTeste* open(const QString& name = u"TelaTeste"_s, ui::Screen* owner = nullptr)
    {
        auto* screen = static_cast<TelaTeste*>(registry.open(name, owner));
        QApplication::processEvents(); // window activation
        return screen;
    }

    // The operator clicks into a control, then presses a key.
    static void focus(QWidget* control)
    {
        // Setting the focus takes effect in the active window, so the window is activated, and the
        // events for that handled, before the control gets it.
        control->window()->activateWindow();
        QApplication::processEvents();
        control->setFocus(Qt::MouseFocusReason);
    }
    // The key goes to whichever widget has the focus, not to a named one, so a wrong focus shows
    // up in the result. The assertion leaves this function alone; the calling test goes on.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, Qt::Key(key), modifiers);
    }
    // A closed screen is deleted later, through a posted event that processEvents does not deliver
    // here. Sending it by hand lets a test look at the screen between its closing and its
    // destruction.
    static void destroyClosed() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Asks the database rather than the dataset, so a row that was appended but not posted does
    // not count.
    int rowsInDatabase() { return int(database.connection.scalar(u"SELECT COUNT(*) FROM Itens"_s).toInt()); }
};

// Covers a line edit, a list, a memo, a button and a control the screen did not have when it
// opened, since each handles keys in its own way.
TEST_F(ScreenTest, EscapeClosesFromAnyControlInAnyStateAndClearsTheHolder)
{
    struct Case
    {
        const char* control;
        DatasetState state;
        bool inFrame;
    };
    const Case cases[] = {
        {"EdNome", DatasetState::Edit, false},
        {"Grade", DatasetState::Browse, false},
        {"MeNotas", DatasetState::Insert, true},
        {"ButSalvar", DatasetState::Edit, true},
        {"Tardio", DatasetState::Insert, false}, // a control added after the screen opened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + (c.inFrame ? " in the frame" : " as a window"));
        start(c.inFrame);
        QPointer<TelaTeste> screen = open();
        ASSERT_TRUE(screen);
        QWidget* control = screen->findChild<QWidget*>(QString::fromLatin1(c.control));
        // "Tardio" matches no object name, so a new edit is made inside the screen. A child added
        // to a visible parent stays hidden until it is shown, and a hidden control could not take
        // the focus.
        if (!control) {
            control = new QLineEdit(screen->Grade->parentWidget());
            screen->layout()->addWidget(control);
            control->show();
        }
        if (c.state == DatasetState::Edit)
            screen->TbItens->edit();
        if (c.state == DatasetState::Insert)
            screen->TbItens->append();
        focus(control);
        ASSERT_EQ(QApplication::focusWidget(), control);

        press(Qt::Key_Escape);

        // The registry forgets the screen as soon as it closes, before the object itself is
        // destroyed below.
        EXPECT_EQ(registry.openInstance(u"TelaTeste"_s), nullptr);
        EXPECT_EQ(tela.closings, 1);
        destroyClosed();
        EXPECT_TRUE(screen.isNull());
        if (frame) {
            EXPECT_TRUE(frame->subWindowList().isEmpty());
        }
        // Still the two rows of the schema: in the Insert cases the appended row was cancelled,
        // not saved.
        EXPECT_EQ(rowsInDatabase(), 2);

        TelaTeste* again = open();
        ASSERT_NE(again, nullptr);
        // One instance before Esc and one now: after a close, opening builds a new screen instead
        // of bringing the old one back.
        EXPECT_EQ(tela.built, 2);
        EXPECT_EQ(again->TbItens->state(), DatasetState::Browse);
    }
}

// However the screen ends (closed, discarded, or with its window or the
// frame destroyed while it is open), none of its handlers runs once its own
// destructor has begun, though the rules it holds close their dataset and
// its data sources, datasets and controls go away in that teardown.
TEST_F(ScreenTest, NoHandlerOfTheScreenRunsOnceItsDestructorHasBegun)
{
    enum class How { Escape, CloseAsWindow, Discard, SubWindowDestroyed, FrameDestroyed };
    struct Case
    {
        const char* name;
        How how;
        bool inFrame;
    };
    const Case cases[] = {
        {"Esc in the frame", How::Escape, true},
        {"closed as a window", How::CloseAsWindow, false},
        {"discarded", How::Discard, true},
        {"its window destroyed", How::SubWindowDestroyed, true},
        {"the frame destroyed", How::FrameDestroyed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.inFrame);
        Teardown teardown;
        // The factory captures teardown, a local of this pass of the loop, by reference. That is
        // why the registry is reset at the end of the pass, before teardown goes out of scope.
        registry.add(u"TelaDesmontagem"_s, [&] { return new TelaDesmontagem(database.connection, teardown); });
        QPointer<TelaDesmontagem> screen = static_cast<TelaDesmontagem*>(registry.open(u"TelaDesmontagem"_s));
        QApplication::processEvents();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->EdNome->text(), u"Segundo"_s);
        // The count shows that the handlers were connected; without it, a late count of zero could
        // just mean that nothing was ever bound.
        const int whileOpen = teardown.runs;
        EXPECT_GT(whileOpen, 0); // the handlers are live while the screen is open

        switch (c.how) {
        case How::Escape:
            focus(screen->EdNome);
            press(Qt::Key_Escape);
            break;
        case How::CloseAsWindow: screen->close(); break;
        case How::Discard: screen->discard(); break;
        // In the frame the screen's parent is its QMdiSubWindow; deleting it destroys the screen
        // directly, without a close.
        case How::SubWindowDestroyed: delete screen->parentWidget(); break;
        case How::FrameDestroyed: frame.reset(); break;
        }
        destroyClosed();
        EXPECT_TRUE(screen.isNull());
        // Proves that the destructor ran, so the zero below speaks of a real teardown.
        EXPECT_TRUE(teardown.destroying);
        EXPECT_EQ(teardown.late, 0);
        registry.reset();
    }
}

// With the switch off, Esc neither closes the screen nor runs its closing steps, and the registry
// still answers with the same instance.
TEST_F(ScreenTest, EscapeSwitchedOffLeavesTheScreenOpen)
{
    TelaTeste* screen = open();
    screen->setEscapeCloses(false);
    focus(screen->EdNome);
    press(Qt::Key_Escape);
    destroyClosed();
    EXPECT_EQ(registry.openInstance(u"TelaTeste"_s), screen);
    EXPECT_EQ(tela.closings, 0);
}

TEST_F(ScreenTest, OpeningAgainBringsTheSameInstanceToTheFrontWithoutReadingAgain)
{
    start(true);
    // The form without a name uses the class name, so it finds the factory registered as
    // "TelaTeste"; the registry also gives the screen that name as its object name.
    TelaTeste* first = registry.open<TelaTeste>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), u"TelaTeste"_s);
    QMdiSubWindow* sub = frame->subWindowList().value(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle(), u"Tela de teste"_s);
    // Leaves the first row on purpose: reading the data again, or building a new screen, would put
    // the dataset back on row 1, and recNo is expected to be 2 further down.
    first->TbItens->last();

    // Another screen must be in front first, or bringing the old one back would show no change.
    TelaTeste* other = open(u"TelaFilha"_s);
    EXPECT_NE(frame->activeSubWindow(), sub);

    TelaTeste* again = open();
    EXPECT_EQ(again, first);
    EXPECT_EQ(registry.openInstance<TelaTeste>(), first);
    EXPECT_EQ(tela.built, 1);
    EXPECT_EQ(tela.loads, 1);
    EXPECT_EQ(first->TbItens->recNo(), 2); // where the operator left it
    EXPECT_EQ(frame->activeSubWindow(), sub);
    EXPECT_EQ(frame->subWindowList().size(), 2);
    EXPECT_EQ(registry.openScreens(), (QList<ui::Screen*>{first, other}));
}

// Counts the focus losses of a control.
class FocusOuts : public QObject
{
public:
    // Watches from outside through an event filter, so losses too short to be seen by checking
    // hasFocus after the click are counted too.
    explicit FocusOuts(QWidget* control) { control->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            ++count;
        // False lets the event go on to the control, which behaves as if it were not watched.
        return false;
    }
};

// In the frame, a click on a button that takes no focus (as the toolbar
// buttons) leaves the focus in the control that has it, without leaving it
// even for a moment, and brings the screen to the front when another was.
TEST_F(ScreenTest, AClickOnWhatTakesNoFocusLeavesTheFocusWhereItIs)
{
    start(true);
    TelaTeste* first = open();
    // Push buttons can take the focus on a click by default; these two are set to refuse it, as
    // toolbar buttons do.
    for (QPushButton* b : {first->ButNovo, first->ButCancelar})
        b->setFocusPolicy(Qt::NoFocus);
    first->EdNome->setFocus(Qt::MouseFocusReason);
    FocusOuts outs(first->EdNome);

    QTest::mouseClick(first->ButNovo, Qt::LeftButton);
    EXPECT_EQ(first->TbItens->state(), DatasetState::Insert);
    EXPECT_TRUE(first->EdNome->hasFocus());
    // The click ran newRow, which asks for the focus in EdNome; the edit already had it, so no
    // loss may be recorded on the way.
    EXPECT_EQ(outs.count, 0);

    open(u"TelaFilha"_s);
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    ASSERT_NE(frame->activeSubWindow(), sub);
    // The button is in the window behind. One click has to do both things: cancel the new row and
    // bring its window to the front.
    QTest::mouseClick(first->ButCancelar, Qt::LeftButton);
    EXPECT_EQ(first->TbItens->state(), DatasetState::Browse);
    EXPECT_EQ(frame->activeSubWindow(), sub);
    EXPECT_TRUE(first->EdNome->hasFocus());
}

// Without a frame the screen is a window of its own, with its title on itself rather than on a
// subwindow, and the registry still keeps one instance.
TEST_F(ScreenTest, OpeningAgainAsAWindowGivesTheSameInstance)
{
    TelaTeste* first = open();
    TelaTeste* again = open();
    EXPECT_EQ(again, first);
    EXPECT_TRUE(first->isWindow());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), u"Tela de teste"_s);
    EXPECT_EQ(tela.built, 1);
    EXPECT_EQ(registry.openScreens(), QList<ui::Screen*>{first});
}

TEST_F(ScreenTest, AScreenOpenedFromAnotherClosesWithIt)
{
    struct Case
    {
        bool discard;
        int childClosings;
    };
    // An owner closed with Esc closes its child properly, so the child's closing steps run once. A
    // discarded owner discards the child too, and the steps are skipped.
    for (const Case& c : {Case{false, 1}, Case{true, 0}}) {
        SCOPED_TRACE(c.discard ? "owner discarded" : "owner closed with Esc");
        start(true);
        QPointer<TelaTeste> owner = open();
        QPointer<TelaTeste> child = open(u"TelaFilha"_s, owner);
        if (c.discard) {
            owner->discard();
        } else {
            focus(owner->EdNome);
            press(Qt::Key_Escape);
        }
        EXPECT_EQ(registry.openInstance(u"TelaTeste"_s), nullptr);
        EXPECT_EQ(registry.openInstance(u"TelaFilha"_s), nullptr);
        EXPECT_EQ(filha.closings, c.childClosings);
        destroyClosed();
        EXPECT_TRUE(owner.isNull());
        EXPECT_TRUE(child.isNull());
        EXPECT_TRUE(frame->subWindowList().isEmpty());
    }
}

TEST_F(ScreenTest, ClosingTheOwnedScreenLeavesItsOwnerOpen)
{
    TelaTeste* owner = open();
    // The name is free again after the Esc below, so the same factory can serve a second child of
    // the same owner.
    QPointer<TelaTeste> child = open(u"TelaFilha"_s, owner);
    focus(child->EdObs);
    press(Qt::Key_Escape);
    destroyClosed();
    EXPECT_TRUE(child.isNull());
    EXPECT_EQ(registry.openInstance(u"TelaTeste"_s), owner);

    // Opened again, it belongs to its new owner and closes with it.
    QPointer<TelaTeste> reopened = open(u"TelaFilha"_s, owner);
    owner->close();
    // One closing from the child's own Esc and one from the owner's close.
    EXPECT_EQ(filha.closings, 2);
    destroyClosed();
    EXPECT_TRUE(reopened.isNull());
}

// Each way out must end the same: the name is free at once, the object is gone after the deferred
// deletion, and no subwindow stays behind. They differ in the closing steps, expected once for a
// close and not at all for a discard.
TEST_F(ScreenTest, ClosingStepsRunOnceOnCloseAndNeverOnDiscard)
{
    enum class How { Escape, SairButton, FrameCloseButton, Discard };
    struct Case
    {
        const char* name;
        How how;
        bool inFrame;
        int closings;
    };
    const Case cases[] = {
        {"Esc", How::Escape, true, 1},
        {"Sair in the frame", How::SairButton, true, 1},
        {"Sair as a window", How::SairButton, false, 1},
        {"the subwindow's close button", How::FrameCloseButton, true, 1},
        {"discard in the frame", How::Discard, true, 0},
        {"discard as a window", How::Discard, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.inFrame);
        QPointer<TelaTeste> screen = open();
        switch (c.how) {
        case How::Escape:
            focus(screen->EdNome);
            press(Qt::Key_Escape);
            break;
        case How::SairButton:
            QTest::mouseClick(screen->ButSair, Qt::LeftButton);
            break;
        case How::FrameCloseButton:
            // Closes the subwindow, not the screen, and the closing steps are expected to run all
            // the same.
            frame->subWindowList().value(0)->close();
            break;
        case How::Discard:
            screen->discard();
            break;
        }
        EXPECT_EQ(registry.openInstance(u"TelaTeste"_s), nullptr);
        // Deletion is deferred, so the screen may still exist here; the pointer is checked because
        // it becomes null if the object is gone.
        if (screen)
            screen->close(); // a second close does nothing more
        EXPECT_EQ(tela.closings, c.closings);
        destroyClosed();
        EXPECT_TRUE(screen.isNull());
        if (frame) {
            EXPECT_TRUE(frame->subWindowList().isEmpty());
        }
        EXPECT_TRUE(registry.openScreens().isEmpty());
    }
}

// From EdNome with the switch on, Enter lands in EdObs and returns stays 0; with it off, the focus
// stays and the edit gets the key, so returns is 1. The memo is the exception: it takes Enter as a
// new line even when the switch is on.
TEST_F(ScreenTest, EnterMovesToTheNextControlOnlyWhenSwitchedOn)
{
    struct Case
    {
        bool on;
        const char* from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* to;
        int returns;   // Enter that reached a line edit
        QString notes; // text of the memo afterwards
        bool inFrame = false;
    };
    const Case cases[] = {
        {true, "EdNome", Qt::Key_Return, Qt::NoModifier, "EdObs", 0, u""_s},
        {true, "EdNome", Qt::Key_Enter, Qt::KeypadModifier, "EdObs", 0, u""_s},
        {true, "EdObs", Qt::Key_Return, Qt::NoModifier, "MeNotas", 0, u""_s},
        {true, "EdObs", Qt::Key_Return, Qt::NoModifier, "MeNotas", 0, u""_s, true},
        {true, "MeNotas", Qt::Key_Return, Qt::NoModifier, "MeNotas", 0, u"\n"_s}, // a memo keeps its new lines
        {false, "EdNome", Qt::Key_Return, Qt::NoModifier, "EdNome", 1, u""_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.on ? " on" : " off") + (c.inFrame ? " in the frame" : ""));
        start(c.inFrame);
        TelaTeste* screen = open();
        // The switch is off unless a screen asks for it.
        EXPECT_FALSE(screen->enterMovesNext());
        screen->setEnterMovesNext(c.on);
        focus(screen->findChild<QWidget*>(QString::fromLatin1(c.from)));
        press(c.key, c.modifiers);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.to));
        EXPECT_EQ(tela.returns, c.returns);
        EXPECT_EQ(screen->MeNotas->toPlainText(), c.notes);
    }
}

// The steps run in order on one dataset, each starting from the state the one before left, so
// moving or removing one changes what the next ones do. The post step fills in Nome, because a row
// without it would be refused.
TEST_F(ScreenTest, ToolbarFollowsTheDatasetState)
{
    TelaTeste* screen = open();
    db::Dataset& tb = *screen->TbItens;
    struct Step
    {
        const char* name;
        std::function<void()> action;
        bool novo, cancelar, salvar, grade;
    };
    const Step steps[] = {
        {"browse", [] {}, true, false, false, true},
        {"edit", [&] { tb.edit(); }, false, true, true, false},
        {"cancel", [&] { tb.cancel(); }, true, false, false, true},
        {"insert", [&] { tb.append(); }, false, true, true, false},
        {"post", [&] { tb.field(u"Nome"_s).setText(u"Terceiro"_s); tb.post(); }, true, false, false, true},
        {"closed", [&] { tb.close(); }, false, false, false, false},
        {"open again", [&] { tb.open(); }, true, false, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.action();
        EXPECT_EQ(screen->ButNovo->isEnabled(), s.novo);
        EXPECT_EQ(screen->ButCancelar->isEnabled(), s.cancelar);
        EXPECT_EQ(screen->ButSalvar->isEnabled(), s.salvar);
        EXPECT_EQ(screen->Grade->isEnabled(), s.grade);
    }
}

TEST_F(ScreenTest, FollowingAppliesAtOnceAndLeavesNullButtonsAlone)
{
    TelaTeste* screen = open();
    // Closed before following again, so the later open and edit are state changes that happen
    // under the new set of widgets.
    screen->TbItens->close();
    auto* extra = new QPushButton(screen);
    extra->setEnabled(false);
    // Followed again with other widgets: the old ones are no longer touched.
    screen->followState(screen->dsItens, nullptr, extra, nullptr, {});
    // Enabled by hand while the dataset is closed. If ButNovo were still followed, edit would
    // disable it again.
    screen->ButNovo->setEnabled(true);
    screen->ButSalvar->setEnabled(true);
    screen->TbItens->open();
    screen->TbItens->edit();
    // The extra button was passed in the place of ButCancelar, so it is enabled during the edit
    // and disabled again after cancel.
    EXPECT_TRUE(extra->isEnabled());
    EXPECT_TRUE(screen->ButNovo->isEnabled());
    EXPECT_TRUE(screen->ButSalvar->isEnabled());
    screen->TbItens->cancel();
    EXPECT_FALSE(extra->isEnabled());
}

// By the time the defaults run, the row must be in insertion and the focus already in the name
// field, so they can fill in fields of the new row. Both are recorded inside the callback, as a
// check made afterwards could not show the order.
TEST_F(ScreenTest, NewRowPutsTheFocusInTheNameFieldAndAppends)
{
    TelaTeste* screen = open();
    db::Dataset& tb = *screen->TbItens;
    // Starts in another control, so that finding the focus in EdNome is the work of newRow.
    focus(screen->Grade);
    // Neither value can pass for the expected one, so the checks fail if the callback is not
    // called.
    DatasetState stateInDefaults = DatasetState::Inactive;
    QWidget* focusInDefaults = nullptr;
    screen->newRow(tb, screen->EdNome, [&] {
        stateInDefaults = tb.state();
        focusInDefaults = QApplication::focusWidget();
        tb.field(u"Obs"_s).setText(u"padrão"_s);
    });
    EXPECT_EQ(QApplication::focusWidget(), screen->EdNome);
    EXPECT_EQ(focusInDefaults, screen->EdNome);
    EXPECT_EQ(stateInDefaults, DatasetState::Insert);
    EXPECT_EQ(tb.state(), DatasetState::Insert);
    EXPECT_EQ(tb.field(u"Obs"_s).text(), u"padrão"_s);

    // The operator types the name and saves: the row goes to the end.
    QTest::keyClicks(screen->EdNome, u"Terceiro"_s);
    // The save button copies the typed name to the row and posts it; no message shown means that
    // the guard caught no error.
    QTest::mouseClick(screen->ButSalvar, Qt::LeftButton);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(tb.state(), DatasetState::Browse);
    EXPECT_EQ(rowsInDatabase(), 3);
    tb.last();
    EXPECT_EQ(tb.field(u"Nome"_s).text(), u"Terceiro"_s);
}

// Checks both sides: the dataset has dropped the row it had appended, and the database did not
// receive it.
TEST_F(ScreenTest, CancelAbandonsTheNewRow)
{
    TelaTeste* screen = open();
    QTest::mouseClick(screen->ButNovo, Qt::LeftButton);
    ASSERT_EQ(screen->TbItens->state(), DatasetState::Insert);
    QTest::mouseClick(screen->ButCancelar, Qt::LeftButton);
    EXPECT_EQ(screen->TbItens->state(), DatasetState::Browse);
    EXPECT_EQ(screen->TbItens->recordCount(), 2);
    EXPECT_EQ(rowsInDatabase(), 2);
}

// A guarded handler does not let its exception out into Qt's event loop. Data errors and standard
// exceptions become one error box with their text, while db::Abort ends the handler without a
// word.
TEST_F(ScreenTest, ErrorsOfAGuardedHandlerShowInTheErrorBox)
{
    struct Case
    {
        const char* name;
        std::function<void()> handler;
        QStringList shown;
    };
    const Case cases[] = {
        {"data error", [] { throw db::DataError(u"Field 'Nome' must have a value"_s); },
         {u"Field 'Nome' must have a value"_s}},
        {"other error", [] { throw std::runtime_error("disco cheio"); }, {u"disco cheio"_s}},
        {"silent abort", [] { throw db::Abort(); }, {}},
        {"no error", [] {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        QPushButton button;
        // The guarded handler is connected straight to a lone button, without a screen, as the
        // guard does not need one.
        QObject::connect(&button, &QPushButton::clicked, ui::guard(c.handler));
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), c.shown);
        for (const auto& m : messages.shown())
            EXPECT_EQ(m.kind, ui::ScriptedMessages::Message::Kind::Error);
    }
}

// Nothing is typed, so the save posts an empty name to a required field. The error box names the
// field and the dataset stays in insertion, so the operator can fill it in and save again.
TEST_F(ScreenTest, SavingARowWithoutItsNameShowsTheErrorAndKeepsTheRow)
{
    TelaTeste* screen = open();
    QTest::mouseClick(screen->ButNovo, Qt::LeftButton);
    QTest::mouseClick(screen->ButSalvar, Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].kind, ui::ScriptedMessages::Message::Kind::Error);
    EXPECT_TRUE(messages.shown()[0].text.contains(u"Nome"_s)) << messages.shown()[0].text.toStdString();
    EXPECT_EQ(screen->TbItens->state(), DatasetState::Insert);
    EXPECT_EQ(rowsInDatabase(), 2);
}

TEST_F(ScreenTest, CallRunsTheMethodOnlyWhileTheScreenIsOpen)
{
    EXPECT_FALSE(registry.call(u"TelaTeste"_s, "reler"));
    EXPECT_EQ(tela.rereads, 0);

    TelaTeste* screen = open();
    // Written past the dataset, which does not see the row until reler reopens it; the count of 3
    // shows that the method did run on this screen.
    database.connection.exec(u"INSERT INTO Itens (Nome) VALUES ('Terceiro')"_s);
    EXPECT_TRUE(registry.call(u"TelaTeste"_s, "reler"));
    EXPECT_EQ(tela.rereads, 1);
    EXPECT_EQ(screen->TbItens->recordCount(), 3);

    screen->close();
    // No destroyClosed before this: a screen that was closed no longer receives calls, even while
    // its deletion is pending.
    EXPECT_FALSE(registry.call(u"TelaTeste"_s, "reler"));
    EXPECT_EQ(tela.rereads, 1);
    // A class without a factory gives the same false as a screen that is not open.
    EXPECT_FALSE(registry.call(u"SemFabrica"_s, "reler"));
}

// An unknown name is an ordinary answer, not an error: open returns null and nothing is added to
// the open screens, so a caller has to check the pointer.
TEST_F(ScreenTest, OpeningAClassWithoutFactoryGivesNothing)
{
    EXPECT_FALSE(registry.has(u"SemFabrica"_s));
    EXPECT_EQ(registry.open(u"SemFabrica"_s), nullptr);
    EXPECT_TRUE(registry.openScreens().isEmpty());
}

} // namespace

#include "ScreenTest.moc"
