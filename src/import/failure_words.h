#pragma once

#include "import/helper_process.h"
#include "import/helper_protocol.h"

#include <QString>

namespace importer {

// The words for a failure a helper reported: ours (messages.h), whatever it sent.
QString failureText(const protocol::Message& failure);

// The words for how a helper ended before it had sent a page.
QString endingText(const HelperProcess::Ending& ending);

} // namespace importer
