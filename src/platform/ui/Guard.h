#pragma once

#include <functional>
#include <utility>

namespace ui {

// Runs an event handler of a screen or control the way the program's
// general error handling does: a silent Abort ends it quietly, any other
// error is shown in the error box. Nothing thrown ever reaches Qt.
void runGuarded(const std::function<void()>& handler);

// Wraps a handler for connect(): guard([this] { ... }).
template <typename Fn>
auto guard(Fn fn)
{
    return [fn = std::move(fn)](auto&&...) { runGuarded(fn); };
}

} // namespace ui
