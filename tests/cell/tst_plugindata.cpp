/*
 * Turns plugin manifests into PluginData records and compares the members with what well-formed,
 * mistyped and unreadable input should give. Small JSON texts go through parsePluginManifest,
 * whole folders through fromPluginFolder, and readManifestObject gives the raw object behind them.
 * The table test names one member per row, and a helper returns it as a QVariant, so sizes, flags,
 * texts and lists share one comparison. The folder tests also watch the error text, which
 * separates a manifest that was read but holds wrong types from one that could not be read. The
 * expected code paths are those of a Linux build.
 */
#include "kxtestenv.h"

#include "profile/plugindata.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMetaType>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

namespace {

// Rows carry their JSON as text, so a slip in a row must not pass for a parser result: text that
// does not parse stops the whole run. Valid JSON with an array on top passes the check and gives
// an empty object, as QJsonDocument::object() does.
QJsonObject parseObject(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad test JSON: %s", qPrintable(json));
    return document.object();
}

// The order of the four strings is fixed, and the expected lists below depend on it: name, device
// type, read-only, no automatic switch.
QStringList profileFields(const PluginProfileEntry &p)
{
    return {p.Name, p.DeviceType, p.Readonly ? "true" : "false", p.DontAutoSwitchWhenInstalled ? "true" : "false"};
}

// A missing half leaves its side of the equals sign empty, so an entry with neither text still
// shows up as "=" and the number of entries stays visible.
QStringList osFields(const QList<PluginOSRequirement> &os)
{
    QStringList fields;
    for (const PluginOSRequirement &entry : os)
        fields << entry.Platform + "=" + entry.MinimumVersion;
    return fields;
}

// One field of the record by name, so that a table can name what it checks.
QVariant field(const PluginData &d, const QString &name)
{
    if (name == "DefaultWindowSize")
        return d.DefaultWindowSize;
    if (name == "SDKVersion")
        return d.SDKVersion;
    if (name == "PrivateAPI")
        return d.PrivateAPI;
    if (name == "Profiles")
        return profileFields(d.Profiles);
    if (name == "mac")
        return d.ApplicationsToMonitor.mac;
    if (name == "windows")
        return d.ApplicationsToMonitor.windows;
    if (name == "OS")
        return osFields(d.OS);
    if (name == "Software")
        return d.SoftwareMinimumVersion;
    if (name == "Name")
        return d.Name;
    // The cast makes the variant hold an int, the type of the plain numbers in the rows.
    if (name == "ActionCount")
        return int(d.Actions.size());
    // A method's result rather than a member: with it the rows can test the choice between the
    // code paths.
    if (name == "codePathForThisPlatform")
        return d.codePathForThisPlatform();
    // A misspelt name in a row ends the run here instead of comparing an invalid variant.
    qFatal("unknown field %s", qPrintable(name));
    return {};
}

} // namespace

// QTest calls the private slots one by one, and a slot with a partner ending in _data once for
// each row of that partner. Each slot builds its own records, so none relies on another having
// run.
class TestPluginData : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndMemberwiseConstruction()
    {
        // SDKVersion and DefaultWindowSize have defaults other than zero, yet a default record
        // still counts as empty. The reading tests rely on these same two values, 2 and 500 by
        // 560.
        const PluginData empty;
        QCOMPARE(empty.SDKVersion, 2);
        QCOMPARE(empty.DefaultWindowSize, QSize(500, 560));
        QVERIFY(empty.isEmpty());

        // One default-built action and four texts. Members that are not passed must keep their
        // defaults, and the record must no longer be empty.
        const PluginData built({ActionData()}, "Author", "Cat", "cat.png", "bin/run");
        QCOMPARE(built.Actions.size(), 1);
        QCOMPARE(built.CodePath, QString("bin/run"));
        QCOMPARE(built.SDKVersion, 2);
        QCOMPARE(built.DefaultWindowSize, QSize(500, 560));
        QVERIFY(built.Description.isEmpty() && built.PluginName.isEmpty() && built.PluginDirPath.isEmpty()
                && built.CodePathLin.isEmpty());
        QVERIFY(!built.isEmpty());

        // Travels in signals and variants under its own name.
        QVERIFY(QMetaType::fromName("PluginData").isValid());
        const QVariant carried = QVariant::fromValue(built);
        QCOMPARE(carried.value<PluginData>().CodePath, QString("bin/run"));
    }

    void parseMembers_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("fieldName");
        // A variant column lets rows with sizes, numbers, flags and lists stand in one table.
        QTest::addColumn<QVariant>("expected");

        // The values must be streamed in the order in which the columns were added.
        auto row = [](const char *tag, const char *json, const char *f, const QVariant &v) {
            QTest::newRow(tag) << QString(json) << QString(f) << v;
        };
        // Only an array of exactly two entries replaces the default size. Its entries are then
        // converted one by one: 800.5 is no whole number and becomes 0 while 600 stays, which
        // gives 0 by 600 and not the default.
        row("size pair", R"({"DefaultWindowSize":[800,600]})", "DefaultWindowSize", QSize(800, 600));
        row("size one", R"({"DefaultWindowSize":[800]})", "DefaultWindowSize", QSize(500, 560));
        row("size three", R"({"DefaultWindowSize":[800,600,1]})", "DefaultWindowSize", QSize(500, 560));
        row("size fraction", R"({"DefaultWindowSize":[800.5,600]})", "DefaultWindowSize", QSize(0, 600));
        row("size text", R"({"DefaultWindowSize":"800x600"})", "DefaultWindowSize", QSize(500, 560));
        // Absent and mistyped differ: without the member the default 2 stays, while a text or a
        // fraction gives 0.
        row("sdk absent", R"({})", "SDKVersion", 2);
        row("sdk number", R"({"SDKVersion":4})", "SDKVersion", 4);
        row("sdk text", R"({"SDKVersion":"3"})", "SDKVersion", 0);
        row("sdk fraction", R"({"SDKVersion":2.5})", "SDKVersion", 0);
        row("private flag", R"({"PrivateAPI":true})", "PrivateAPI", true);
        row("private text", R"({"PrivateAPI":"true"})", "PrivateAPI", false);
        // A wrong type costs only its own member: the number 3 leaves DeviceType empty while Name
        // and Readonly are kept. An array in place of the object gives a default entry, even if a
        // good object lies inside.
        row("profiles partial", R"({"Profiles":{"Name":"P","Readonly":true,"DeviceType":3}})", "Profiles",
            QStringList{"P", "", "true", "false"});
        row("profiles array", R"({"Profiles":[{"Name":"P","Readonly":true}]})", "Profiles",
            QStringList{"", "", "false", "false"});
        // The number 5 becomes an empty text and is not dropped, so the list keeps its length. The
        // windows list of the same object stays empty.
        row("monitor mixed", R"({"ApplicationsToMonitor":{"mac":["a",5]}})", "mac", QStringList{"a", ""});
        row("monitor other list", R"({"ApplicationsToMonitor":{"mac":["a",5]}})", "windows", QStringList());
        row("monitor not object", R"({"ApplicationsToMonitor":["a"]})", "mac", QStringList());
        row("os entries", R"({"OS":[{"Platform":"linux","MinimumVersion":"6"},{"Platform":"mac"}]})", "OS",
            QStringList{"linux=6", "mac="});
        row("os not array", R"({"OS":{"Platform":"linux"}})", "OS", QStringList());
        row("software", R"({"Software":{"MinimumVersion":"2.0.1"}})", "Software", QString("2.0.1"));
        row("software text", R"({"Software":"2.0.1"})", "Software", QString());
        row("actions not array", R"({"Actions":{"UUID":"x"}})", "ActionCount", 0);
        row("actions empty objects kept", R"({"Actions":[{},{}]})", "ActionCount", 2);
        row("name number", R"({"Name":12})", "Name", QString());
        // CodePathLin wins when it is a text with content. Empty or mistyped, it falls back to
        // CodePath, and CodePathMac has no say on Linux.
        row("code path only", R"({"CodePath":"bin/a"})", "codePathForThisPlatform", QString("bin/a"));
        row("code path for linux", R"({"CodePath":"bin/a","CodePathLin":"bin/l"})", "codePathForThisPlatform",
            QString("bin/l"));
        row("code path linux empty", R"({"CodePath":"bin/a","CodePathLin":""})", "codePathForThisPlatform",
            QString("bin/a"));
        row("code path linux mistyped", R"({"CodePath":"bin/a","CodePathLin":["bin/l"]})", "codePathForThisPlatform",
            QString("bin/a"));
        row("mac path ignored here", R"({"CodePath":"bin/a","CodePathMac":"bin/M.app"})", "codePathForThisPlatform",
            QString("bin/a"));
    }

    void parseMembers()
    {
        QFETCH(QString, json);
        QFETCH(QString, fieldName);
        QFETCH(QVariant, expected);
        QCOMPARE(field(PluginData::parsePluginManifest(parseObject(json)), fieldName), expected);
    }

    // An entry that is no object is not skipped. It becomes an action with the defaults, so the
    // actions after it would keep their manifest positions.
    void nonObjectActionGivesDefaultAction()
    {
        const PluginData d = PluginData::parsePluginManifest(parseObject(R"({"Actions":["x"]})"));
        QCOMPARE(d.Actions.size(), 1);
        QCOMPARE(d.Actions.at(0).coordinates, QString("-1,-1"));
        QVERIFY(d.Actions.at(0).SupportedInMultiActions);
        QVERIFY(d.Actions.at(0).UUID.isEmpty());
    }

    void fullManifest()
    {
        // Starting from a text that is not empty shows that a successful read clears the error and
        // does not merely leave it alone.
        QString error = "unset";
        const QString folder = KXTest::fixture("plugins/com.example.full.kxPlugin");
        // With the slash at the end, the part after the last slash is empty. The name and the
        // paths below must come out as if it were not there.
        const PluginData d = PluginData::fromPluginFolder(folder + "/", &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!d.isEmpty());

        QCOMPARE(d.PluginName, QString("com.example.full.kxPlugin"));
        QCOMPARE(d.PluginDirPath, QDir::cleanPath(KXTest::fixture("plugins")));
        QCOMPARE(d.pluginFolderPath(), QDir::cleanPath(folder));

        QCOMPARE(d.Author, QString("Example Works"));
        QCOMPARE(d.Category, QString("Counting"));
        QCOMPARE(d.CategoryIcon, QString("images/category"));
        QCOMPARE(d.CodePath, QString("bin/counter.js"));
        QCOMPARE(d.CodePathMac, QString("bin/Counter.app"));
        QCOMPARE(d.CodePathWin, QString("bin/counter.exe"));
        QCOMPARE(d.CodePathLin, QString("bin/counter-linux"));
        QCOMPARE(d.codePathForThisPlatform(), QString("bin/counter-linux"));
        QCOMPARE(d.Description, QString("Counts and resets."));
        QCOMPARE(d.Icon, QString("images/plugin"));
        QCOMPARE(d.Name, QString("Full Counter"));
        // The parentheses are needed: the preprocessor would otherwise split the macro's arguments
        // at the commas inside the braces.
        QCOMPARE(profileFields(d.Profiles), (QStringList{"Counting", "Xustor338", "true", "true"}));
        QCOMPARE(d.PropertyInspectorPath, QString("pi/index.html"));
        QCOMPARE(d.DefaultWindowSize, QSize(640, 480));
        QCOMPARE(d.URL, QString("https://www.example.com/counter"));
        QCOMPARE(d.Version, QString("1.4.2"));
        QCOMPARE(d.SDKVersion, 3);
        QCOMPARE(osFields(d.OS), (QStringList{"mac=10.15", "windows=10", "linux=5.10"}));
        QCOMPARE(d.SoftwareMinimumVersion, QString("2.1.0"));
        QCOMPARE(d.ApplicationsToMonitor.mac, QStringList{"com.example.editor"});
        QCOMPARE(d.ApplicationsToMonitor.windows, (QStringList{"editor.exe", "viewer.exe"}));
        QVERIFY(d.PrivateAPI);

        // Actions in manifest order, read by the action record's manifest reader.
        QCOMPARE(d.Actions.size(), 2);
        const ActionData &counter = d.Actions.at(0);
        QCOMPARE(counter.UUID, QString("com.example.full.counter"));
        QCOMPARE(counter.PropertyInspectorPath, QString("pi/counter.html"));
        QCOMPARE(counter.Controllers, (QJsonArray{"Keypad", "Knob"}));
        QCOMPARE(counter.States.size(), 2);
        QCOMPARE(counter.State, 0); // not part of the manifest form
        // The default is true, as the test above shows, so false proves that the manifest's value
        // was read.
        QVERIFY(!counter.SupportedInMultiActions);
        const ActionData &reset = d.Actions.at(1);
        QCOMPARE(reset.Name, QString("Reset"));
        QVERIFY(!reset.VisibleInActionsList && !reset.UserTitleEnabled);
        QVERIFY(reset.DisableCaching && reset.OnlySupportedInMultiActions);

        // Members the record does not hold stay readable from the object.
        const QJsonObject raw = PluginData::readManifestObject(folder + "/manifest.json", &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(raw.value("APIVersion").toString(), QString("1.0"));
        QCOMPARE(raw.value("Nodejs").toObject().value("Version").toString(), QString("20"));
    }

    void mistypedManifest()
    {
        QString error = "unset";
        const PluginData d = PluginData::fromPluginFolder(KXTest::fixture("plugins/com.example.mistyped.kxPlugin"),
                                                          &error);
        // Wrong types are not a failed read, so the error is cleared. PluginName is still set
        // because it comes from the folder, unlike Name, which is empty here.
        QVERIFY(error.isEmpty());
        QCOMPARE(d.PluginName, QString("com.example.mistyped.kxPlugin"));

        // The entries around the good one have no usable UUID, yet all three are kept and the good
        // one stays at index 1.
        QCOMPARE(d.Actions.size(), 3);
        QVERIFY(d.Actions.at(0).UUID.isEmpty() && d.Actions.at(0).SupportedInMultiActions);
        QCOMPARE(d.Actions.at(1).UUID, QString("com.example.mistyped.ok"));
        QVERIFY(!d.Actions.at(1).SupportedInMultiActions);
        QVERIFY(d.Actions.at(2).UUID.isEmpty());

        QVERIFY(d.Author.isEmpty());
        QVERIFY(d.CodePath.isEmpty() && d.CodePathLin.isEmpty());
        QVERIFY(d.codePathForThisPlatform().isEmpty());
        QVERIFY(d.Name.isEmpty() && d.Version.isEmpty() && d.SoftwareMinimumVersion.isEmpty());
        QCOMPARE(d.DefaultWindowSize, QSize(0, 600));
        QCOMPARE(d.SDKVersion, 0);
        QVERIFY(!d.PrivateAPI);
        QCOMPARE(profileFields(d.Profiles), (QStringList{"", "", "false", "false"}));
        // Each half is read on its own: the first entry loses its platform but keeps version 11,
        // the second loses both.
        QCOMPARE(osFields(d.OS), (QStringList{"=11", "="}));
        QCOMPARE(d.ApplicationsToMonitor.mac, (QStringList{"a", ""}));
        QVERIFY(d.ApplicationsToMonitor.windows.isEmpty());
    }

    void byteOrderMarkIsAccepted()
    {
        QString error = "unset";
        const PluginData d = PluginData::fromPluginFolder(KXTest::fixture("plugins/com.example.bom.kxPlugin"), &error);
        // The mark before the JSON must neither raise an error nor cost the record a member.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(d.Name, QString("Marked"));
        QCOMPARE(d.codePathForThisPlatform(), QString("bin/marked"));
        QCOMPARE(d.Actions.size(), 1);
        QCOMPARE(d.Actions.at(0).UUID, QString("com.example.bom.only"));
    }

    void unreadableManifestGivesEmptyRecord_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("content"); // written to a fresh manifest unless "<fixture>"

        QTest::newRow("truncated fixture")
            << KXTest::fixture("plugins/com.example.truncated.kxPlugin") << QByteArray("<fixture>");
        QTest::newRow("no folder") << QString() << QByteArray("<none>");
        QTest::newRow("empty file") << QString() << QByteArray("");
        // This parses well, but a manifest must have an object on top, so it counts as unreadable.
        QTest::newRow("not an object") << QString() << QByteArray(R"([{"Name":"x"}])");
        QTest::newRow("not json") << QString() << QByteArray("Name = x\n");
        QTest::newRow("manifest is a folder") << QString() << QByteArray("<folder>");
    }

    void unreadableManifestGivesEmptyRecord()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, content);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (folder.isEmpty()) {
            folder = dir.filePath("com.example.broken.kxPlugin");
            if (content != "<none>")
                QVERIFY(QDir().mkpath(folder));
            if (content == "<folder>") {
                QVERIFY(QDir().mkpath(folder + "/manifest.json"));
            } else if (content != "<none>") {
                // The file is closed when it leaves this block, so its content is on disk before
                // the manifest is read below.
                QFile file(folder + "/manifest.json");
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(content);
            }
        }

        // Empty at the start, unlike in the tests above, because here the call has to fill it.
        QString error;
        const PluginData d = PluginData::fromPluginFolder(folder, &error);
        QVERIFY(d.isEmpty());
        // A failed read fills in nothing, not even the name and path that the folder alone could
        // give. Otherwise the record would not count as empty.
        QVERIFY(d.PluginName.isEmpty() && d.PluginDirPath.isEmpty());
        QCOMPARE(d.SDKVersion, 2);
        QCOMPARE(d.DefaultWindowSize, QSize(500, 560));
        QVERIFY(!error.isEmpty());
        // The error argument may be left out; the failure then shows only as an empty object.
        QVERIFY(PluginData::readManifestObject(folder + "/manifest.json").isEmpty());
    }

    void emptyObjectIsAnEmptyRecord()
    {
        QVERIFY(PluginData::parsePluginManifest(QJsonObject()).isEmpty());
        // SDKVersion 2 equals the default, so the name is what makes this record count as filled.
        QVERIFY(!PluginData::parsePluginManifest(parseObject(R"({"SDKVersion":2,"Name":"x"})")).isEmpty());
        // The text "2" is read as 0, which differs from the default 2, so even a mistyped member
        // can make a record not empty.
        QVERIFY(!PluginData::parsePluginManifest(parseObject(R"({"SDKVersion":"2"})")).isEmpty());
    }
};

KX_TEST(TestPluginData)
#include "tst_plugindata.moc"
