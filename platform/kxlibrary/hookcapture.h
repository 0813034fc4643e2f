#pragma once

#include "kxlibrary/hook.h"

#include <memory>

// What watches the input for the hook: the desktop through RECORD, or our own windows.
class Hook::Capture
{
public:
    virtual ~Capture() = default;
    virtual bool isGlobal() const = 0;
};

// Whether the X server of this session offers the RECORD extension.
bool recordCaptureOffered();
// A capture of the whole desktop that records already; null when the server did not start it.
std::unique_ptr<Hook::Capture> startRecordCapture(Hook *hook);
