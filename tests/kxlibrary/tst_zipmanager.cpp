/*
 * Runs pack and unpack jobs of ZipManager in temporary folders and checks both their reports and
 * the files they leave. buildArchive writes the input straight through libarchive, so the unpacker
 * also meets entries such as links, devices and oversized files. The helpers unpack and pack start
 * a job, wait for its signals and return what was reported as a plain struct. The tests then
 * compare folders through tree, which turns a whole folder into one map. Each test makes its own
 * temporary folders, so none depends on what another left behind.
 */
#include "kxtestenv.h"

#include "kxlibrary/zipmanager.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <archive.h>
#include <archive_entry.h>
#include <locale.h>
#include <sys/sysmacros.h>

namespace {

// One entry of an archive built by the tests: 'f' file, 'd' folder, 'l' symbolic link,
// 'h' hard link, 'c' character device, 'p' fifo. sparseSize gives a file of that size that
// takes no room in the archive (tar only).
struct Entry
{
    // The defaults keep the tables short: {"sub", 'd'} is a folder and {"x.txt", 'f', "x"} a small
    // file. For a sparse file, d is the part really stored and sparse the size the header claims.
    Entry(const QByteArray &n = {}, char t = 'f', const QByteArray &d = {}, const QByteArray &l = {}, qint64 sparse = 0)
        : name(n)
        , type(t)
        , data(d)
        , link(l)
        , sparseSize(sparse)
    {
    }
    QByteArray name;
    char type;
    QByteArray data;
    QByteArray link;
    qint64 sparseSize;
};

} // namespace

// Lets a test data column hold a list of entries. The macro specializes a Qt template and has to
// stand at global scope, which is why the unnamed namespace is closed before it and opened again
// after it.
Q_DECLARE_METATYPE(QList<Entry>)

namespace {

// Builds names through libarchive as UTF-8 whatever the test process's locale is.
class Utf8Locale
{
public:
    Utf8Locale()
        : m_locale(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
        // newlocale gives null where C.UTF-8 does not exist. The thread's locale then stays as it
        // was, and the destructor has nothing to undo.
        if (m_locale)
            m_previous = uselocale(m_locale);
    }
    ~Utf8Locale()
    {
        if (m_locale) {
            // The previous locale goes back first, because a locale must not be freed while the
            // thread still uses it.
            uselocale(m_previous);
            freelocale(m_locale);
        }
    }

private:
    locale_t m_locale;
    locale_t m_previous = locale_t(nullptr);
};

// format: "zip", "7zip", "tar" (pax) or "tar.gz".
bool buildArchive(const QString &path, const QByteArray &format, const QList<Entry> &entries)
{
    // Has to live until the function returns, since names are set and headers written under this
    // locale.
    const Utf8Locale locale;
    struct archive *a = archive_write_new();
    if (format == "zip")
        archive_write_set_format_zip(a);
    else if (format == "7zip")
        archive_write_set_format_7zip(a);
    else
        archive_write_set_format_pax(a);
    // "tar.gz" has taken the pax branch above, and the gzip filter only wraps the result.
    if (format == "tar.gz")
        archive_write_add_filter_gzip(a);
    // ok remembers the first failure. Later headers and data are then skipped through the &&
    // chains, while every entry is still freed and the archive still closed.
    bool ok = archive_write_open_filename(a, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry &e : entries) {
        struct archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname_utf8(entry, e.name.constData());
        archive_entry_set_perm(entry, 0644);
        switch (e.type) {
        case 'd':
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            break;
        case 'l':
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.link.constData());
            break;
        case 'h':
            archive_entry_set_filetype(entry, AE_IFREG);
            // A hard link is a regular file entry with a link target. It gets no size and no data,
            // as only type 'f' does below.
            archive_entry_set_hardlink(entry, e.link.constData());
            break;
        case 'c':
            archive_entry_set_filetype(entry, AE_IFCHR);
            archive_entry_set_rdev(entry, makedev(1, 3));
            break;
        case 'p': archive_entry_set_filetype(entry, AE_IFIFO); break;
        default: archive_entry_set_filetype(entry, AE_IFREG); break;
        }
        if (e.type == 'f') {
            // The size must be known before the header is written. For {"huge", 'f', "head", {},
            // qint64(5) << 30} the header claims 5 GiB, while the sparse map marks only the 4
            // bytes of "head" at offset 0 as real data.
            archive_entry_set_size(entry, e.sparseSize ? e.sparseSize : e.data.size());
            if (e.sparseSize)
                archive_entry_sparse_add_entry(entry, 0, e.data.size());
        }
        ok = ok && archive_write_header(a, entry) == ARCHIVE_OK;
        // archive_write_data returns the number of bytes taken, or a negative value on error, so
        // this comparison catches short writes as well as failures.
        if (ok && e.type == 'f' && !e.data.isEmpty())
            ok = archive_write_data(a, e.data.constData(), size_t(e.data.size())) == e.data.size();
        archive_entry_free(entry);
    }
    // Closing writes what is still due, such as the directory at the end of a zip, so its result
    // counts too. It stands left of the && so that it runs even when ok is already false.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// Makes missing parent folders, so tests can name deep paths directly. A failed check in here
// marks the test as failed but returns only from this helper; the calling test runs on.
void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which gives an empty
    // array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Relative path -> content ("<dir>" for folders, "<link>" for links), hidden entries included.
QMap<QString, QByteArray> tree(const QString &root)
{
    // The map sorts by path, so comparisons and keys() do not depend on the order in which the
    // file system lists entries.
    QMap<QString, QByteArray> result;
    // QDir::System also brings in broken links, fifos and devices, so such leftovers show up in a
    // comparison. Links to folders are listed but not entered, as FollowSymlinks is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(root).relativeFilePath(info.filePath());
        // The link test comes first because isDir() follows links: a link to a folder would
        // otherwise be shown as "<dir>".
        result.insert(relative, info.isSymLink() ? QByteArray("<link>")
                                : info.isDir()   ? QByteArray("<dir>")
                                                 : readFile(info.filePath()));
    }
    return result;
}

// What one unpack job reported. On success, finish holds the target path and its name relative to
// the parent folder; on failure, error holds the archive, the target and a message.
struct Outcome
{
    bool finished = false;
    bool failed = false;
    QStringList finish; // the two texts
    QStringList items;
    QStringList error; // the three texts
    // Starts true and is combined with each report by &&, so a single report on another thread
    // turns it false for good.
    bool onOwnerThread = true;
    int reports = 0; // finish and error reports of the job
};

// Runs one job to its report and returns the outcome. A limit of 0 means that the test sets none;
// the test fails if the job does not report exactly once.
Outcome unpack(const QString &archive, const QString &target, bool removeArchive = false, qint64 maxBytes = 0,
               qint64 maxEntries = 0, const QString &password = QString(), double maxRatio = 0)
{
    Outcome out;
    ZipManager zip(ZipManager::UnPackLibrary);
    // No file exists at this path, so no library can be loaded from it.
    zip.set7zipLibraryFilePath("/nonexistent/7z.so");
    // Without a limit the call is left out and the object keeps its own. With one, a zero for
    // bytes or entries is replaced by the default: a maxEntries of 10 alone sets the default
    // bytes, 10 entries and ratio 0.
    if (maxBytes || maxEntries || maxRatio > 0)
        zip.setUnpackLimits(maxBytes ? maxBytes : ZipManager::DefaultMaxUnpackedBytes,
                            maxEntries ? maxEntries : ZipManager::DefaultMaxEntries, maxRatio);
    // As context of the connections it makes the lambdas run in the test's thread. Declared after
    // zip, it is destroyed first, which cuts the connections before zip itself goes.
    QObject context;
    // A job that cannot be read, queued after the one of the test: its report comes after
    // whatever the first job reports (one job after another, one report each).
    const QString probe = target + QStringLiteral("-probe-missing.zip");
    bool probeReported = false;
    QObject::connect(&zip, &ZipManager::unPackageItems, &context,
                     [&](const QString &, const QStringList &items) { out.items = items; });
    QObject::connect(&zip, &ZipManager::unPackageFinish, &context, [&](const QString &a, const QString &b) {
        ++out.reports;
        out.finished = true;
        out.finish = {a, b};
        out.onOwnerThread = out.onOwnerThread && QThread::currentThread() == context.thread();
    });
    QObject::connect(&zip, &ZipManager::unPackageError, &context,
                     [&](const QString &a, const QString &b, const QString &c) {
                         // Both jobs report through this signal, and the archive path tells them
                         // apart. The probe's error must not count as a report of the job under
                         // test.
                         if (a == probe) {
                             probeReported = true;
                             return;
                         }
                         ++out.reports;
                         out.failed = true;
                         out.error = {a, b, c};
                         out.onOwnerThread = out.onOwnerThread && QThread::currentThread() == context.thread();
                     });
    zip.unPackage(archive, target, "utf-8", password, removeArchive);
    if (!KXTest::waitFor([&] { return out.finished || out.failed; }, 30000))
        qWarning("no report from the unpacker");
    // Queued only now, so that a second report of the first job would arrive before the probe's.
    // The job must leave nothing on disk: the tests for refused archives list the folders around
    // the target, where "-probe" would show.
    zip.unPackage(probe, target + QStringLiteral("-probe"), "utf-8", QString(), false);
    if (!KXTest::waitFor([&] { return probeReported; }))
        qWarning("no report of the job after it");
    // Catches silence (0) as well as a double report (2). qFail is called directly because the
    // QFAIL macro contains a plain return, which does not compile in a function that returns a
    // value.
    if (out.reports != 1)
        QTest::qFail(qPrintable(QStringLiteral("the job reported %1 times").arg(out.reports)), __FILE__, __LINE__);
    return out;
}

// The packer's outcome: the finished path, or the error message.
struct PackOutcome
{
    QString finished;
    QString error;
    QStringList info;
};

PackOutcome pack(const QString &archive, const QString &source, const QString &password = QString())
{
    PackOutcome out;
    ZipManager zip(ZipManager::PackLibrary);
    QObject context;
    QObject::connect(&zip, &ZipManager::packageFinish, &context, [&](const QString &p) { out.finished = p; });
    QObject::connect(&zip, &ZipManager::packageError, &context, [&](const QString &m) { out.error = m; });
    QObject::connect(&zip, &ZipManager::packageInfo, &context, [&](const QString &m) { out.info << m; });
    zip.package(archive, source, true, password, 137);
    // An empty string means that no such signal has come yet; either one being filled ends the
    // wait.
    if (!KXTest::waitFor([&] { return !out.finished.isEmpty() || !out.error.isEmpty(); }, 30000))
        qWarning("no report from the packer");
    return out;
}

QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes
    // hardly compress, which keeps an archive about as large as its data;
    // corruptArchivesReportErrors needs that.
    QRandomGenerator gen(42);
    for (char &c : data)
        c = char(gen.generate() & 0xff);
    return data;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is no test itself:
// it fills the rows for the slot of the same name, which then runs once per row.
class TestZipManager : public QObject
{
    Q_OBJECT
private slots:
    void packThenUnpackRoundTrips();
    void unpacksIntoExistingEmptyFolder();
    void queuedJobsReportOnceEachInOrder();
    void unpacksOtherFormats_data();
    void unpacksOtherFormats();
    void hostileArchivesWriteNothingOutside_data();
    void hostileArchivesWriteNothingOutside();
    void mergesIntoExistingFolder();
    void clashLeavesTargetUntouched();
    void limitsStopArchiveBombs_data();
    void limitsStopArchiveBombs();
    void directoryTellsTheSizesWithoutUnpacking();
    void oneFileIsReadWithoutUnpacking();
    void corruptArchivesReportErrors_data();
    void corruptArchivesReportErrors();
    void passwordProtectsArchive();
    void packingLeavesOutLinks();
    void destroyedWhileWorkingStopsCleanly_data();
    void destroyedWhileWorkingStopsCleanly();
};

void TestZipManager::packThenUnpackRoundTrips()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("profile");
    writeFile(source + "/manifest.json", "{\"Name\":\"Test\"}");
    writeFile(source + "/Images/key 1.png", randomBytes(300 * 1024));
    writeFile(source + "/profiles/a/b/deep.json", "{}");
    writeFile(source + QString::fromUtf8("/Ünïcödé 日本語/файл.txt"), "utf-8 names");
    writeFile(source + "/.hidden", "dot file");
    writeFile(source + "/run.sh", "#!/bin/sh\n");
    // Sets the owner's execute bit, the one permission that has to survive the round trip.
    QFile::setPermissions(source + "/run.sh", QFile::permissions(source + "/run.sh") | QFile::ExeOwner);
    // No file path implies this folder, so it comes back only if the packer stores an entry for
    // the folder itself.
    QVERIFY(QDir().mkpath(source + "/empty folder"));

    // A stale archive at the path is replaced.
    const QString archive = source + ".zip";
    writeFile(archive, "stale");
    const PackOutcome packed = pack(archive, source);
    QCOMPARE(packed.error, QString());
    QCOMPARE(packed.finished, archive);
    // An export may hold a password: it is the user's alone.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                            | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(archive) & others, QFileDevice::Permissions());

    // The folder "root" does not exist yet, so the job has to make the parent as well.
    const QString target = dir.filePath("root/new-id");
    const Outcome out = unpack(archive, target, true);
    QVERIFY2(out.finished, qPrintable(out.error.join(" | ")));
    QVERIFY(!out.failed);
    QVERIFY(out.onOwnerThread);
    QCOMPARE(out.finish, QStringList({target, "new-id"}));
    // Only top-level names are reported, in code point order: the dot first, then "Images" before
    // the lower-case names, and "Ü" last.
    QCOMPARE(out.items, QStringList({".hidden", "Images", "empty folder", "manifest.json", "profiles", "run.sh",
                                     QString::fromUtf8("Ünïcödé 日本語")}));
    // tree compares names and contents but no permissions, so those are checked one by one below.
    QCOMPARE(tree(target), tree(source));
    QVERIFY(QFileInfo(target + "/run.sh").isExecutable());
    QVERIFY(!QFileInfo(target + "/manifest.json").isExecutable());
    // So is what it unpacks to.
    for (const QString &path : {target, target + "/manifest.json", target + "/run.sh", target + "/profiles/a"})
        QVERIFY2((QFile::permissions(path) & (others | QFileDevice::ExeGroup | QFileDevice::ExeOther))
                     == QFileDevice::Permissions(),
                 qPrintable(path));
    QVERIFY2(!QFile::exists(archive), "the archive goes when asked");
}

// The profile import: an empty folder made beforehand, the name reported relative to its parent
// even with a trailing separator; without the remove flag the archive stays.
void TestZipManager::unpacksIntoExistingEmptyFolder()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("p.zip");
    QVERIFY(buildArchive(archive, "zip", {{"manifest.json", 'f', "{}"}}));
    QVERIFY(QDir().mkpath(dir.filePath("root/abc123")));
    // Splitting this path at its last slash would give an empty name; the report must still say
    // "abc123".
    const Outcome out = unpack(archive, dir.filePath("root/abc123/"));
    QVERIFY2(out.finished, qPrintable(out.error.join(" | ")));
    QCOMPARE(out.finish.value(1), QString("abc123"));
    QCOMPARE(readFile(dir.filePath("root/abc123/manifest.json")), QByteArray("{}"));
    QVERIFY(QFile::exists(archive));
}

// One object serves several archives: each job reports exactly once, in call order.
void TestZipManager::queuedJobsReportOnceEachInOrder()
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.zip");
    const QString bad = dir.filePath("bad.zip");
    QVERIFY(buildArchive(good, "zip", {{"x.txt", 'f', "x"}}));
    writeFile(bad, "not an archive");
    ZipManager zip(ZipManager::UnPackLibrary);
    QStringList reports;
    connect(&zip, &ZipManager::unPackageFinish, this,
            [&](const QString &, const QString &name) { reports << "finish " + name; });
    // The lambda takes only the first of the signal's arguments, the archive path. Errors are thus
    // listed by archive name, while finishes are listed by target name.
    connect(&zip, &ZipManager::unPackageError, this,
            [&](const QString &archive) { reports << "error " + QFileInfo(archive).fileName(); });
    // All three jobs are queued without waiting. The bad one stands in the middle, so "finish
    // three" shows that a failed job does not stop those after it.
    zip.unPackage(good, dir.filePath("one"), "utf-8", QString(), false);
    zip.unPackage(bad, dir.filePath("two"), "utf-8", QString(), false);
    zip.unPackage(good, dir.filePath("three"), "utf-8", QString(), false);
    // Waits for at least three, since a surplus report could carry the count past an exact match.
    // The comparison at the end then shows the surplus.
    QVERIFY(KXTest::waitFor([&] { return reports.size() >= 3; }, 10000));
    // A fourth job: its report comes after anything more of the first three.
    zip.unPackage(dir.filePath("missing.zip"), dir.filePath("four"), "utf-8", QString(), false);
    QVERIFY(KXTest::waitFor([&] { return reports.contains(QStringLiteral("error missing.zip")); }));
    QCOMPARE(reports, (QStringList{"finish one", "error bad.zip", "finish three", "error missing.zip"}));
}

void TestZipManager::unpacksOtherFormats_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("7z") << QByteArray("7zip");
    QTest::newRow("tar.gz") << QByteArray("tar.gz");
}

void TestZipManager::unpacksOtherFormats()
{
    QFETCH(QByteArray, format);
    QTemporaryDir dir;
    // The extension names no known format, so the unpacker has to go by the content.
    const QString archive = dir.filePath("pack.archive");
    const QByteArray big = randomBytes(100 * 1024);
    QVERIFY(buildArchive(archive, format,
                         {{"Plugin.kxPlugin", 'd'},
                          {"Plugin.kxPlugin/manifest.json", 'f', "{\"Version\":\"1.0\"}"},
                          {"Plugin.kxPlugin/bin/data.bin", 'f', big},
                          {"Plugin.kxPlugin/图标.png", 'f', "png"}}));
    const QString target = dir.filePath("out");
    const Outcome out = unpack(archive, target);
    QVERIFY2(out.finished, qPrintable(out.error.join(" | ")));
    // Four entries share one top-level folder, so a single item is reported.
    QCOMPARE(out.items, QStringList{"Plugin.kxPlugin"});
    QCOMPARE(readFile(target + "/Plugin.kxPlugin/manifest.json"), QByteArray("{\"Version\":\"1.0\"}"));
    QCOMPARE(readFile(target + "/Plugin.kxPlugin/bin/data.bin"), big);
    QCOMPARE(readFile(target + QString::fromUtf8("/Plugin.kxPlugin/图标.png")), QByteArray("png"));
}

void TestZipManager::hostileArchivesWriteNothingOutside_data()
{
    // "@OUT@" stands for the outside folder, which holds the file "victim".
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QList<Entry>>("entries");
    // Comes first in each row, so the refusal has to undo a job that began with an ordinary entry.
    const Entry good{"good.txt", 'f', "fine"};
    QTest::newRow("absolute path") << QByteArray("zip") << QList<Entry>{good, {"@OUT@/abs.txt", 'f', "abs"}};
    QTest::newRow("dot-dot") << QByteArray("zip") << QList<Entry>{good, {"../x.txt", 'f', "x"}};
    // One step down and two up: the path resolves to "../x.txt", one level above the target.
    QTest::newRow("dot-dot inside") << QByteArray("zip") << QList<Entry>{good, {"a/../../x.txt", 'f', "x"}};
    // On Linux a backslash is an ordinary character in a file name, yet the job is expected to
    // fail here as well.
    QTest::newRow("backslash dot-dot") << QByteArray("zip") << QList<Entry>{good, {"..\\x.txt", 'f', "x"}};
    // Each entry looks harmless by name. Once the link exists, though, "lnk/victim" leads to the
    // victim in the outside folder.
    QTest::newRow("symlink then a file through it")
        << QByteArray("zip") << QList<Entry>{good, {"lnk", 'l', {}, "@OUT@"}, {"lnk/victim", 'f', "pwned"}};
    // Here the link points at the file itself and the second entry reuses its name, so opening
    // "lnk" for writing would follow the link.
    QTest::newRow("symlink in 7z") << QByteArray("7zip")
                                   << QList<Entry>{good, {"lnk", 'l', {}, "@OUT@/victim"}, {"lnk", 'f', "pwned"}};
    // A hard link shares the victim's content, so writing to "h" in place would change the file
    // outside.
    QTest::newRow("hard link then a write through it")
        << QByteArray("tar") << QList<Entry>{good, {"h", 'h', {}, "@OUT@/victim"}, {"h", 'f', "pwned"}};
    // No write follows in this row: the link alone has to make the job fail.
    QTest::newRow("relative hard link") << QByteArray("tar") << QList<Entry>{good, {"h", 'h', {}, "../victim"}};
    QTest::newRow("device file") << QByteArray("tar") << QList<Entry>{good, {"null", 'c'}};
    QTest::newRow("fifo") << QByteArray("tar") << QList<Entry>{good, {"pipe", 'p'}};
}

void TestZipManager::hostileArchivesWriteNothingOutside()
{
    QFETCH(QByteArray, format);
    QFETCH(QList<Entry>, entries);
    QTemporaryDir outside;
    QTemporaryDir work;
    writeFile(outside.filePath("victim"), "original");
    // QFETCH made a copy of the row, so the replacement leaves the table alone. It has to happen
    // here because the outside folder gets its path only when the test runs.
    for (Entry &e : entries) {
        e.name.replace("@OUT@", QFile::encodeName(outside.path()));
        e.link.replace("@OUT@", QFile::encodeName(outside.path()));
    }
    const QString archive = work.filePath("hostile.archive");
    QVERIFY(buildArchive(archive, format, entries));
    // "base" is made beforehand and "new" is not. An empty "base" at the end therefore proves that
    // the job removed the parent folder it had made, not just the target.
    const QString base = work.filePath("base");
    QVERIFY(QDir().mkpath(base));

    const Outcome out = unpack(archive, base + "/new/target");
    QVERIFY(out.failed);
    QVERIFY(!out.finished);
    QVERIFY(out.onOwnerThread);
    QCOMPARE(out.error.value(0), archive);
    QCOMPARE(out.error.value(1), base + "/new/target");
    QVERIFY(!out.error.value(2).isEmpty());
    // Nothing outside, and what was extracted before the refusal is gone with the folders made.
    QCOMPARE(tree(outside.path()), (QMap<QString, QByteArray>{{"victim", "original"}}));
    QCOMPARE(tree(base), (QMap<QString, QByteArray>{}));
    // Looks one level higher, so a working folder left beside "base" would show up too.
    QCOMPARE(tree(work.path()).keys(), (QStringList{"base", "hostile.archive"}));
}

// Existing folders are merged into, existing files replaced, unrelated content kept.
void TestZipManager::mergesIntoExistingFolder()
{
    QTemporaryDir dir;
    const QString target = dir.filePath("plugins");
    writeFile(target + "/other.kxPlugin/manifest.json", "other");
    writeFile(target + "/A.kxPlugin/old.txt", "old");
    writeFile(target + "/A.kxPlugin/manifest.json", "v1");
    // The archive lies inside the folder it is unpacked into. The expected tree has no entry for
    // it, so it must be gone after success.
    const QString archive = target + "/A.kxPlugin.zip";
    // Neither folder has an entry of its own, so "A.kxPlugin/new" has to be made from the path of
    // the file in it.
    QVERIFY(
        buildArchive(archive, "zip", {{"A.kxPlugin/manifest.json", 'f', "v2"}, {"A.kxPlugin/new/x.txt", 'f', "x"}}));
    const Outcome out = unpack(archive, target, true);
    QVERIFY2(out.finished, qPrintable(out.error.join(" | ")));
    // Names what the archive brought: "other.kxPlugin" was in the target before and is not listed.
    QCOMPARE(out.items, QStringList{"A.kxPlugin"});
    QCOMPARE(tree(target), (QMap<QString, QByteArray>{{"other.kxPlugin", "<dir>"},
                                                      {"other.kxPlugin/manifest.json", "other"},
                                                      {"A.kxPlugin", "<dir>"},
                                                      {"A.kxPlugin/old.txt", "old"},
                                                      {"A.kxPlugin/manifest.json", "v2"},
                                                      {"A.kxPlugin/new", "<dir>"},
                                                      {"A.kxPlugin/new/x.txt", "x"}}));
}

// A file where the archive brings a folder, or a link in the target, stops the job before
// anything is moved; nothing is written through the link.
void TestZipManager::clashLeavesTargetUntouched()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    const QString target = dir.filePath("target");
    writeFile(target + "/Images", "a file");
    QVERIFY(QFile::link(outside.path(), target + "/linked"));
    const QMap<QString, QByteArray> before = tree(target);
    const QString archive = dir.filePath("a.zip");

    // "aaa.txt" clashes with nothing and comes first. Moving entries one by one until the clash
    // would leave it in the target, and the comparison with before would fail.
    QVERIFY(buildArchive(archive, "zip", {{"aaa.txt", 'f', "new"}, {"Images/k.png", 'f', "png"}}));
    Outcome out = unpack(archive, target);
    QVERIFY(out.failed);
    QCOMPARE(tree(target), before);

    // Writes over the first archive. The target is still in its first state, so before serves for
    // this case too.
    QVERIFY(buildArchive(archive, "zip", {{"aaa.txt", 'f', "new"}, {"linked/evil.txt", 'f', "evil"}}));
    out = unpack(archive, target);
    QVERIFY(out.failed);
    QCOMPARE(tree(target), before);
    QCOMPARE(tree(outside.path()), (QMap<QString, QByteArray>{}));
}

void TestZipManager::limitsStopArchiveBombs_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<qint64>("maxEntries");
    QTest::addColumn<double>("maxRatio");
    QList<Entry> many;
    for (int i = 0; i < 20; ++i)
        many.append({"f" + QByteArray::number(i), 'f', "x"});
    // 5 GiB is 5368709120 bytes, too much for an int, hence the cast. The row needs the default
    // cap of ZipManager to be lower than that; the archive itself stays small because only "head"
    // is stored.
    QTest::newRow("size over the default cap")
        << QByteArray("tar") << QList<Entry>{{"a.txt", 'f', "x"}, {"huge", 'f', "head", {}, qint64(5) << 30}}
        << qint64(0) << qint64(0) << 0.0;
    // 2 MiB of zeros against a cap of 1 MiB. They pack to far less than the cap, so the unpacked
    // size has to be what is counted.
    QTest::newRow("size over a small cap")
        << QByteArray("zip") << QList<Entry>{{"a.txt", 'f', "x"}, {"zeros", 'f', QByteArray(2 << 20, '\0')}}
        << qint64(1 << 20) << qint64(0) << 0.0;
    // 20 entries of one byte against a limit of 10, so only the number of entries can stop this
    // one.
    QTest::newRow("too many entries") << QByteArray("zip") << many << qint64(0) << qint64(10) << 0.0;
    // 20 MiB of zeros deflate to much less than a hundredth of their size, which puts the archive
    // over the ratio of 100. Bytes and entries stay at the defaults.
    QTest::newRow("far more unpacked than packed")
        << QByteArray("zip") << QList<Entry>{{"zeros", 'f', QByteArray(20 << 20, '\0')}} << qint64(0) << qint64(0)
        << 100.0;
}

void TestZipManager::limitsStopArchiveBombs()
{
    QFETCH(QByteArray, format);
    QFETCH(QList<Entry>, entries);
    QFETCH(qint64, maxBytes);
    QFETCH(qint64, maxEntries);
    QFETCH(double, maxRatio);
    QTemporaryDir dir;
    const QString archive = dir.filePath("bomb.archive");
    QVERIFY(buildArchive(archive, format, entries));
    const Outcome out = unpack(archive, dir.filePath("out"), false, maxBytes, maxEntries, QString(), maxRatio);
    QVERIFY(out.failed);
    QVERIFY(!QFileInfo::exists(dir.filePath("out")));
    // Nothing was written beside the target either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"bomb.archive"});
}

// What an archive holds is read from its directory, without unpacking it.
void TestZipManager::directoryTellsTheSizesWithoutUnpacking()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("listed.zip");
    QVERIFY(buildArchive(archive, "zip",
                         {{"a.txt", 'f', "hello"}, {"sub", 'd'}, {"sub/zeros", 'f', QByteArray(3 << 20, '\0')}}));
    const ZipManager::Inventory listed = ZipManager::inventory(archive);
    QVERIFY(listed.read);
    // The two files give 5 + 3145728 = 3145733 bytes. The folder adds no bytes but counts as one
    // of the three entries.
    QCOMPARE(listed.unpackedBytes, qint64(5 + (3 << 20)));
    QCOMPARE(listed.entries, qint64(3));
    QCOMPARE(listed.archiveBytes, QFileInfo(archive).size());
    QVERIFY(listed.ratio() > 100);
    writeFile(dir.filePath("not.zip"), "plain text");
    QVERIFY(!ZipManager::inventory(dir.filePath("not.zip")).read);
}

// A package's manifest is read before anything is unpacked: the top-level names as the archive
// lists them, and one file's content, never more than the caller allows.
void TestZipManager::oneFileIsReadWithoutUnpacking()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("peek.zip");
    QVERIFY(buildArchive(archive, "zip",
                         {{"one.kxPlugin", 'd'},
                          {"one.kxPlugin/manifest.json", 'f', "{\"Name\":\"One\"}"},
                          {"one.kxPlugin/big.bin", 'f', QByteArray(5000, 'x')},
                          {"./loose.txt", 'f', "x"}}));
    const ZipManager::Inventory listed = ZipManager::inventory(archive);
    // The names keep the archive's order, as sorting would put "loose.txt" first. Three entries
    // under "one.kxPlugin" give one name, and the leading "./" is dropped.
    QCOMPARE(listed.topLevelNames, (QStringList{"one.kxPlugin", "loose.txt"}));
    QCOMPARE(ZipManager::readFile(archive, "one.kxPlugin/manifest.json", 1000), QByteArray("{\"Name\":\"One\"}"));
    QString error;
    // The file has 5000 bytes, one more than allowed. The answer must be empty, not the first 4999
    // bytes.
    QVERIFY(ZipManager::readFile(archive, "one.kxPlugin/big.bin", 4999, &error).isEmpty());
    // Ties the test to the wording of the message: a new text without "larger" fails here.
    QVERIFY2(error.contains("larger"), qPrintable(error));
    // Cleared before each further call, so that an old message cannot satisfy the next check.
    error.clear();
    // A folder's name is an error, not an empty file.
    QVERIFY(ZipManager::readFile(archive, "one.kxPlugin", 1000, &error).isEmpty());
    QVERIFY(!error.isEmpty());
    error.clear();
    // The path has to match in full: a "manifest.json" exists, but only inside "one.kxPlugin".
    QVERIFY(ZipManager::readFile(archive, "manifest.json", 1000, &error).isEmpty());
    QVERIFY(!error.isEmpty());
    writeFile(dir.filePath("not.zip"), "plain text");
    QVERIFY(ZipManager::readFile(dir.filePath("not.zip"), "manifest.json", 1000, &error).isEmpty());
}

void TestZipManager::corruptArchivesReportErrors_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("not an archive") << "text";
    QTest::newRow("truncated") << "truncate";
    QTest::newRow("damaged data") << "flip";
    QTest::newRow("missing file") << "missing";
}

void TestZipManager::corruptArchivesReportErrors()
{
    QFETCH(QString, damage);
    QTemporaryDir dir;
    const QString archive = dir.filePath("c.zip");
    // The random 64 KiB make up nearly the whole archive, so its middle falls inside the data of
    // "data.bin". The small file before it stays intact and could be extracted before the damage
    // is met.
    QVERIFY(buildArchive(archive, "zip", {{"first.txt", 'f', "first"}, {"data.bin", 'f', randomBytes(64 * 1024)}}));
    QByteArray bytes = readFile(archive);
    if (damage == "text")
        bytes = "this is not an archive at all";
    else if (damage == "truncate")
        bytes.truncate(bytes.size() / 2);
    else if (damage == "flip")
        for (int i = 0; i < 64; ++i)
            bytes[bytes.size() / 2 + i] = char(bytes[bytes.size() / 2 + i] ^ 0x5a);
    if (damage == "missing")
        QFile::remove(archive);
    else
        writeFile(archive, bytes);

    const QString target = dir.filePath("out");
    const Outcome out = unpack(archive, target);
    QVERIFY(out.failed);
    QVERIFY(!out.finished);
    // Not even the intact "first.txt" may remain.
    QVERIFY(!QFileInfo::exists(target));
}

void TestZipManager::passwordProtectsArchive()
{
    QTemporaryDir dir;
    writeFile(dir.filePath("src/secret.txt"), "secret content");
    const QString archive = dir.filePath("s.zip");
    const PackOutcome packed = pack(archive, dir.filePath("src"), "pa55");
    // Encryption depends on how libarchive was built. This must come before the check of the
    // finished path, which would otherwise fail instead of skipping.
    if (packed.error.startsWith("encryption not available"))
        QSKIP("this libarchive has no zip encryption");
    QCOMPARE(packed.finished, archive);
    QVERIFY(!readFile(archive).contains("secret content"));

    Outcome out = unpack(archive, dir.filePath("nopass"));
    QVERIFY(out.failed);
    QVERIFY(!QFileInfo::exists(dir.filePath("nopass")));
    // The three values before the password keep the archive and leave both limits at their
    // defaults.
    out = unpack(archive, dir.filePath("withpass"), false, 0, 0, "pa55");
    QVERIFY2(out.finished, qPrintable(out.error.join(" | ")));
    QCOMPARE(readFile(dir.filePath("withpass/secret.txt")), QByteArray("secret content"));
}

// A link inside the packed folder is neither followed nor stored.
void TestZipManager::packingLeavesOutLinks()
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    writeFile(outside.filePath("private.txt"), "private");
    writeFile(dir.filePath("src/keep.txt"), "keep");
    // The link leads to a folder, so following it would pack "private.txt" and show up in the
    // final tree.
    QVERIFY(QFile::link(outside.path(), dir.filePath("src/outlink")));
    const QString archive = dir.filePath("l.zip");
    const PackOutcome packed = pack(archive, dir.filePath("src"));
    QCOMPARE(packed.finished, archive);
    // The link is not dropped silently: it must give exactly one info message, and that message
    // has to name it.
    QCOMPARE(packed.info.size(), 1);
    QVERIFY(packed.info.first().contains("outlink"));
    const Outcome out = unpack(archive, dir.filePath("out"));
    QVERIFY(out.finished);
    QCOMPARE(tree(dir.filePath("out")), (QMap<QString, QByteArray>{{"keep.txt", "keep"}}));
}

void TestZipManager::destroyedWhileWorkingStopsCleanly_data()
{
    QTest::addColumn<bool>("packing");
    QTest::newRow("unpacking") << false;
    QTest::newRow("packing") << true;
}

// The job is far too big to end by itself in the test's time (3 GiB of zeros): destruction
// must stop it, join its thread, remove what it wrote and deliver nothing more.
void TestZipManager::destroyedWhileWorkingStopsCleanly()
{
    QFETCH(bool, packing);
    QTemporaryDir dir;
    const QString source = dir.filePath("src");
    // When packing, the archive gets the folder "out" to itself, so an empty "out" at the end
    // proves that the partly written file is gone.
    const QString archive = dir.filePath(packing ? "out/big.zip" : "big.tar");
    const QString target = dir.filePath("base/target");
    QVERIFY(QDir().mkpath(dir.filePath("out")));
    QVERIFY(QDir().mkpath(dir.filePath("base")));
    if (packing) {
        writeFile(source + "/a.txt", "a");
        QFile big(source + "/big.bin");
        QVERIFY(big.open(QIODevice::WriteOnly));
        QVERIFY(big.resize(qint64(3) << 30)); // sparse: takes no room
    } else {
        // Claims 3 GiB while storing 4 bytes, so the test is quick to set up and the job still
        // long.
        QVERIFY(buildArchive(archive, "tar", {{"big.bin", 'f', "head", {}, qint64(3) << 30}}));
    }

    // On the heap, so that the test chooses the moment of destruction.
    auto *zip = new ZipManager(packing ? ZipManager::PackLibrary : ZipManager::UnPackLibrary);
    bool started = false;
    int reports = 0;
    // Outlives zip, so a report still delivered after the delete would be counted.
    QObject context;
    // Progress proves that the worker is busy. Without waiting for it, the delete could come
    // before any work had begun and the test would show nothing.
    connect(zip, &ZipManager::packageProgress, &context, [&] { started = true; });
    connect(zip, &ZipManager::unPackageProgress, &context, [&] { started = true; });
    connect(zip, &ZipManager::packageFinish, &context, [&] { ++reports; });
    connect(zip, &ZipManager::packageError, &context, [&] { ++reports; });
    connect(zip, &ZipManager::unPackageFinish, &context, [&] { ++reports; });
    connect(zip, &ZipManager::unPackageError, &context, [&] { ++reports; });
    if (packing)
        zip->package(archive, source, true, QString(), 137);
    else
        zip->unPackage(archive, target, "utf-8", QString(), true);
    QVERIFY(KXTest::waitFor([&] { return started; }, 10000));

    QElapsedTimer timer;
    // The destructor has to wait for the worker, so the time measured is how long the worker takes
    // to notice the stop.
    timer.start();
    delete zip;
    QVERIFY2(timer.elapsed() < 5000, "the worker stops between blocks");
    // The object's own events went with it: whatever is still posted has run.
    QVERIFY(KXTest::drainPostedEvents());
    QCOMPARE(reports, 0);
    if (packing) {
        QCOMPARE(tree(dir.filePath("out")), (QMap<QString, QByteArray>{}));
    } else {
        QCOMPARE(tree(dir.filePath("base")), (QMap<QString, QByteArray>{}));
        QVERIFY2(QFile::exists(archive), "a stopped job is not done: the archive stays");
    }
}

// The test class is defined in this source file, so the moc output is included here, after the
// class it refers to.
KX_TEST(TestZipManager)
#include "tst_zipmanager.moc"
