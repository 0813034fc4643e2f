#pragma once

// The real program from outside: build/bin/Kexora started as a child process with a throw-away
// home, virtual keypads, its own runtime folder and the X server of the test (the private-display
// runner gives each test one). Tests see only what a user or another program would: files, the
// log, the virtual keypads' control socket, signals and exit codes.

#include "kxotheruser.h"
#include "kxtestenv.h"
#include "kxwindowmanager.h"
#include "x11testwindow.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace BlackBox {

inline QString program()
{
    return QStringLiteral(KX_KEXORA_PROGRAM);
}

inline QString sourcePath(const QString &relative)
{
    return QStringLiteral(KX_SOURCE_DIR) + QLatin1Char('/') + relative;
}

// What a test runs as another user: copied out of the source tree, which may lie in a home that
// others cannot enter, into a fresh folder that user may read and run from.
class SharedCopy
{
public:
    SharedCopy()
        : m_dir(QStringLiteral("kexora-shared-copy"))
    {
    }
    QString path() const { return m_dir.path(); }
    // Why nothing can be copied; empty when the copy has its folder.
    QString error() const { return m_dir.error(); }
    // Copies a file or a folder of the source tree to `target` (relative; the source's own name
    // when empty) in the copy and returns the copy's path; empty when something was not copied.
    QString add(const QString &relativeSource, QString target = QString())
    {
        const QFileInfo source(sourcePath(relativeSource));
        if (target.isEmpty())
            target = source.fileName();
        if (!m_dir.isValid())
            return QString();
        const QString copy = m_dir.filePath(target);
        if (!makeFolders(QFileInfo(copy).absolutePath()))
            return QString();
        if (source.isFile())
            return copyFile(source.filePath(), copy) ? copy : QString();
        if (!makeFolders(copy))
            return QString();
        QDirIterator it(source.filePath(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QString inCopy = copy + QLatin1Char('/') + QDir(source.filePath()).relativeFilePath(it.filePath());
            if (!(it.fileInfo().isDir() ? makeFolders(inCopy) : copyFile(it.filePath(), inCopy)))
                return QString();
        }
        return copy;
    }

private:
    static constexpr QFile::Permissions kOpen = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther;
    bool makeFolders(const QString &path) const
    {
        if (!QDir().mkpath(path))
            return false;
        // Each folder below the copy's root, whatever the umask made of it.
        for (QString folder = path; folder.startsWith(m_dir.path() + QLatin1Char('/'));
             folder = QFileInfo(folder).path())
            QFile::setPermissions(folder, kOpen);
        return true;
    }
    static bool copyFile(const QString &from, const QString &to)
    {
        return QFile::copy(from, to) && QFile::setPermissions(to, kOpen);
    }

    KXOtherUser::Folder m_dir;
};

// A user's home for one test: empty at first, removed at the end.
class Home
{
public:
    Home()
        : m_dir(QDir::tempPath() + QStringLiteral("/kexora-blackbox-XXXXXX"))
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_dir.path(); }
    QString runtime() const { return path() + QStringLiteral("/runtime"); }
    QString appData() const { return path() + QStringLiteral("/.local/share/Brenwick/Kexora"); }
    QString data(const QString &relative) const { return appData() + QLatin1Char('/') + relative; }
    QString settingsFile() const { return data(QStringLiteral("config/KexoraConfig.plist")); }
    QString controlSocket() const { return runtime() + QStringLiteral("/control.sock"); }
    // The platform's settings store of the program, beside the data folder.
    QString nativeSettingsFile() const { return path() + QStringLiteral("/.config/Brenwick/Kexora.conf"); }
    // A user who has answered the first start's question about usage reports (no), as one who
    // started the program before: nothing comes up of its own accord over what the test opens.
    void answerUsageQuestion() const
    {
        QSettings store(nativeSettingsFile(), QSettings::NativeFormat);
        store.setValue(QStringLiteral("PrivacySecurityAgreeState"), QStringLiteral("Disagree"));
    }
    // A user whose program speaks Simplified Chinese already: a keypad sold for mainland China
    // asks for it at its first connection otherwise, and what the test opens waits behind that.
    void speakSimplifiedChinese() const
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KexoraLanguage/language"), 0);
    }
    void write(const QString &relative, const QByteArray &bytes) const { KXTest::writeFile(data(relative), bytes); }
    // The scene of tests/fixtures/pages/<id> placed in the data's profiles folder, file by file.
    void placeFixtureScene(const QString &id) const
    {
        const QString source = KXTest::fixture(QStringLiteral("pages/") + id);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            write(QStringLiteral("profiles/") + id + QLatin1Char('/') + QDir(source).relativeFilePath(file),
                  KXTest::readFile(file));
        }
    }
    // The folder's entries whose names match, below the folder (relative paths).
    QStringList find(const QString &relativeFolder, const QRegularExpression &name) const
    {
        QStringList found;
        const QString root = data(relativeFolder);
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (name.match(it.fileName()).hasMatch())
                found << QDir(root).relativeFilePath(it.filePath());
        }
        found.sort();
        return found;
    }

private:
    QTemporaryDir m_dir;
};

// One run of the program in a home.
class Run
{
public:
    explicit Run(const Home &home, const QString &keypads = QString(), const QStringList &arguments = {})
        : m_home(home)
        , m_keypads(keypads)
        , m_arguments(arguments)
    {
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home.path());
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.path() + QStringLiteral("/.cache"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.runtime());
        m_environment.insert(QStringLiteral("KEXORA_SECRETS_KEYRING"), QStringLiteral("off"));
        m_environment.insert(QStringLiteral("KEXORA_VIRTUAL_CONTROL"), home.controlSocket());
        if (!keypads.isEmpty())
            m_environment.insert(QStringLiteral("KEXORA_VIRTUAL_DEVICES"), keypads);
        else
            m_environment.remove(QStringLiteral("KEXORA_VIRTUAL_DEVICES"));
        // The test's own X server, never an offscreen stand-in: the program meets a display.
        if (!m_environment.value(QStringLiteral("DISPLAY")).isEmpty())
            m_environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setProgram(program());
        m_process.setArguments(arguments);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
    }
    ~Run()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(KXTest::waitLimitMs);
        }
    }

    QProcessEnvironment &environment() { return m_environment; }

    bool start()
    {
        // Runs started within the same second write to the same log file: only what comes after
        // this start is this run's.
        m_logsBefore.clear();
        for (const QString &file : logFiles())
            m_logsBefore.insert(file, QFileInfo(file).size());
        m_process.setProcessEnvironment(m_environment);
        m_process.start();
        return m_process.waitForStarted(30000);
    }
    // Starts and waits until the window is up (the start-up's last line).
    bool startAndWait(int timeoutMs = 60000)
    {
        return start() && waitForLog(QStringLiteral("Init app - end"), timeoutMs);
    }

    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    void signal(int number) const
    {
        if (pid() > 0)
            ::kill(pid_t(pid()), number);
    }
    bool waitForExit(int timeoutMs = 30000)
    {
        return KXTest::waitFor([this] { return !running(); }, timeoutMs);
    }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }
    QByteArray output() const { return m_output; }

    // What this run logged so far.
    QString log() const
    {
        QString text;
        for (const QString &file : logFiles())
            text += QString::fromUtf8(KXTest::readFile(file).mid(m_logsBefore.value(file, 0)));
        return text;
    }
    bool waitForLog(const QString &text, int timeoutMs = 30000) const
    {
        return KXTest::waitFor([&] { return log().contains(text); }, timeoutMs);
    }
    int count(const QString &text) const { return int(log().count(text)); }

    // One request on the virtual keypads' control socket, as kxvirtualctl sends it.
    QJsonObject control(const QJsonObject &request, int timeoutMs = 10000) const
    {
        QLocalSocket socket;
        socket.connectToServer(m_home.controlSocket());
        if (!socket.waitForConnected(timeoutMs))
            return {};
        socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        socket.waitForBytesWritten(timeoutMs);
        QByteArray answer;
        QDeadlineTimer deadline(timeoutMs);
        while (!answer.contains('\n') && !deadline.hasExpired()) {
            if (socket.waitForReadyRead(100))
                answer += socket.readAll();
        }
        return QJsonDocument::fromJson(answer.trimmed()).object();
    }
    // What the virtual keypad of that serial number holds, and how many of its keys show a
    // picture.
    QJsonObject keypadState(const QString &serial) const
    {
        return control({{QStringLiteral("cmd"), QStringLiteral("state")}, {QStringLiteral("serial"), serial}});
    }
    int keysWithPictures(const QString &serial) const
    {
        return int(keypadState(serial).value(QStringLiteral("keys")).toArray().size());
    }
    // Waits until the keypad shows that many pictures (any number above none when not given).
    // A start may clear the keys and send their pictures again more than once, so the look that
    // finds them is the answer, never a second look in between.
    bool waitForPictures(const QString &serial, int count = -1, int timeoutMs = 30000) const
    {
        return KXTest::waitFor(
            [&] {
                const int shown = keysWithPictures(serial);
                return count < 0 ? shown > 0 : shown == count;
            },
            timeoutMs);
    }
    bool waitForControl(int timeoutMs = 30000) const
    {
        return KXTest::waitFor(
            [this] {
                return control({{QStringLiteral("cmd"), QStringLiteral("list")}}, 1000)
                    .value(QStringLiteral("ok"))
                    .toBool();
            },
            timeoutMs);
    }

private:
    QStringList logFiles() const
    {
        QStringList files;
        const QDir logs(m_home.data(QStringLiteral("logs")));
        for (const QString &name : logs.entryList(QDir::Files, QDir::Name))
            files << logs.filePath(name);
        return files;
    }

    const Home &m_home;
    QString m_keypads;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
    QProcess m_process;
    QByteArray m_output;
    QHash<QString, qint64> m_logsBefore;
};

// The windows a run shows on the test's display, as a person sees them: by their titles, and the
// main window (the largest that is no dialog). 0 or empty when there is none.
inline QStringList titlesShownBy(const Run &run)
{
    QStringList titles;
    for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid())))
        titles << window.title;
    return titles;
}
inline unsigned long windowTitled(const Run &run, const QString &title)
{
    for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
        if (window.title == title)
            return window.window;
    }
    return 0;
}
inline unsigned long mainWindowOf(const Run &run)
{
    unsigned long largest = 0;
    int largestArea = 0;
    for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
        const QRect place = X11TestWindow::geometry(window.window);
        if (!window.dialog && place.width() * place.height() > largestArea) {
            largest = window.window;
            largestArea = place.width() * place.height();
        }
    }
    return largest;
}
inline bool waitForWindow(const Run &run, const QString &title, int timeoutMs = 60000)
{
    return KXTest::waitFor([&] { return titlesShownBy(run).contains(title); }, timeoutMs);
}
// Closes the windows of that title as a window manager's close button does.
inline void closeWindow(const Run &run, const QString &title)
{
    for (const X11TestWindow::Shown &window : X11TestWindow::shownWindowsOf(long(run.pid()))) {
        if (window.title == title)
            X11TestWindow::askToClose(window.window);
    }
}

// Whether a box stands centred over a window, within the rounding of a frame split in two.
inline bool centredOver(const QRect &box, const QRect &window)
{
    const QPoint off = box.center() - window.center();
    return box.isValid() && window.isValid() && qAbs(off.x()) <= 2 && qAbs(off.y()) <= 2;
}

// The push buttons a window shows, found in its picture as the user sees it (X11TestWindow::
// screen() cut to the window): the lowest band of rows through which the same wide runs of
// colours other than the window's ground go (a button's face with its words and icon inside).
// Left to right, in the picture's coordinates; none where nothing is drawn (a black window).
inline QList<QRect> drawnButtons(const QImage &shown)
{
    const QImage picture = shown.convertToFormat(QImage::Format_RGB32);
    if (picture.width() < 2 || picture.height() < 2)
        return {};
    // The ground: the commonest colour of the bottom row, the margin below every button.
    QHash<QRgb, int> bottom;
    const auto *last = reinterpret_cast<const QRgb *>(picture.constScanLine(picture.height() - 1));
    for (int x = 0; x < picture.width(); ++x)
        ++bottom[last[x]];
    QRgb ground = last[0];
    for (auto it = bottom.cbegin(); it != bottom.cend(); ++it) {
        if (it.value() > bottom.value(ground))
            ground = it.key();
    }
    // Narrower runs are words, a line or a small icon; a gap of a pixel or two inside a face is
    // a stroke of its words, not the ground between two buttons.
    constexpr int wide = 32;
    constexpr int gap = 2;
    constexpr int tall = 10;
    const auto runsOf = [&](int y) {
        QList<QPair<int, int>> runs;
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        int start = -1;
        int end = -1;
        for (int x = 0; x < picture.width(); ++x) {
            if (line[x] == ground)
                continue;
            if (start >= 0 && x - end > gap + 1) {
                if (end + 1 - start >= wide)
                    runs.append({start, end});
                start = -1;
            }
            if (start < 0)
                start = x;
            end = x;
        }
        if (start >= 0 && end + 1 - start >= wide)
            runs.append({start, end});
        return runs;
    };
    QList<QPair<int, int>> band;
    int rows = 0;
    int lowest = picture.height() - 1;
    for (int y = picture.height() - 1; y >= -1; --y) {
        const QList<QPair<int, int>> runs = y >= 0 ? runsOf(y) : QList<QPair<int, int>>();
        if (!runs.isEmpty() && runs == band) {
            ++rows;
            continue;
        }
        if (rows >= tall) {
            QList<QRect> buttons;
            for (const auto &[left, right] : std::as_const(band))
                buttons.append(QRect(QPoint(left, y + 1), QPoint(right, lowest)));
            return buttons;
        }
        band = runs;
        rows = runs.isEmpty() ? 0 : 1;
        lowest = y;
    }
    return {};
}

// How many colours a part of a picture shows: one where nothing is drawn there.
inline int coloursIn(const QImage &picture, const QRect &area)
{
    QSet<QRgb> colours;
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    return int(colours.size());
}

inline QString placeText(const QRect &place)
{
    return QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height());
}

using WindowManager = KXTest::WindowManager;

// Whether a process of that id still exists (and is no zombie).
inline bool processAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.size() > close + 2 && line.at(close + 2) != 'Z';
}

// The processes, other than this one, whose /proc file of that name (cmdline, environ) holds
// the text, with their ids.
inline QList<qint64> processesWhose(const char *procFile, const QByteArray &text)
{
    QList<qint64> found;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric || pid == QCoreApplication::applicationPid())
            continue;
        QFile file(QStringLiteral("/proc/%1/%2").arg(entry, QLatin1String(procFile)));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text) && processAlive(pid))
            found << pid;
    }
    return found;
}

// The processes whose command line holds the text, with their ids.
inline QList<qint64> processesWith(const QByteArray &text)
{
    return processesWhose("cmdline", text);
}

} // namespace BlackBox
