#pragma once

#include "import/helper_protocol.h"

namespace importer::heartbeat {

// The helper's side of its deadline. A thread of its own tells the program, every
// quarter of a second, that the helper is at work, but only when the process's CPU time grew since
// the beat before: a decoder waiting on a lock, or on nothing, falls silent and is
// ended by the program. The same thread calls `programGone` as soon as nobody reads
// the pipe any more, whichever of the program's threads started the helper.
void start(int fd, void (*programGone)());

// Sends one message whole, never with a beat in its middle. False when the program is
// gone.
bool sendBetweenBeats(int fd, const protocol::Message& message);

// No beat follows: the helper sent its last message.
void stop();

} // namespace importer::heartbeat
