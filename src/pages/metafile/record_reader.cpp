#include "record_reader.h"

#include <bit>
#include <cmath>

namespace metafile {

float RecordReader::f32(std::size_t at) const
{
    const float value = std::bit_cast<float>(u32(at));
    return std::isfinite(value) ? value : 0.0f; // a damaged transform must not poison the picture
}

} // namespace metafile
