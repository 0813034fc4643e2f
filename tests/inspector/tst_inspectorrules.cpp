/*
 * Checks the functions in InspectorRules as plain input and output, mostly through Qt Test tables
 * where a "_data" slot fills the rows and the slot of the same name runs once per row. The
 * dispatch tests pass a fixed list of kinds as the form lookup and flatten the resulting Dispatch
 * into a short string, so a row can state its expected route as text. The page test builds a small
 * plugin folder on disk for each row, and the connection test runs the generated call in a Node
 * process and reads back what arrived. The rows share no changing state, so they can run in any
 * order or singly.
 */
#include "kxtestenv.h"

#include "inspector/inspectorrules.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace InspectorRules;

namespace {

// Lets the tables use short names such as "system.hotkey"; routeName takes builtInPrefix off
// again, so the expected routes are short too.
QString b(const char *name)
{
    return builtIn(name);
}

// Kinds that have a form in these tables; the panel asks the form registry the same question.
bool hasForm(const QString &uuid)
{
    // Built once, on the first call. The last entry is a plugin's id, so the tables can show that
    // a registered form is not limited to built-in kinds. An id left out, such as "network.udp",
    // counts as having no form.
    static const QStringList kinds{b("system.hotkey"),      b("obsstudio.shortcutdn"),
                                   b("device.brightness"),  b("touchbar.screenlock"),
                                   b("system.text"),        b("soundboard.playaudio"),
                                   b("multiactions.delay"), QStringLiteral("com.example.registered.kind")};
    return kinds.contains(uuid);
}

// Gives "nothing", "page" or "form:" plus the short form id. A form id that does not start with
// builtInPrefix adds nothing after the colon, which is why the registered plugin row expects a
// bare "form:".
QString routeName(const Dispatch &d)
{
    switch (d.route) {
    case Route::Nothing: return QStringLiteral("nothing");
    case Route::Form:
        return QStringLiteral("form:")
               + (d.formUUID.startsWith(QLatin1String(builtInPrefix)) ? d.formUUID.mid(QString(builtInPrefix).size())
                                                                      : QString());
    case Route::PluginPage: return QStringLiteral("page");
    }
    // Reached only if the route holds none of the three values. The empty string matches no row,
    // so such a value fails the comparison.
    return QString();
}

// QVERIFY returns from the function it stands in, so this helper has to return void. A failed open
// marks the test as failed but leaves only the helper; the calling test goes on.
void writeFile(const QString &path, const QByteArray &data)
{
    // QFile does not create folders, so "pi/one.html" could not be opened without this step.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The data reaches the disk when the file object closes at the end of the function, before the
    // caller looks for the page.
    file.write(data);
}

} // namespace

// The inspector's rules without widgets: which editor an action gets, where a plugin's page is,
// and the call that hands the page its connection.
class TestInspectorRules : public QObject
{
    Q_OBJECT

private slots:
    void cellDispatch_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("hideDelete");
        QTest::addColumn<bool>("touchBar");
        QTest::newRow("hotkey") << b("system.hotkey") << "Keypad"
                                << "form:system.hotkey" << false << false;
        QTest::newRow("obs shortcut") << b("obsstudio.shortcutdn") << "Keypad"
                                      << "form:obsstudio.shortcutdn" << false << false;
        // The one row that expects the delete control to be hidden; the other kinds with no editor
        // keep it.
        QTest::newRow("back to parent") << b("profile.backtoparent") << "Keypad"
                                        << "nothing" << true << false;
        QTest::newRow("next page") << b("page.next") << "Keypad"
                                   << "nothing" << false << false;
        QTest::newRow("volume") << b("system.volume") << "Keypad"
                                << "nothing" << false << false;
        QTest::newRow("stop sounds") << b("soundboard.stopaudioplay") << "Keypad"
                                     << "nothing" << false << false;
        // This row and the next differ only in the controller: the same kind has its form on a key
        // and no editor on a knob.
        QTest::newRow("brightness on a key") << b("device.brightness") << "Keypad"
                                             << "form:device.brightness" << false << false;
        QTest::newRow("brightness on a knob") << b("device.brightness") << "Knob"
                                              << "nothing" << false << false;
        // The touch-bar flag does not depend on the route: it is expected here with no editor and
        // in the next row with a form.
        QTest::newRow("touch-bar mute") << b("touchbar.mute") << "Keypad"
                                        << "nothing" << false << true;
        QTest::newRow("touch-bar screen lock") << b("touchbar.screenlock") << "Keypad"
                                               << "form:touchbar.screenlock" << false << true;
        // A built-in kind without a form ends in "nothing", whereas the plugin action below, also
        // without a form, gets its page.
        QTest::newRow("form not registered") << b("network.udp") << "Keypad"
                                             << "nothing" << false << false;
        QTest::newRow("plugin action") << "com.example.alpha.count"
                                       << "Keypad"
                                       << "page" << false << false;
        // A form found by the lookup wins over the plugin's page.
        QTest::newRow("registered plugin kind") << "com.example.registered.kind"
                                                << "Keypad"
                                                << "form:" << false << false;
        // Ids are matched by exact case. With its capitals this one is not taken for the built-in
        // hotkey kind and goes the way of a plugin action.
        QTest::newRow("case differs") << "com.brenwick.kexora.System.Hotkey"
                                      << "Keypad"
                                      << "page" << false << false;
    }
    void cellDispatch()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, controller);
        QFETCH(QString, route);
        QFETCH(bool, hideDelete);
        QFETCH(bool, touchBar);
        const Dispatch d = dispatchForCell(uuid, controller, hasForm);
        QCOMPARE(routeName(d), route);
        QCOMPARE(d.hideDelete, hideDelete);
        QCOMPARE(d.touchBarCategory, touchBar);
        // No row uses "system.hotkeySwitch", so false holds for the whole table; the next line
        // checks the one kind that sets the flag.
        QCOMPARE(d.hotkeySwitchRadios, false);
        QVERIFY(dispatchForCell(b("system.hotkeySwitch"), "Keypad", hasForm).hotkeySwitchRadios);
    }

    // A step of a multi-action takes a different route for some kinds.
    void itemDispatch_data()
    {
        QTest::addColumn<QString>("uuid");
        QTest::addColumn<QString>("controller");
        QTest::addColumn<QString>("route");
        // As a cell this kind gives "nothing"; as a step it gets a page.
        QTest::newRow("next page step") << b("page.next") << "Keypad"
                                        << "page";
        QTest::newRow("hotkey switch step") << b("system.hotkeySwitch") << "Keypad"
                                            << "page";
        // The form id need not be the action's own: stopping sounds borrows the form for playing
        // them, though the same kind on a cell has no editor.
        QTest::newRow("stop sounds step") << b("soundboard.stopaudioplay") << "Keypad"
                                          << "form:soundboard.playaudio";
        QTest::newRow("delay step") << b("multiactions.delay") << "Keypad"
                                    << "form:multiactions.delay";
        QTest::newRow("multimedia step") << b("system.multimedia") << "Keypad"
                                         << "nothing";
        QTest::newRow("text step") << b("system.text") << "Keypad"
                                   << "form:system.text";
        QTest::newRow("brightness step on a knob") << b("device.brightness") << "Knob"
                                                   << "nothing";
        QTest::newRow("plugin step") << "com.example.alpha.count"
                                     << "Keypad"
                                     << "page";
    }
    void itemDispatch()
    {
        QFETCH(QString, uuid);
        QFETCH(QString, controller);
        QFETCH(QString, route);
        // Only the route is compared here; the flags in Dispatch are covered for cells alone.
        QCOMPARE(routeName(dispatchForItem(uuid, controller, hasForm)), route);
    }

    void greyStates_data()
    {
        QTest::addColumn<QJsonArray>("states");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("grey");
        // The image name and the flag disagree on purpose in the first two objects, to show which
        // one decides. "key_grey.png" is grey although isGrey is false, and "key.png" is not grey
        // although isGrey is true. The flag counts when the image is empty, as in the third.
        const QJsonObject greyImage{{"Image", "key_grey.png"}, {"isGrey", false}};
        const QJsonObject plainImageFlagged{{"Image", "key.png"}, {"isGrey", true}};
        const QJsonObject noImageFlagged{{"Image", ""}, {"isGrey", true}};
        QTest::newRow("image marked grey") << QJsonArray{greyImage} << 0 << true;
        QTest::newRow("no image, flagged") << QJsonArray{noImageFlagged} << 0 << true;
        QTest::newRow("plain image, flagged") << QJsonArray{plainImageFlagged} << 0 << false;
        QTest::newRow("upper-case mark") << QJsonArray{QJsonObject{{"Image", "key_GREY.png"}}} << 0 << false;
        // Index 1 in a list of one entry must give false, even though the entry that does exist is
        // grey.
        QTest::newRow("state beyond the list") << QJsonArray{greyImage} << 1 << false;
        QTest::newRow("second state") << QJsonArray{plainImageFlagged, greyImage} << 1 << true;
    }
    void greyStates()
    {
        QFETCH(QJsonArray, states);
        QFETCH(int, state);
        QFETCH(bool, grey);
        QCOMPARE(isGreyState(states, state), grey);
    }

    void pagePath_data()
    {
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("expected"); // relative to the plugin folder; empty: none
        const QString action = QStringLiteral("com.example.pi.one");
        // Both "other.html" and "top.html" exist on disk, so choosing the first entry or the
        // plugin-wide page would return a real but wrong path and fail the comparison.
        QTest::newRow("second action's page in a sub-folder") << QJsonObject{
            {"Actions",
             QJsonArray{QJsonObject{{"UUID", "com.example.pi.other"}, {"PropertyInspectorPath", "other.html"}},
                        QJsonObject{{"UUID", action}, {"PropertyInspectorPath", "pi/one.html"}}}},
            {"PropertyInspectorPath", "top.html"}} << "pi/one.html";
        QTest::newRow("entry without a page: the plugin's own")
            << QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", action}}}},
                           {"PropertyInspectorPath", "top.html"}}
            << "top.html";
        QTest::newRow("no page at all") << QJsonObject{{"Actions", QJsonArray{QJsonObject{{"UUID", action}}}}} << "";
        // The file is written under exactly this name, so the empty result comes from the suffix
        // and not from a missing file.
        QTest::newRow("upper-case suffix")
            << QJsonObject{{"Actions",
                            QJsonArray{QJsonObject{{"UUID", action}, {"PropertyInspectorPath", "upper.HTML"}}}}}
            << "";
        QTest::newRow("missing file") << QJsonObject{{"Actions",
                                                      QJsonArray{QJsonObject{{"UUID", action},
                                                                             {"PropertyInspectorPath", "gone.html"}}}}}
                                      << "";
        // "outside.html" is written next to the plugin folder, so the path resolves to a real file
        // and only its location rules it out.
        QTest::newRow("outside the plugin")
            << QJsonObject{{"Actions",
                            QJsonArray{QJsonObject{{"UUID", action}, {"PropertyInspectorPath", "../outside.html"}}}}}
            << "";
        QTest::newRow("empty manifest") << QJsonObject{} << "";
    }
    void pagePath()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, expected);
        // Each row gets its own folder, deleted with its contents when the object goes out of
        // scope.
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("com.example.pi.kxPlugin"));
        for (const char *page : {"pi/one.html", "top.html", "other.html", "upper.HTML"})
            writeFile(folder + QLatin1Char('/') + QLatin1String(page), "<html></html>");
        writeFile(root.filePath(QStringLiteral("outside.html")), "<html></html>");
        const QString found = inspectorPagePath(folder, manifest, QStringLiteral("com.example.pi.one"));
        // An empty expectation has to stay empty: joined to the folder it would become the
        // folder's own path instead of "no page".
        QCOMPARE(found,
                 expected.isEmpty() ? QString() : QFileInfo(folder + QLatin1Char('/') + expected).absoluteFilePath());
    }

    void connectFunctions_data()
    {
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("function");
        QTest::newRow("version as text") << QJsonObject{{"APIVersion", "1"}} << "com.example.a"
                                         << "connectVelmoraKXSocket";
        // The JSON type matters: the number 1 is treated like an empty or absent version, while
        // the text "1" selects the other function.
        QTest::newRow("version as number") << QJsonObject{{"APIVersion", 1}} << "com.example.a"
                                           << "connectRodevoDrequarSocket";
        QTest::newRow("empty version") << QJsonObject{{"APIVersion", ""}} << "com.example.a"
                                       << "connectRodevoDrequarSocket";
        QTest::newRow("no version") << QJsonObject{} << "com.example.a"
                                    << "connectRodevoDrequarSocket";
        // The manifest equals that of the first row, so the action id alone changes the result and
        // takes precedence over the version.
        QTest::newRow("mixer shortcut") << QJsonObject{{"APIVersion", "1"}} << "com.vmix.shortcuts.shortcut"
                                        << "connectSocket";
    }
    void connectFunctions()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QString, action);
        QFETCH(QString, function);
        QCOMPARE(connectFunction(manifest, action), function);
    }

    // The call evaluated by a real JavaScript engine (Node): the page's function receives the
    // JSON texts exactly, whatever quotes, backslashes or line separators the settings hold.
    void connectCallSurvivesAScriptEngine()
    {
        // Each value holds something that could end or alter a JavaScript string literal: a single
        // quote, backslashes, double quotes, a line feed and the separators U+2028 and U+2029. The
        // emoji needs two UTF-16 units, and the nested value is a backslash between two single
        // quotes.
        const QJsonObject settings{{"quote", "it's"},
                                   {"backslash", "C:\\path\\to"},
                                   {"double", "say \"hi\""},
                                   {"lines", QStringLiteral("a\nb\u2028c\u2029d")},
                                   {"emoji", QStringLiteral("\U0001F600")},
                                   {"nested", QJsonObject{{"k", "'\\'"}}}};
        const QJsonObject registration{{"application", QJsonObject{{"version", "1.0 'beta'"}}}};
        // The context carries a quote as well, so text outside the settings is tested too.
        const QJsonObject info = actionInfo("com.example.a", "ctx'1", "dev", "Keypad", 2, 1, false, settings, 1);
        const QString call = connectCall(QStringLiteral("connectVelmoraKXSocket"), 28196, QStringLiteral("ABCD"),
                                         registration, info);
        QVERIFY(!call.contains(QLatin1Char('\n')));
        // The stub stands in for the page's function. It parses the last two arguments, so they
        // must arrive as JSON text, and prints port, id and event as received, so their types stay
        // visible.
        const QString script =
            QStringLiteral(
                "function connectVelmoraKXSocket(port, id, event, reg, act) {"
                "  process.stdout.write(JSON.stringify({port, id, event, reg: JSON.parse(reg), act: JSON.parse(act)}));"
                "}\n")
            + call + QStringLiteral(";\n");
        QProcess node;
        // The script is passed as one argument without a shell, so no second layer of quoting can
        // change it.
        node.start(QStringLiteral("node"), {QStringLiteral("-e"), script});
        // False if Node cannot be started or is still running after 30 seconds, so this test needs
        // "node" on the search path.
        QVERIFY2(node.waitForFinished(30000), "node did not run");
        // A syntax error or an exception in the script makes Node exit with a non-zero code, so a
        // badly quoted call fails here.
        QCOMPARE(node.exitCode(), 0);
        const QJsonObject result = QJsonDocument::fromJson(node.readAllStandardOutput()).object();
        // The port goes in as a number and must arrive as text; toString() gives an empty string
        // for a JSON number.
        QCOMPARE(result.value("port").toString(), QString("28196"));
        QCOMPARE(result.value("id").toString(), QString("ABCD"));
        QCOMPARE(result.value("event").toString(), QString("registerPropertyInspector"));
        QCOMPARE(result.value("reg").toObject(), registration);
        QCOMPARE(result.value("act").toObject(), info);
        // Compares with the original settings and not with info, so a change made by actionInfo
        // itself would show up too.
        QCOMPARE(result.value("act").toObject().value("payload").toObject().value("settings").toObject(), settings);
    }

    void actionInfoShape()
    {
        const QJsonObject info = actionInfo("com.example.a", "ctx", "DEV1", "Knob", 3, 0, true, {{"a", 1}}, 2);
        QCOMPARE(info.value("action").toString(), QString("com.example.a"));
        QCOMPARE(info.value("context").toString(), QString("ctx"));
        QCOMPARE(info.value("device").toString(), QString("DEV1"));
        const QJsonObject payload = info.value("payload").toObject();
        QCOMPARE(payload.value("controller").toString(), QString("Knob"));
        // The outer parentheses keep the macro from splitting its arguments at the commas inside
        // the braces. The arguments 3 and 0 become column 3 and row 0, in that order.
        QCOMPARE(payload.value("coordinates").toObject(), (QJsonObject{{"column", 3}, {"row", 0}}));
        QCOMPARE(payload.value("isInMultiAction").toBool(), true);
        QCOMPARE(payload.value("settings").toObject(), (QJsonObject{{"a", 1}}));
        // toInt() gives 0 for a missing value, so the test passes 2 to tell a stored state from an
        // absent one.
        QCOMPARE(payload.value("state").toInt(), 2);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output is included at the end, where the
// class is already defined.
KX_TEST(TestInspectorRules)
#include "tst_inspectorrules.moc"
