#pragma once

#include <procura/OrderEntryContext.h>

namespace scanload {

// What the import window and its start-up are handed: the settings read at program start, the
// registry they came from, the open store database, the clock, the prompt service and the shell
// opener (the sending programs). The order entry program's context holds exactly these.
using ScanloadContext = procura::OrderEntryContext;

} // namespace scanload
