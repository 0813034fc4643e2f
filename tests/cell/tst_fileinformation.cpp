/*
 * Checks FileInformation::getFileInformation against a small tree of real files, links and folders
 * in a temporary directory. initTestCase builds the tree once and the other tests only read it.
 * Expected paths carry the placeholder %B, which expand replaces by the canonical path of that
 * directory, known only at run time. fromPath compares the text fields and the presence of an
 * icon, and a separate test looks at the icon's colour.
 */
#include "kxtestenv.h"

#include "profile/fileinformation.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only if the whole content was accepted, so a short write fails as well. The file closes
// when it leaves scope, before the caller goes on to link or read it.
bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestFileInformation : public QObject
{
    Q_OBJECT
private:
    // Deletes the whole tree when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_base; // canonical, so that resolved targets compare as text

    // Takes its text by value because replace works in place. Text without %B, such as notes.md,
    // comes back unchanged.
    QString expand(QString text) const { return text.replace("%B", m_base); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = QDir(m_dir.path()).canonicalPath();
        const QDir base(m_base);
        QVERIFY(writeFile(base.filePath("report.final.pdf"), "%PDF"));
        QVERIFY(writeFile(base.filePath("real.txt"), "real"));
        QVERIFY(QFile::link(base.filePath("real.txt"), base.filePath("link")));
        // vanished.txt is not created, which leaves this link dangling for the "link to nothing"
        // row.
        QVERIFY(QFile::link(base.filePath("vanished.txt"), base.filePath("gone.lnk")));
        QVERIFY(writeFile(base.filePath("run.sh"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(base.filePath("run.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Needed for the detour sub/../run.sh, which the file system can follow only if sub
        // exists.
        QVERIFY(base.mkpath("sub"));
        QVERIFY(base.mkpath("Projects.v2"));

        // One solid colour, so that applicationIconIsTheEntrysIcon can recognise this very image.
        QImage red(32, 32, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(base.filePath("editor.png")));
        // Not executable, as application entries in the system folders are not.
        QVERIFY(writeFile(base.filePath("org.example.Editor.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=editor %f\n"
                          "Icon="
                              + base.filePath("editor.png").toUtf8() + "\n"));
        QVERIFY(QFile::link(base.filePath("org.example.Editor.desktop"), base.filePath("Editor")));
    }

    // name comes from the last part of the given path, cut at its first dot: report.final.pdf
    // gives report, and a link keeps its own name. fileName and targetPath describe the file a
    // link leads to. folderPath is the folder as the given path spells it. Application entries
    // differ, as both names come from the Name key, even through a link.
    void fromPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("targetPath");
        QTest::addColumn<QString>("folderPath");
        QTest::addColumn<int>("icon"); // 1 present, 0 null, -1 up to the icon theme

        QTest::newRow("dotted document") << "%B/report.final.pdf"
                                         << "report"
                                         << "report.final.pdf"
                                         << "%B/report.final.pdf"
                                         << "%B" << -1;
        QTest::newRow("link to a file") << "%B/link"
                                        << "link"
                                        << "real.txt"
                                        << "%B/real.txt"
                                        << "%B" << -1;
        // A link whose target is missing counts as its own target.
        QTest::newRow("link to nothing") << "%B/gone.lnk"
                                         << "gone"
                                         << "gone.lnk"
                                         << "%B/gone.lnk"
                                         << "%B" << -1;
        // The target is resolved, while the folder keeps the detour as it was written.
        QTest::newRow("program through a detour") << "%B/sub/../run.sh"
                                                  << "run"
                                                  << "run.sh"
                                                  << "%B/run.sh"
                                                  << "%B/sub/.." << -1;
        QTest::newRow("folder") << "%B/Projects.v2"
                                << "Projects"
                                << "Projects.v2"
                                << "%B/Projects.v2"
                                << "%B" << -1;
        // The trailing separator must not count as an empty last part; apart from the path as
        // given, the results equal those of the row above.
        QTest::newRow("folder with separator") << "%B/Projects.v2/"
                                               << "Projects"
                                               << "Projects.v2"
                                               << "%B/Projects.v2"
                                               << "%B" << -1;
        QTest::newRow("application entry") << "%B/org.example.Editor.desktop"
                                           << "Text Editor"
                                           << "Text Editor"
                                           << "%B/org.example.Editor.desktop"
                                           << "%B" << 1;
        QTest::newRow("link to an application entry") << "%B/Editor"
                                                      << "Text Editor"
                                                      << "Text Editor"
                                                      << "%B/org.example.Editor.desktop"
                                                      << "%B" << 1;
        QTest::newRow("missing") << "%B/none/old.notes.txt"
                                 << "old"
                                 << "old.notes.txt"
                                 << "%B/none/old.notes.txt"
                                 << "%B/none" << 0;
        // A missing relative path is not made absolute: the target stays as given and the folder
        // is a dot.
        QTest::newRow("missing relative") << "notes.md"
                                          << "notes"
                                          << "notes.md"
                                          << "notes.md"
                                          << "." << 0;
    }

    void fromPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QFETCH(QString, targetPath);
        QFETCH(QString, folderPath);
        QFETCH(int, icon);

        const QString given = expand(path);
        const FileInformation info = FileInformation::getFileInformation(given);
        QCOMPARE(info.name, name);
        QCOMPARE(info.fileName, fileName);
        // Both fields keep the path exactly as handed in, with its trailing separator, detour or
        // link.
        QCOMPARE(info.filePath, given);
        QCOMPARE(info.sourcePath, given);
        QCOMPARE(info.targetPath, expand(targetPath));
        QCOMPARE(info.folderPath, expand(folderPath));
        if (icon >= 0)
            QCOMPARE(!info.icon.isNull(), icon == 1);
    }

    void applicationIconIsTheEntrysIcon()
    {
        const FileInformation info = FileInformation::getFileInformation(m_base + "/org.example.Editor.desktop");
        QVERIFY(!info.icon.isNull());
        // fromPath can tell only that an icon exists. A red pixel shows that it was loaded from
        // the file under the Icon key, and the centre is clear of edges that scaling could soften.
        const QImage image = info.icon.toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
    }
};

KX_TEST(TestFileInformation)
#include "tst_fileinformation.moc"
