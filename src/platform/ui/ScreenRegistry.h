#pragma once

#include <QHash>
#include <QList>
#include <QMdiArea>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace ui {

class Screen;

// The single-instance holders of the program's screens, one per screen
// class, with the factories that make them. A screen opened from another
// screen belongs to it and closes with it. Screens reach each other only
// through here: by class name, asking an open screen to run one of its
// invokable methods (a list to read again), so that a screen answers such a
// call without its callers knowing its class.
class ScreenRegistry
{
public:
    using Factory = std::function<Screen*()>;

    static ScreenRegistry& instance();

    // The frame the screens open in (the main window's document area);
    // without a frame, screens open as top-level windows (tests).
    void setFrame(QMdiArea* frame) { frame_ = frame; }
    QMdiArea* frame() const { return frame_; }

    void add(const QString& className, Factory factory);
    // A screen class made with its default constructor, under its own name.
    template <typename T>
    void add()
    {
        add(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
    }
    bool has(const QString& className) const { return factories_.contains(className); }

    // Brings the open instance to the front (as it is, not read again), or
    // creates it through its factory, shows it and holds it. owner: the
    // screen it is opened from, which it then closes with; an instance that
    // is already open keeps the owner it has. nullptr for a class with no
    // factory. Errors of the factory reach the caller.
    Screen* open(const QString& className, Screen* owner = nullptr);
    // The held instance, while it is open (not once it started closing).
    Screen* openInstance(const QString& className) const;
    template <typename T>
    T* open(Screen* owner = nullptr) { return static_cast<T*>(open(QString::fromLatin1(T::staticMetaObject.className()), owner)); }
    template <typename T>
    T* openInstance() const { return static_cast<T*>(openInstance(QString::fromLatin1(T::staticMetaObject.className()))); }

    // Runs method (Q_INVOKABLE, no arguments) of the open instance of
    // className; nothing when it is not open. Returns whether it ran.
    // Errors of the method reach the caller.
    bool call(const QString& className, const char* method) const;

    // The open screens: those of the frame in the order they were added to
    // it, then those shown as top-level windows, in the order shown.
    QList<Screen*> openScreens() const;
    // Makes a screen a window of the frame (or a top-level window without a
    // frame), shows it and brings it to the front. Held or not.
    void show(Screen* screen);
    static void bringToFront(Screen* screen);

    // Discards every open screen (no closing steps), destroys them, and
    // forgets every holder, factory and the frame (tests start clean).
    void reset();

private:
    friend class Screen;
    void release(Screen* screen);

    QPointer<QMdiArea> frame_;
    QHash<QString, Factory> factories_;
    QHash<QString, QPointer<Screen>> holders_;
    QList<QPointer<Screen>> shown_; // in the order shown
};

inline ScreenRegistry& screens() { return ScreenRegistry::instance(); }

} // namespace ui
