#pragma once

#include <stdexcept>
#include <string>

namespace raster {

// The one failure type of the picture layers. Its message is what the user reads;
// nothing below the windows prints or shows anything itself.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace raster
