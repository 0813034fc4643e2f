#pragma once

// Told after the connection wizard's automatic-detection box changed the stored choice, so that
// the settings dialog's own box follows. Provided once (KXServices) by the window.
class AutomaticDetectionFollower
{
public:
    virtual ~AutomaticDetectionFollower() = default;
    virtual void automaticDetectionChanged() = 0;
};
