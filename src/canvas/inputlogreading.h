#pragma once

// Whether anyone reads the input log lines now (the debug window is open and shows them). Nobody
// reading and the input log category off, the canvas builds no line for a device event.
class InputLogReading
{
public:
    virtual ~InputLogReading() = default;
    virtual bool isInputLogRead() const = 0;
};
