/*
 * Holds each message against the task and moves on only when it fits; Broken changes nothing.
 */
#include "helper_order.h"

namespace importer {

HelperOrder::Step HelperOrder::take(const protocol::Message& m)
{
    if (m.kind == protocol::Kind::Progress)
        return Step::Working;
    if (m.kind == protocol::Kind::Count) {
        if (!task_.count || counted_)
            return Step::Broken;
        counted_ = true;
        return Step::Counted;
    }
    if (task_.count && !counted_) {
        if (m.kind != protocol::Kind::Failure || m.page != 0)
            return Step::Broken;
        counted_ = true;
        return Step::CountFailed;
    }
    // For pages [3, 5), 3 then 4 pass; a second 4, or a 5, is Broken.
    if (m.page != std::uint32_t(next_) || next_ >= task_.end())
        return Step::Broken;
    ++next_;
    return Step::PageDone;
}

} // namespace importer
