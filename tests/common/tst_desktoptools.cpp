#include "kxtestenv.h"

#include "system/desktoptools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The desktop's own tools are found among the installed desktop entries by their categories;
// every test writes its entries in a private system folder ($XDG_DATA_DIRS).
class TestDesktopTools : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_root;
    QByteArray m_savedDataDirs;
    QString m_apps;

    void writeEntry(const QString &name, const QString &categories) const
    {
        KXTest::writeFile(m_apps + QLatin1Char('/') + name + QStringLiteral(".desktop"),
                          QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nCategories=%2\n")
                              .arg(name, categories)
                              .toUtf8());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_savedDataDirs = qgetenv("XDG_DATA_DIRS");
        m_apps = m_root.path() + QStringLiteral("/system/applications");
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_root.path() + QStringLiteral("/system")));
    }
    void cleanupTestCase() { qputenv("XDG_DATA_DIRS", m_savedDataDirs); }
    void init()
    {
        QDir(m_apps).removeRecursively();
        QDir().mkpath(m_apps);
    }

    // A player of sound counts as the music player whether its entry names sound alone or
    // sound and video; a program that only records or edits does not.
    void musicPlayerByItsCategories_data()
    {
        QTest::addColumn<QString>("categories");
        QTest::addColumn<bool>("found");
        QTest::newRow("player of sound and video") << "AudioVideo;Player;Recorder;" << true;
        QTest::newRow("player of sound") << "AudioVideo;Audio;Player;" << true;
        QTest::newRow("any letter case") << "audio;player;" << true;
        QTest::newRow("sound recorder") << "AudioVideo;Audio;Recorder;" << false;
        QTest::newRow("video editor") << "AudioVideo;Video;AudioVideoEditing;" << false;
        QTest::newRow("player of something else") << "Game;Player;" << false;
    }
    void musicPlayerByItsCategories()
    {
        QFETCH(QString, categories);
        QFETCH(bool, found);
        writeEntry(QStringLiteral("fixture-player"), categories);
        const QString expected = found ? m_apps + QStringLiteral("/fixture-player.desktop") : QString();
        QCOMPARE(DesktopTools::find(DesktopTools::Tool::MusicPlayer), expected);
    }

    // Without one, the user is told which entries would have counted.
    void missingMusicPlayerIsTold()
    {
        writeEntry(QStringLiteral("fixture-editor"), QStringLiteral("Utility;TextEditor;"));
        QString reason;
        QVERIFY(!DesktopTools::start(DesktopTools::Tool::MusicPlayer, &reason));
        QCOMPARE(reason, QStringLiteral("a music player is not installed (no desktop entry with the categories "
                                        "Audio;Player or AudioVideo;Player)"));
    }
};

KX_TEST(TestDesktopTools)
#include "tst_desktoptools.moc"
