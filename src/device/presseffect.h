#pragma once

#include <QList>
#include <QPoint>
#include <QVector>

#include <array>

// The key-press effects of the models whose keys are windows onto one screen: a held key plays
// its motion background into the full-screen picture around the key's centre, in a loop; after
// release the effect runs on for a tail of frames. This is the bookkeeping of one device view
// (frame counters, playing flags, tail counters, the last pressed cell), so that two devices
// never disturb each other; the view does the painting.
class PressEffectState
{
public:
    // Key positions that take part: 1 to 16, five keys to a row.
    static constexpr int KeyPositions = 16;
    static constexpr int DefaultTailLength = 24;

    // What one cell of the view's key-cell list shows now.
    struct Cell
    {
        bool hasAction = false;
        int position = 0; // software key position, from 1
        bool held = false;
        int motionGraphMode = 0; // the setting "motionGraphModeAllorKey"
        int frameCount = 0;      // frames of its motion background; 0 when it has none
    };

    // One movie frame to paint: of the cell at `cellIndex` in the list, centred on `centre`.
    struct Paint
    {
        int cellIndex = -1;
        int frame = 0;
        QPoint centre;
    };

    // The centre of a key position in the full-screen picture (5 columns, 163 pixels apart).
    static QPoint keyCentre(int position);

    // One frame of the sending loop: the frames to paint, in list order, and the counters moved
    // on. A held key loops its movie from frame 0; a released key keeps painting for the tail
    // length while its effect plays; of several cells with a motion-graph mode other than 0 only
    // the one pressed last plays its tail. A cell without a movie paints nothing, and a playing
    // effect whose movie is gone stays marked until the key is pressed again.
    QList<Paint> step(const QList<Cell> &cells);

    void setTailLength(int frames) { m_tailLength = frames; }
    int tailLength() const { return m_tailLength; }
    bool isActive(int position) const;
    int lastPressed() const { return m_lastPressed; }

private:
    int m_tailLength = DefaultTailLength;
    QVector<int> m_frameCounters; // by list position
    std::array<bool, KeyPositions> m_active{};
    std::array<int, KeyPositions> m_tail{};
    int m_lastPressed = -1;
};
