#pragma once

#include "kxtestenv.h"

#include <QFileInfo>
#include <QString>

namespace KXTest {

// The line a stand-in program a test writes begins with, so that it notes its process id in
// `pidFile` as it runs.
inline QByteArray notePid(const QString &pidFile)
{
    return "echo $$ > '" + pidFile.toLocal8Bit() + "'\n";
}

// Returns once the stand-in has run and ended and its end has been heard: its process (noted by
// notePid) is gone from the system's table, collected by the program that started it, and what
// that posted has run.
inline bool standInCollected(const QString &pidFile)
{
    return waitFor([&pidFile] {
               const QByteArray pid = readFile(pidFile).trimmed();
               return !pid.isEmpty() && !QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid));
           })
           && drainPostedEvents() && drainPostedEvents();
}

} // namespace KXTest
