/*
 * Advances the key effects by one frame per call of step and returns what to paint. Frame counters
 * go by list position, while playing flags and tails go by key position.
 */
#include "device/presseffect.h"

QPoint PressEffectState::keyCentre(int position)
{
    const int k = position - 1;
    // Position 7 gives k = 6, column 1 and row 1, so the centre is (266, 240).
    return QPoint(103 + 163 * (k % 5), 77 + 163 * (k / 5));
}

bool PressEffectState::isActive(int position) const
{
    return position >= 1 && position <= KeyPositions && m_active[position - 1];
}

QList<PressEffectState::Paint> PressEffectState::step(const QList<Cell> &cells)
{
    if (m_frameCounters.size() < cells.size())
        m_frameCounters.resize(cells.size());

    QList<Paint> paints;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells.at(i);
        if (!cell.hasAction || cell.position < 1 || cell.position > KeyPositions)
            continue;
        const int k = cell.position - 1;
        int &counter = m_frameCounters[i];

        // Paints the frame under the counter when the movie has it, and moves the counter on.
        auto paintFrame = [&] {
            // Loops the movie, and also catches a counter left too high by a longer one.
            if (counter >= cell.frameCount)
                counter = 0;
            if (cell.frameCount > 0 && counter < cell.frameCount) {
                paints.append(Paint{i, counter, keyCentre(cell.position)});
                ++counter;
            }
        };

        if (cell.held) {
            if (cell.motionGraphMode != 0)
                m_lastPressed = i;
            paintFrame();
            m_active[k] = true;
            m_tail[k] = 0;
        } else if (m_active[k]) {
            // Skipping here leaves the flag and tail untouched, so the effect is paused, not
            // ended.
            if ((cell.motionGraphMode != 0 && m_lastPressed != i) || cell.frameCount <= 0)
                continue;
            paintFrame();
            // With the default length, the 24th painted frame after release ends the effect.
            if (++m_tail[k] >= m_tailLength) {
                m_active[k] = false;
                m_tail[k] = 0;
            }
        }
    }
    return paints;
}
