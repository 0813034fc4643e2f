#pragma once

#include <QString>
#include <QStringList>

// The desktop's own tools that keys open: its calculator, its settings, its system monitor, its
// mail and music programs. Each is found among the installed desktop entries, first by the ids
// the common desktops give it, then by the categories its entry declares. Any thread.
namespace DesktopTools {

enum class Tool { Calculator, Settings, SystemMonitor, Mail, MusicPlayer };

// The desktop entry that stands for the tool, or an empty text when none is installed.
QString find(Tool tool);

// What the user is told is missing when no entry is found: "a calculator", "a mail program", ...
QString describe(Tool tool);
// The categories an entry must name to count as the tool: all of one of these sets. A music
// player is a player of audio, or of audio and video ("Audio;Player" or "AudioVideo;Player").
QList<QStringList> categorySets(Tool tool);

// Starts the tool; false with the reason when none is installed or it could not be started.
bool start(Tool tool, QString *reason = nullptr);

} // namespace DesktopTools
