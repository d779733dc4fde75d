/*
 * Moves a follower from one data source to another; source_ is stored before connect runs, so
 * connect already finds the new source through get.
 */
#include "platform/widgets/SourceLink.h"

namespace widgets {

bool SourceLink::set(db::DataSource* source, const std::function<void(db::DataSource&)>& connect)
{
    if (source_ == source)
        return false;
    if (source_)
        QObject::disconnect(source_, nullptr, follower_, nullptr);
    source_ = source;
    if (source_ && connect)
        connect(*source_);
    return true;
}

} // namespace widgets
