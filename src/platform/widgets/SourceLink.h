#pragma once

#include "platform/db/dataset/DataSource.h"

#include <QPointer>

#include <functional>

namespace widgets {

// The data source a control, model or navigator follows. Switching to
// another drops every connection of the old one to the follower and lets
// the follower connect to the new one; a data source that goes away is let
// go of by itself.
class SourceLink
{
public:
    explicit SourceLink(QObject* follower) : follower_(follower) {}

    db::DataSource* get() const { return source_.data(); }
    operator db::DataSource*() const { return source_.data(); }
    db::DataSource* operator->() const { return source_.data(); }

    // Follows source; connect makes the follower's connections to it (not
    // called for null). False, and nothing done, when it is followed
    // already.
    bool set(db::DataSource* source, const std::function<void(db::DataSource&)>& connect);

private:
    QObject* follower_;
    QPointer<db::DataSource> source_;
};

} // namespace widgets
