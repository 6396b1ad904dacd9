/*
 * Lets one thread stop the helper processes another is running. It kills those in a locked list
 * and writes a byte to a pipe, which wakes a waiter on the read end. The list holds bare pointers,
 * so a helper must be removed before it is destroyed.
 */
#include "cancel_switch.h"

#include "messages/messages.h"
#include "raster/error.h"

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace importer {

CancelSwitch::CancelSwitch()
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        throw raster::Error(msg::text(msg::kFailed).toStdString());
    wakeRead_.reset(wake[0]);
    wakeWrite_.reset(wake[1]);
}

void CancelSwitch::add(const HelperProcess& helper)
{
    const std::lock_guard lock(mutex_);
    running_.push_back(&helper);
    if (cancelled_)
        helper.kill(); // cancel() may have looked at the list before it was here
}

void CancelSwitch::remove(const HelperProcess& helper)
{
    const std::lock_guard lock(mutex_);
    running_.erase(std::find(running_.begin(), running_.end(), &helper));
}

void CancelSwitch::cancel() noexcept
{
    cancelled_ = true;
    {
        const std::lock_guard lock(mutex_);
        for (const HelperProcess* helper : running_)
            helper->kill();
    }
    const char byte = 0;
    // The result can be ignored: when the pipe is full, the bytes in it already wake the reader.
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_.get(), &byte, 1);
}

void CancelSwitch::drain()
{
    char bytes[64];
    while (::read(wakeRead_.get(), bytes, sizeof bytes) > 0) {
    }
}

} // namespace importer
