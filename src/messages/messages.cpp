#include "messages.h"

#include <atomic>

namespace msg {

namespace {
std::atomic<bool> windowsLanguage = false; // set once, read from the import's threads
}

void speakTheWindowsLanguage()
{
    windowsLanguage = true;
}

bool speaksTheWindowsLanguage()
{
    return windowsLanguage;
}

} // namespace msg
