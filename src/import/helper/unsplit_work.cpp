/*
 * Caps the global pool at one thread, and leaves it so, before queueing `work`.
 */
#include "unsplit_work.h"

#include <QThreadPool>

namespace importer {

void runUnsplit(const std::function<void()>& work)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->start(work);
    pool->waitForDone();
}

} // namespace importer
