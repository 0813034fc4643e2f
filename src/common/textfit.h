#pragma once

#include <QString>

class QFontMetrics;

namespace TextFit {

// The text as it is shown in a box of `width` pixels and `lines` lines: broken into lines at
// blanks where it can (inside a word where a word is wider than the box), the breaks written
// as line feeds so that a button shows it as a label does. A text that does not fit whole
// loses characters in its middle, marked by an ellipsis, so that its start and its end (where
// two similar names differ) both stay readable.
QString inLines(const QFontMetrics &metrics, const QString &text, int width, int lines);

// How many lines of this font a box of `height` pixels holds; at least one.
int linesIn(const QFontMetrics &metrics, int height);

} // namespace TextFit
