#pragma once

class KXActionCanvasLabel;

// What the controls of an action's editor form ask of the form's owner (the property
// inspector): the key cell whose settings it shows, or null while it shows none.
class EditedCellSource
{
public:
    virtual ~EditedCellSource() = default;
    virtual KXActionCanvasLabel *editedActionCanvasLabel() const = 0;
};
