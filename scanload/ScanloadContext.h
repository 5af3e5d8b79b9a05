#pragma once

#include <core/StoreServices.h>

namespace scanload {

// What the import window and its start-up are handed: the settings read at program start, the
// registry they came from, the open store database, the clock, the prompt service and the shell
// opener (the sending programs).
using ScanloadContext = core::StoreServices;

} // namespace scanload
