#pragma once

// Only in the test build of the helper: a picture file named "*.misbehave" holds what
// a hostile picture could make a decoder try, which the helper tries first:
//   read:PATH                 open a file outside the allowed folders
//   write:PATH                open a file for writing
//   socket                    open a network socket
//   exec                      run /bin/sh
//   signal                    send the program a signal
//   signal-through-fcntl:PID  have the kernel signal PID ("parent": the program) when a
//                             pipe can be read: the pipe's owner, its signal and O_ASYNC
//   signal-through-ioctl:PID  the same through FIOSETOWN, SIOCSPGRP and FIOASYNC
//   allocate                  take 4 GiB of memory
//   crash                     crash
// Returns false when the attempt was refused (raises std::bad_alloc when memory was);
// an attempt that ends the helper does not return; one that succeeds in any part
// returns true, and the helper goes on as usual, so that a test sees the failure it
// should never have got (the file is no picture).
namespace importer {

bool tryBreakingARule(int pictureFd);

} // namespace importer
