// The program's side of the import helper's pipe: whatever a helper taken over by a
// hostile picture could send, cut into reads anywhere, through the reader, the order
// agreed for a task, and each page it accepts made into a page file's bytes.
#include "import/helper_order.h"
#include "import/helper_protocol.h"
#include "lineart/line_art.h"
#include "raster/bmp_codec.h"

#include <algorithm>

namespace {

// A page side small enough that a page takes a few hundred bytes of input.
constexpr int kSide = 64;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The first byte: the task (counted or not, first page); the second: the read size.
    const importer::Task task{0, data[0] & 0x7, 1 + (data[0] >> 3 & 0x7), (data[0] & 0x80) != 0};
    const std::size_t readBytes = 1 + data[1];
    data += 2;
    size -= 2;

    importer::protocol::Reader reader(kSide);
    importer::HelperOrder order(task);
    for (std::size_t at = 0; at < size && !reader.broken(); at += readBytes) {
        reader.append(data + at, std::min(readBytes, size - at));
        while (const auto message = reader.next()) {
            const importer::HelperOrder::Step step = order.take(*message);
            if (step == importer::HelperOrder::Step::Broken)
                return 0;
            if (step == importer::HelperOrder::Step::PageDone && message->kind == importer::protocol::Kind::Page) {
                const raster::Bitmap page = lineart::pageOfPackedMask(message->mask.data(), int(message->width),
                                                                      int(message->height));
                volatile std::size_t bytes = raster::encodeBmp(page).size();
                (void)bytes;
            }
        }
    }
    return 0;
}
