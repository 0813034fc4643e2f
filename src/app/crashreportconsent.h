#pragma once

// Whether the user agreed to send crash reports (the answer to the usage-report question).
// Provided once (KXServices) before the reports of crashed runs are looked at.
class CrashReportConsent
{
public:
    virtual ~CrashReportConsent() = default;
    virtual bool agreed() const = 0;
};
