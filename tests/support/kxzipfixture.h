#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace KXTest {

// Builds a zip archive with Python's zipfile, an archiver that is not ours. Each entry is a
// name and content; a name starting with "link:" makes a symbolic link "link:<name>=<target>".
inline bool makeZip(const QString &archive, const QList<QPair<QString, QByteArray>> &entries)
{
    QString script = QStringLiteral("import zipfile,sys,stat\nz=zipfile.ZipFile(sys.argv[1],'w')\n");
    QStringList arguments{QStringLiteral("-c"), QString(), archive};
    int n = 0;
    for (const auto &entry : entries) {
        if (entry.first.startsWith(QLatin1String("link:"))) {
            const QStringList parts = entry.first.mid(5).split(QLatin1Char('='));
            script += QStringLiteral("i=zipfile.ZipInfo(sys.argv[%1]);i.create_system=3;"
                                     "i.external_attr=(stat.S_IFLNK|0o777)<<16;z.writestr(i,sys.argv[%2])\n")
                          .arg(n + 2)
                          .arg(n + 3);
            arguments << parts.value(0) << parts.value(1);
            n += 2;
        } else {
            script += QStringLiteral("z.writestr(sys.argv[%1],bytes.fromhex(sys.argv[%2]))\n").arg(n + 2).arg(n + 3);
            arguments << entry.first << QString::fromLatin1(entry.second.toHex());
            n += 2;
        }
    }
    script += QStringLiteral("z.close()\n");
    arguments[1] = script;
    QProcess python;
    python.start(QStringLiteral("python3"), arguments);
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

} // namespace KXTest
