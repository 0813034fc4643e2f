#pragma once

#include "blackbox.h"

namespace BlackBox {

// Writes a zip package with Python's zipfile (tests/blackbox/makepackage.py names the entry
// forms: "name=text", "name@path", "name#zero bytes", "name%random bytes").
inline bool makePackage(const QString &path, const QStringList &entries)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{sourcePath(QStringLiteral("tests/blackbox/makepackage.py")), path} + entries);
    return python.waitForFinished(120000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// A profile package of the tests' profile, with an extra file of that many bytes.
inline bool makeProfilePackage(const QString &path, const QString &extra = QString())
{
    QStringList entries{
        QStringLiteral("manifest.json@")
        + KXTest::fixture(QStringLiteral("profiles/AAAA1111-BB22-CC33-DD44-EEEEEE555555.kxProfile/manifest.json"))};
    if (!extra.isEmpty())
        entries << extra;
    return makePackage(path, entries);
}

// A plugin package ("com.example.packaged.kxPlugin") that lists one action, with an extra entry.
inline bool makePluginPackage(const QString &path, const QString &extra = QString())
{
    const QString folder = QStringLiteral("com.example.packaged.kxPlugin/");
    QStringList entries{
        folder + QStringLiteral("manifest.json=")
            + QStringLiteral(
                R"({"Name": "Packaged", "Version": "1.0", "Author": "Kexora tests", "CodePath": "index.html", )"
                R"("SDKVersion": 2, "Actions": [{"UUID": "com.example.packaged.one", "Name": "One", "States": [{"Image": ""}]}]})"),
        folder + QStringLiteral("index.html=<html></html>")};
    if (!extra.isEmpty())
        entries << folder + extra;
    return makePackage(path, entries);
}

} // namespace BlackBox
