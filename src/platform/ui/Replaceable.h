#pragma once

namespace ui {

// A service of the program that tests put a stand-in for (the message
// boxes, the desktop, the printers): current() is the one in place, and a
// Scoped stand-in takes its place while it lives, giving the one before it
// back when it goes, so stand-ins nest.
//
// Until a stand-in is put in place, current() is the service's own, which
// the service's source file defines once and its header declares after the
// service's class:
//
//     template <> MessageService& Replaceable<MessageService>::standard();
//
// Everything runs on the user-interface thread: nothing here is locked.
template <class Service>
class Replaceable
{
public:
    static Service& current() { return standIn_ ? *standIn_ : standard(); }

    class Scoped
    {
    public:
        explicit Scoped(Service& standIn)
            : previous_(standIn_)
        {
            standIn_ = &standIn;
        }
        ~Scoped() { standIn_ = previous_; }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        Service* previous_;
    };

private:
    static Service& standard();
    static inline Service* standIn_ = nullptr;
};

} // namespace ui
