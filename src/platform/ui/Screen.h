#pragma once

#include "platform/ui/Guard.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>

class QAbstractButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {

// Base of every screen: the shared screen rules, each switched on by the
// screen that follows it.
//
// - Escape closes the screen (on by default): the screen sees every key
//   before its controls, and Esc closes it whatever has the focus and
//   whatever state its data are in. Popups and dialogs of the screen are
//   windows of their own and keep their Esc.
// - Enter moves to the next control (off by default): Enter acts as Tab and
//   is swallowed. Multi-line text editors keep their Enter for new lines;
//   on a focused push button Enter presses it.
// - Closing frees the screen: closingSteps() runs, then the screen is
//   destroyed (with its window of the frame) and its holder cleared; screens
//   it opened close with it.
// - In the frame, a click anywhere on the screen brings it to the front; a
//   click on what takes no focus (toolbar buttons) leaves the focus where
//   it is, so the control that has it is not left.
// - Toolbar follows the dataset state: see followState().
// - New row, Cancel, Exit: newRow(), cancelRow(), close().
class Screen : public QWidget
{
    Q_OBJECT

public:
    explicit Screen(QWidget* parent = nullptr);
    explicit Screen(const QString& title, QWidget* parent = nullptr);
    ~Screen() override;

    void setEscapeCloses(bool on) { escapeCloses_ = on; }
    bool escapeCloses() const { return escapeCloses_; }
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }
    bool enterMovesNext() const { return enterMovesNext_; }
    // A key of the screen (Insert, F7, F12): pressed without modifiers
    // wherever the focus is on the screen, it runs action instead of
    // reaching the control; errors go to the error box. Also a disabled
    // action is the screen's: the key then does nothing.
    void setKeyAction(int key, std::function<void()> action);

    // Whenever source reports a change: "Novo" enabled only while browsing,
    // "Cancelar" and "Salvar" only while a row is edited or inserted, and
    // the widgets of browseOnly (navigator, list grid) only while browsing.
    // Applied at once and on every change of state, data or rows. A null
    // button is left alone. A screen may follow several sources, each with
    // its own widgets; following the same source again replaces its widgets.
    void followState(db::DataSource* source, QAbstractButton* novo, QAbstractButton* cancelar,
                     QAbstractButton* salvar, const QList<QWidget*>& browseOnly = {});

    // New row: the focus to the name field, a new row at the end of the
    // dataset, then the defaults. Errors reach the caller.
    static void newRow(db::Dataset& dataset, QWidget* nameField, const std::function<void()>& defaults = {});
    // Cancel: the pending new row or change is abandoned.
    static void cancelRow(db::Dataset& dataset);

    // Opens the datasets a screen shows, in order, as it is created. An
    // error (the database is not open) is shown in the error box and the
    // screen opens all the same, without its data; false then.
    static bool openData(const QList<db::Dataset*>& datasets);

    // The size the screen's window opens with (its size hint); without it,
    // the size its layout asks for.
    void setPreferredSize(const QSize& size) { preferredSize_ = size; }
    QSize sizeHint() const override;

    // Closes the screen with its window of the frame, as Esc does.
    void closeScreen();
    // Closes without the closing steps (the main window ending the program);
    // the screens it opened are discarded with it.
    void discard();
    // Between the start of closing and the destruction.
    bool isClosing() const { return closing_; }

    // Runs handler on sender's signal while the screen is open, not once
    // it has begun closing: how a screen hears of changes made elsewhere
    // (the data module's productsChanged()). Errors go to the error box,
    // and the other subscribers run all the same.
    template <typename Sender, typename Signal>
    void subscribe(const Sender* sender, Signal signal, std::function<void()> handler)
    {
        connect(sender, signal, this, [this, handler = std::move(handler)] {
            if (!closing_)
                runGuarded(handler);
        });
    }
    // The same for a signal that carries what changed (the keys of the
    // products saved), handed to the handler.
    template <typename Sender, typename Arg>
    void subscribe(const Sender* sender, void (Sender::*signal)(Arg),
                   std::function<void(std::decay_t<Arg>)> handler)
    {
        connect(sender, signal, this, [this, handler = std::move(handler)](Arg arg) {
            if (!closing_)
                runGuarded([&] { handler(arg); });
        });
    }

protected:
    // The screen's own closing steps, run once before it is destroyed.
    // Errors are shown and the screen closes all the same.
    virtual void closingSteps() {}

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ScreenRegistry;

    struct Following
    {
        QPointer<db::DataSource> source;
        QPointer<QAbstractButton> novo, cancelar, salvar;
        QList<QPointer<QWidget>> browseOnly;
    };

    bool ownsWidget(QObject* object) const;
    void applyState();

    QSize preferredSize_;
    bool escapeCloses_ = true;
    bool enterMovesNext_ = false;
    bool discarding_ = false;
    bool closing_ = false;

    QList<Following> following_;
    QHash<int, std::function<void()>> keyActions_;
    QList<QPointer<Screen>> owned_; // opened from this screen, closing with it
};

} // namespace ui
