#pragma once

// For the tests of the helper's cell only: with PIMBOLA_IMPORT_HELPER_TEST set, a
// helper given a file named "*.misbehave" first tries what a hostile picture could
// make a decoder try:
//   read:PATH   open a file outside the allowed folders
//   write:PATH  open a file for writing
//   socket      open a network socket
//   exec        run /bin/sh
//   signal      send the program a signal
//   allocate    take 4 GiB of memory
//   crash       crash
// Returns false when the attempt was refused (raises std::bad_alloc when memory was);
// an attempt that ends the helper does not return; one that succeeds returns true, and
// the helper goes on as usual, so that a test sees the page it should never have got.
namespace importer {

bool tryBreakingARule(const char* what);

} // namespace importer
