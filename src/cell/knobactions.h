#pragma once

// What a knob did. The key cell takes these names as its own (KXActionCanvasLabel::KnobPress);
// code that only passes a knob's doing on includes this header and not the cell's.
struct KXKnobActions
{
    enum KnobActionType { KnobPress = 0, KnobTurnIncrease = 1, KnobTurnDecrease = 2 };
};
