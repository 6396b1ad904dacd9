#pragma once

#include "pages/page.h"
#include "raster/error.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

// The message an action raises, or "(no error)".
inline std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const raster::Error& e) {
        return e.what();
    }
    return "(no error)";
}

// A page, or the message that refused it.
struct Loaded {
    std::unique_ptr<pages::Page> page;
    std::string error;
};
inline Loaded tryLoad(const std::string& path)
{
    Loaded result;
    try {
        result.page = pages::loadPage(path);
    } catch (const raster::Error& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace testing_support
