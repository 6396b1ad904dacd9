#include "font_config_ahead.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace ui {

FontConfigAhead::FontConfigAhead()
{
    try {
        thread_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt loads the configuration itself when it first needs it.
    }
}

void FontConfigAhead::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace ui
