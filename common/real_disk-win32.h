// What the Windows disk does with a bulletin another program holds open;
// Windows only.
#pragma once

#include <memory>
#include <string_view>

#include "common/disk_interface.h"

// How long a replace waits for a reader that holds the old file open without
// letting it be replaced (a DOS emulator serving a caller does), before it
// writes the new content into the old file in place.
constexpr int kHeldFileWaitSeconds = 30;

// DiskInterface::ReplaceWhole with another bound than kHeldFileWaitSeconds,
// so tests can hold a file past it without waiting half a minute.
int ReplaceWholeWaiting(std::string_view name, std::string_view content, unsigned waitMs);
int ReplaceWholeFromWaiting(std::string_view name, const DiskInterface::ContentProducer& produce,
                            unsigned waitMs);
int StartReplaceWaiting(std::string_view name, unsigned waitMs,
                        std::unique_ptr<PendingReplace>* out);
