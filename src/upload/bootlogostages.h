#pragma once

// The stages of a two-stage boot logo: the next one starts once the upload of a stage finished.
// Provided once (KXServices) by the window's side, whose settings dialog runs the stages.
class BootLogoStages
{
public:
    virtual ~BootLogoStages() = default;
    virtual void startNextStage() = 0;
};
