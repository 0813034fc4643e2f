#include "pluginsupport.h"
#include "settingssupport.h"

#include "kxservicestandin.h"
#include "kxtestzip.h"

#include "app/kxapplication.h"
#include "app/kxpropertyanimationtips.h"
#include "canvas/kxactioncanvaswidget.h"
#include "common/uiprompts.h"
#include "common/utilities_account.h"
#include "device/keycappack.h"
#include "profile/kxprofilemanager.h"
#include "store/kxstore.h"

#include <QDirIterator>
#include <QLabel>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QTextLayout>
#include <QTemporaryDir>
#include <QWebSocket>

// Every package kind on every road into the window passes the same gate: the same refusals
// (larger than its kind allows, a plugin that needs a newer application, a damaged archive),
// each said in the window with the package's name, the same question for whatever an address
// names, and nothing half installed after a refusal: what was installed before stays whole.
class TestPackageGate : public QObject
{
    Q_OBJECT

    QTemporaryDir downloads;

    static const QString &pluginName()
    {
        static const QString name = QStringLiteral("com.example.gate.kxPlugin");
        return name;
    }

    static QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, '\0');
        for (char &byte : bytes)
            byte = char(QRandomGenerator::global()->bounded(256));
        return bytes;
    }

    static QByteArray pluginManifest(const QString &version, const QString &minimum = QString())
    {
        QJsonObject manifest{{QStringLiteral("Name"), QStringLiteral("Gate")},
                             {QStringLiteral("Version"), version},
                             {QStringLiteral("Author"), QStringLiteral("Kexora tests")},
                             {QStringLiteral("CodePath"), QStringLiteral("index.html")},
                             {QStringLiteral("SDKVersion"), 2},
                             {QStringLiteral("Actions"),
                              QJsonArray{QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.example.gate.one")},
                                                     {QStringLiteral("Name"), QStringLiteral("One")},
                                                     {QStringLiteral("States"), QJsonArray{QJsonObject{}}}}}}};
        if (!minimum.isEmpty())
            manifest.insert(QStringLiteral("Software"), QJsonObject{{QStringLiteral("MinimumVersion"), minimum}});
        return QJsonDocument(manifest).toJson();
    }

    // What a user has before the package comes: a working plugin, an icon pack and a profile.
    static void installPrevious()
    {
        const QString plugin = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + pluginName();
        KXTest::writeFile(plugin + QStringLiteral("/manifest.json"), pluginManifest(QStringLiteral("1.0")));
        KXTest::writeFile(plugin + QStringLiteral("/index.html"), "<html></html>");
        const QString icons = Utilities::getKexoraIconsPath() + QStringLiteral("/Gate.kxIconPack");
        KXTest::writeFile(icons + QStringLiteral("/manifest.json"), "{\"Name\":\"Gate\"}");
        KXTest::writeFile(icons + QStringLiteral("/icons.json"), "[]");
        AssembledPlugins::installProfile(QStringLiteral("Xamon49E"), QStringLiteral("GATE0001"), QJsonObject());
        KXTest::writeFile(KeycapPack::keycapFolder() + QStringLiteral("/Gate.kxCapPack/Keycap Skin/0.png"), "old");
    }

    // Every file of the installed data that a package could change, with its size.
    static QStringList installedState()
    {
        QStringList state;
        for (const QString &root : {Utilities::getKexoraPluginsPath(), Utilities::getKexoraIconsPath(),
                                    Utilities::getKexoraProfilePath(), KeycapPack::keycapFolder()}) {
            QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                // The profile folders' own records (backups, caches) change as the window runs.
                if (root == Utilities::getKexoraProfilePath() && !it.fileInfo().isDir())
                    continue;
                state << it.filePath() + QLatin1Char(' ')
                             + QString::number(it.fileInfo().isDir() ? 0 : it.fileInfo().size());
            }
        }
        state.sort();
        return state;
    }

    // The entries of a package of a kind with a fault ("large", "new", "damaged"); empty entries
    // stand for bytes that are no archive.
    static QList<QPair<QString, QByteArray>> entriesOf(const QString &kind, const QString &fault)
    {
        if (fault == QLatin1String("damaged"))
            return {};
        const QByteArray filler = fault == QLatin1String("large") ? randomBytes(2 << 20) : QByteArray("x");
        if (kind == QLatin1String("plugin"))
            return {{pluginName() + QStringLiteral("/manifest.json"),
                     pluginManifest(QStringLiteral("2.0"),
                                    fault == QLatin1String("new") ? QStringLiteral("99.0") : QString())},
                    {pluginName() + QStringLiteral("/index.html"), "<html>new</html>"},
                    {pluginName() + QStringLiteral("/filler.bin"), filler}};
        if (kind == QLatin1String("icon pack"))
            return {{QStringLiteral("Gate.kxIconPack/manifest.json"), "{\"Name\":\"Gate\"}"},
                    {QStringLiteral("Gate.kxIconPack/icons.json"), "[]"},
                    {QStringLiteral("Gate.kxIconPack/filler.bin"), filler}};
        if (kind == QLatin1String("keycap pack"))
            return {{QStringLiteral("Gate.kxCapPack/Keycap Skin/0.png"), "new"},
                    {QStringLiteral("Gate.kxCapPack/filler.bin"), filler}};
        if (kind == QLatin1String("profile"))
            return {{QStringLiteral("manifest.json"),
                     R"({"Actions":{},"DeviceUUID":"Xamon49E","Name":"Gate scene","Version":"1.0"})"},
                    {QStringLiteral("filler.bin"), filler}};
        if (kind == QLatin1String("action"))
            return {{QStringLiteral("manifest.json"), R"({"Name":"Site","UUID":"com.brenwick.kexora.system.website"})"},
                    {QStringLiteral("filler.bin"), filler}};
        return {{QStringLiteral("icons/readme.txt"), "x"}, {QStringLiteral("filler.bin"), filler}};
    }

    static QString suffixOf(const QString &kind)
    {
        if (kind == QLatin1String("plugin"))
            return QStringLiteral(".kxplugin");
        if (kind == QLatin1String("icon pack"))
            return QStringLiteral(".kxicon");
        if (kind == QLatin1String("profile"))
            return QStringLiteral(".kxprofile");
        if (kind == QLatin1String("action"))
            return QStringLiteral(".kxaction");
        if (kind == QLatin1String("keycap pack"))
            return QStringLiteral(".KXcap");
        return QStringLiteral(".kxbundle");
    }

    static QString bundleFolderOf(const QString &kind)
    {
        if (kind == QLatin1String("plugin"))
            return QStringLiteral("plugins/");
        if (kind == QLatin1String("icon pack"))
            return QStringLiteral("icons/");
        return QStringLiteral("profiles/");
    }

    // Zips the entries with Python's zipfile (through a file each, so a large entry never
    // passes the command line); no entries stand for bytes that are no archive.
    static bool writePackage(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
    {
        if (entries.isEmpty()) {
            KXTest::writeFile(path, "PK\x03\x04 this is no archive, only its first bytes");
            return true;
        }
        QTemporaryDir parts;
        QStringList arguments{QStringLiteral(KX_SOURCE_DIR "/tests/blackbox/makepackage.py"), path};
        for (int i = 0; i < entries.size(); ++i) {
            const QString part = parts.filePath(QString::number(i));
            KXTest::writeFile(part, entries.at(i).second);
            arguments << entries.at(i).first + QLatin1Char('@') + part;
        }
        QProcess python;
        python.start(QStringLiteral("python3"), arguments);
        return python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    }

    static void handOver(Assembled::Window &window, const QString &argument) { Assembled::handOver(window, argument); }

    // The box of a refusal on the screen, as the window shows it; null while none stands.
    static QMessageBox *refusalBox()
    {
        const QString title = LanguageUtilities::instance()->getTranslation(QStringLiteral("PackageRefusedTitle"),
                                                                            QString());
        for (QWidget *shown : QApplication::topLevelWidgets()) {
            auto *candidate = qobject_cast<QMessageBox *>(shown);
            if (candidate && candidate->isVisible() && candidate->windowTitle() == title)
                return candidate;
        }
        return nullptr;
    }

    // The text of the refusal told in the window that names the package; empty while none.
    static QString refusalNaming(const QList<UiPrompts::Request> &asked, const QString &name)
    {
        for (const UiPrompts::Request &request : asked) {
            if (request.kind == UiPrompts::Kind::Warning && request.text.contains(name))
                return request.text;
        }
        return QString();
    }

    // The store page asks for the package by its address; the store downloads it from a local
    // stand-in of the service and installs it. Returns the name the refusal says.
    static QString installFromTheStore(Assembled::Window &window, KXServiceStandIn &service, const QString &kind,
                                       const QString &fault)
    {
        const bool plugin = kind == QLatin1String("plugin");
        // A scene package is the profile's own files, named for the scene as the editor exports it.
        const bool scene = kind == QLatin1String("profile");
        const QString folder = plugin ? QStringLiteral("com.example.stored.kxPlugin")
                                      : QStringLiteral("Stored.kxIconPack");
        QList<QPair<QString, QByteArray>> entries = entriesOf(kind, fault);
        if (!scene) {
            for (auto &entry : entries)
                entry.first = folder + entry.first.mid(entry.first.indexOf(QLatin1Char('/')));
        }
        const QString fileName = scene ? QStringLiteral("Stored.KXProfile") : folder + QStringLiteral(".zip");
        QTemporaryDir work;
        const QString archive = work.filePath(fileName);
        if (!writePackage(archive, entries))
            return QString();
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        const QString path = QStringLiteral("/files/") + fileName;
        service.serveFile(path, file);

        KXStore *store = window->storeWindow();
        if (!store || !KXTest::waitFor([store] { return store->isListening(); }, 10000))
            return QString();
        auto *page = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, window.get());
        page->open(
            QUrl(QStringLiteral("ws://127.0.0.1:%1/?token=%2").arg(store->getServerPort()).arg(store->sessionToken())));
        if (!KXTest::waitFor([page] { return page->state() == QAbstractSocket::ConnectedState; }, 10000))
            return QString();
        const QJsonObject request{{QStringLiteral("kexoraStoreModule"), plugin  ? QStringLiteral("plugins")
                                                                        : scene ? QStringLiteral("scenes")
                                                                                : QStringLiteral("icons")},
                                  {QStringLiteral("kexoraStoreEvent"), plugin ? QStringLiteral("requestInstallPlugin")
                                                                       : scene
                                                                           ? QStringLiteral("requestInstallScenes")
                                                                           : QStringLiteral("requestInstallIconPack")},
                                  {QStringLiteral("payload"),
                                   QJsonObject{{QStringLiteral("url"), service.url(path)},
                                               {QStringLiteral("title"), QStringLiteral("Stored")}}}};
        page->sendTextMessage(QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact)));
        return fileName;
    }

    // A plugin or a key-cap pack bought from the maker's service (a local stand-in) that an
    // address of the store page asks the account to download. Returns the name the refusal says.
    static QString buyFromTheService(Assembled::Window &window, KXServiceStandIn &service, const QString &kind,
                                     const QString &fault)
    {
        const bool plugin = kind == QLatin1String("plugin");
        const QString folder = plugin ? QStringLiteral("com.example.bought.kxPlugin")
                                      : QStringLiteral("bought.kxCapPack");
        QList<QPair<QString, QByteArray>> entries = entriesOf(kind, fault);
        for (auto &entry : entries)
            entry.first = folder + entry.first.mid(entry.first.indexOf(QLatin1Char('/')));
        QTemporaryDir work;
        const QString archive = work.filePath(QStringLiteral("bought") + suffixOf(kind));
        if (!writePackage(archive, entries))
            return QString();
        KXServiceStandIn::File file;
        file.content = KXTest::readFile(archive);
        const QString path = plugin ? QStringLiteral("/files/") + folder + QStringLiteral(".kxplugin")
                                    : QStringLiteral("/files/bought") + suffixOf(kind);
        service.serveFile(path, file);
        service.addProduct({{QStringLiteral("id"), QStringLiteral("9")},
                            {QStringLiteral("name"), QStringLiteral("Bought")},
                            {QStringLiteral("version"), QStringLiteral("2.0")},
                            {QStringLiteral("download"), service.url(path)}});
        QSettings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat)
            .setValue(QStringLiteral("AccountService/BaseUrl"), service.baseUrl());
        handOver(window, plugin ? QStringLiteral("kexora://x?event=getKexoraPlugin&token=tk&productID=9")
                                : QStringLiteral("kexora://x?event=getKexoraNumberKeycap&token=tk&productID=9"));
        return plugin ? QStringLiteral("com.example.bought") : QStringLiteral("bought.kxCapPack");
    }

    // What the window's tip says about bought content; empty while it says nothing of the name.
    static QString tipNaming(Assembled::Window &window, const QString &name)
    {
        for (const KXPropertyAnimationTips *tips : window->findChildren<KXPropertyAnimationTips *>()) {
            if (tips->isVisible() && tips->secondTextLabel().text().contains(name))
                return tips->secondTextLabel().text();
        }
        return QString();
    }

private slots:
    void init()
    {
        Assembled::prepare();
        // The plugins are listed and installed, not started: what runs is not at stake here.
        KXPluginManager::setLaunchingEnabledForTesting(false);
        // Small limits of every kind, so a package of a few megabytes is too large; a bundle
        // stays within its own, so that its members are measured one by one.
        QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
        for (const char *key : {"ProfileMaxMB", "PluginMaxMB", "IconPackMaxMB", "ActionMaxMB", "KeycapPackMaxMB"})
            settings.setValue(QStringLiteral("PackageLimits/") + QLatin1String(key), 1);
    }

    void cleanup() { KXPluginManager::setLaunchingEnabledForTesting(true); }

    void everyRoadRefusesTheSame_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        const QStringList kinds{QStringLiteral("profile"), QStringLiteral("plugin"), QStringLiteral("icon pack"),
                                QStringLiteral("action"),  QStringLiteral("bundle"), QStringLiteral("keycap pack")};
        for (const QString &kind : kinds) {
            for (const QString &road :
                 {QStringLiteral("file"), QStringLiteral("address"), QStringLiteral("bundle"), QStringLiteral("store"),
                  QStringLiteral("purchase"), QStringLiteral("plugins tab"), QStringLiteral("drop")}) {
                // A bundle carries icon packs, profiles and plugins; the store's page installs
                // plugins, icon packs and scenes (profiles, imported like a file opened).
                if (road == QLatin1String("bundle")
                    && (kind == QLatin1String("action") || kind == QLatin1String("bundle")
                        || kind == QLatin1String("keycap pack")))
                    continue;
                if (road == QLatin1String("store") && kind != QLatin1String("plugin")
                    && kind != QLatin1String("icon pack") && kind != QLatin1String("profile"))
                    continue;
                // The settings' Plugins page imports plugins only, by its import and its drop; the
                // maker's service sells plugins and key-cap packs among the archives.
                if ((road == QLatin1String("plugins tab") || road == QLatin1String("drop"))
                    && kind != QLatin1String("plugin"))
                    continue;
                if (road == QLatin1String("purchase") && kind != QLatin1String("plugin")
                    && kind != QLatin1String("keycap pack"))
                    continue;
                QStringList faults{QStringLiteral("damaged")};
                if (kind != QLatin1String("bundle"))
                    faults << QStringLiteral("large");
                if (kind == QLatin1String("plugin"))
                    faults << QStringLiteral("new");
                for (const QString &fault : faults) {
                    const QString said = fault == QLatin1String("large")
                                             ? QStringLiteral("more than the 1.0 MB allowed")
                                         : fault == QLatin1String("new")    ? QStringLiteral("needs version 99.0")
                                         : kind == QLatin1String("profile") ? QStringLiteral("could not be imported")
                                                                            : QStringLiteral("cannot be read");
                    QTest::addRow("%s by %s, %s", qPrintable(kind), qPrintable(road), qPrintable(fault))
                        << kind << road << fault << said;
                }
            }
        }
    }

    void everyRoadRefusesTheSame()
    {
        QFETCH(QString, kind);
        QFETCH(QString, road);
        QFETCH(QString, fault);
        QFETCH(QString, said);
        installPrevious();
        const bool pluginsPage = road == QLatin1String("plugins tab") || road == QLatin1String("drop");
        // The Plugins page takes a plugin archive by the name of the folder it holds.
        QString name = pluginsPage ? QStringLiteral("gate.kxPlugin.zip") : QStringLiteral("gate") + suffixOf(kind);
        const QString package = downloads.filePath(name);
        QFile::remove(package);
        QVERIFY(writePackage(package, entriesOf(kind, fault)));
        QString handed = package;
        if (road == QLatin1String("bundle")) {
            handed = downloads.filePath(QStringLiteral("carrier.kxbundle"));
            QFile::remove(handed);
            QVERIFY(writePackage(handed, {{bundleFolderOf(kind) + name, KXTest::readFile(package)}}));
        }

        Assembled::Window window;
        const QStringList before = installedState();
        QSignalSpy copied(window.get(), &Kexora::sigActionPackageCopied);
        UiPrompts::Script prompts;
        // The address's (or the store's) question is answered yes; whatever comes after is recorded.
        if (road == QLatin1String("address"))
            prompts.then(UiPrompts::Answer::press(QMessageBox::Yes));
        if (road == QLatin1String("store"))
            prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        KXServiceStandIn service;
        if (road == QLatin1String("store")) {
            name = installFromTheStore(window, service, kind, fault);
            QVERIFY(!name.isEmpty());
        } else if (road == QLatin1String("purchase")) {
            name = buyFromTheService(window, service, kind, fault);
            QVERIFY(!name.isEmpty());
        } else if (pluginsPage) {
            KXSetting *dialog = SettingsDialog::open(window);
            QVERIFY(dialog);
            if (road == QLatin1String("plugins tab")) {
                // Refused at once or later: the refusal in the window tells which.
                dialog->importPlugin(package);
            } else {
                // Dropped onto the page while its hint invites it.
                QWidget *page = dialog->importPluginTipsLabel()->parentWidget();
                QVERIFY(!dialog->importPluginTipsLabel()->isHidden());
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(package)});
                QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(page, &enter);
                QVERIFY(enter.isAccepted());
                QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(page, &drop);
                QVERIFY(drop.isAccepted());
            }
            name = QStringLiteral("gate.kxPlugin");
        } else {
            handOver(window, road == QLatin1String("address") ? QStringLiteral("kexora://") + handed : handed);
        }

        // Bought content tells of itself in the window's tip, everything else in a message.
        auto told = [&] {
            return road == QLatin1String("purchase") ? tipNaming(window, name) : refusalNaming(prompts.asked(), name);
        };
        auto asked = [&] {
            QStringList texts;
            for (const UiPrompts::Request &request : prompts.asked())
                texts << request.text;
            return texts.join(QLatin1Char('|'));
        };
        QTRY_VERIFY2_WITH_TIMEOUT(!told().isEmpty(), qPrintable(asked()), 20000);
        const QString text = told();
        QVERIFY2(text.contains(said), qPrintable(text));
        // A key-cap pack is named as one, with its own limit.
        if (kind == QLatin1String("keycap pack"))
            QVERIFY2(text.contains(QLatin1String("The key-cap pack")), qPrintable(text));
        if (road == QLatin1String("address")) {
            QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::Question);
            QCOMPARE(prompts.asked().first().title, QStringLiteral("Install from a link"));
            QVERIFY(prompts.asked().first().text.contains(QFileInfo(handed).fileName()));
        }
        // Nothing half installed: every folder as it was, the working plugin's manifest too.
        QCOMPARE(installedState(), before);
        QCOMPARE(Utilities::getManifestJsonData(Utilities::getKexoraPluginsPath() + QLatin1Char('/') + pluginName())
                     .value(QStringLiteral("Version"))
                     .toString(),
                 QStringLiteral("1.0"));
        QCOMPARE(copied.size(), 0);
    }

    // The box that says a package is not there names it by its kind's word, as the window's
    // other words do: a scene package is a scene package, in English as in Chinese.
    void aMissingPackageIsNamedByItsKind_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("named"); // how the box begins
        QTest::newRow("scene package") << "en"
                                       << "Gone.kxprofile"
                                       << QStringLiteral("The scene package \u201CGone.kxprofile\u201D");
        QTest::newRow("scene package in Chinese")
            << "zh_CN"
            << "Gone.kxprofile" << QStringLiteral("\u573A\u666F\u5305\u201CGone.kxprofile\u201D");
        QTest::newRow("plugin package") << "en"
                                        << "gone.kxplugin"
                                        << QStringLiteral("The plugin package \u201Cgone.kxplugin\u201D");
        QTest::newRow("icon pack") << "en"
                                   << "gone.kxicon" << QStringLiteral("The icon pack \u201Cgone.kxicon\u201D");
    }
    void aMissingPackageIsNamedByItsKind()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, named);
        LanguageUtilities::instance()->setLanguageString(language);
        Assembled::Window window;
        handOver(window, downloads.filePath(file));
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = refusalBox()) != nullptr);
        const auto *words = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(words);
        const QString text = words->text();
        box->close();
        QVERIFY2(text.startsWith(named), qPrintable(text));
    }

    // The box that says a package is not there names its folder. However wide the box lays its
    // words out, the folder's path never breaks after its first "/", which would end a line in a
    // lone "/": it breaks before the path or after a later "/".
    void aMissingPackagesFolderNeverEndsALineInALoneSlash()
    {
        const QString package = downloads.filePath(QStringLiteral("for-the-test/of-the-box/Gone.kxprofile"));
        Assembled::Window window;
        handOver(window, package);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = refusalBox()) != nullptr);
        const auto *words = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(words);
        const QString text = words->text();
        QVERIFY2(text.contains(QStringLiteral("Gone.kxprofile")), qPrintable(text));
        for (int width = 60; width <= 900; width += 5) {
            QTextLayout layout(text, words->font());
            QTextOption option;
            option.setWrapMode(QTextOption::WordWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QStringList lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                lines << text.mid(line.textStart(), line.textLength()).trimmed();
            }
            layout.endLayout();
            for (const QString &line : std::as_const(lines)) {
                const bool loneSlash = line.endsWith(QLatin1Char('/'))
                                       && (line.size() == 1 || line.at(line.size() - 2).isSpace()
                                           || line.at(line.size() - 2).isPunct());
                QVERIFY2(!loneSlash, qPrintable(QString::number(width) + QStringLiteral(" pixels:\n")
                                                + lines.join(QLatin1Char('\n'))));
            }
        }
        box->close();
    }

    // Each question names the package by its kind's word, the window's word: a scene package.
    void anAddressAsksAboutEveryKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("named"); // what the question calls the package
        QTest::newRow("profile") << "profile"
                                 << "en" << QStringLiteral("the scene package \u201Casked.kxprofile\u201D");
        QTest::newRow("profile in Chinese")
            << "profile"
            << "zh_CN" << QStringLiteral("\u573A\u666F\u5305\u201Casked.kxprofile\u201D");
        QTest::newRow("plugin") << "plugin"
                                << "en" << QStringLiteral("the plugin \u201CGate\u201D");
        QTest::newRow("icon pack") << "icon pack"
                                   << "en" << QStringLiteral("the icon pack \u201Casked.kxicon\u201D");
        QTest::newRow("action") << "action"
                                << "en" << QStringLiteral("the action package \u201Casked.kxaction\u201D");
        QTest::newRow("bundle") << "bundle"
                                << "en" << QStringLiteral("the bundle \u201Casked.kxbundle\u201D");
        QTest::newRow("keycap pack") << "keycap pack"
                                     << "en" << QStringLiteral("the key-cap pack \u201Casked.KXcap\u201D");
    }

    void anAddressAsksAboutEveryKind()
    {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QString, named);
        LanguageUtilities::instance()->setLanguageString(language);
        const QString package = downloads.filePath(QStringLiteral("asked") + suffixOf(kind));
        QFile::remove(package);
        QList<QPair<QString, QByteArray>> entries = entriesOf(kind, QStringLiteral("none"));
        if (kind == QLatin1String("bundle")) {
            const QString inner = downloads.filePath(QStringLiteral("inner.kxicon"));
            QVERIFY(writePackage(inner, entriesOf(QStringLiteral("icon pack"), QStringLiteral("none"))));
            entries = {{QStringLiteral("icons/inner.kxicon"), KXTest::readFile(inner)}};
        }
        QVERIFY(writePackage(package, entries));
        Assembled::Window window;
        const QStringList before = installedState();
        QSignalSpy copied(window.get(), &Kexora::sigActionPackageCopied);
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::No));
        handOver(window, QStringLiteral("kexora://") + package);
        QCoreApplication::processEvents();

        QCOMPARE(prompts.asked().size(), 1);
        const UiPrompts::Request question = prompts.asked().first();
        QCOMPARE(question.kind, UiPrompts::Kind::Question);
        QVERIFY2(question.text.contains(QStringLiteral("\u201c") + QFileInfo(package).fileName()
                                        + QStringLiteral("\u201d"))
                     && question.text.contains(downloads.path()),
                 qPrintable(question.text));
        QVERIFY2(question.text.contains(named), qPrintable(question.text));
        QCOMPARE(installedState(), before);
        QCOMPARE(copied.size(), 0);
    }

    // A plugin that an address names is asked about once, by what its manifest says of it (its
    // name, version and folder), and that answer installs it.
    void anAddressAsksOnceAboutAPlugin()
    {
        installPrevious();
        const QString package = downloads.filePath(QStringLiteral("once.kxplugin"));
        QFile::remove(package);
        QVERIFY(writePackage(package, entriesOf(QStringLiteral("plugin"), QStringLiteral("none"))));
        Assembled::Window window;
        UiPrompts::Script prompts;
        // A second question, were one asked, would be answered yes as well.
        prompts.then(UiPrompts::Answer::press(QMessageBox::Yes)).then(UiPrompts::Answer::press(QMessageBox::Yes));
        handOver(window, QStringLiteral("kexora://") + package);

        const QString manifest = Utilities::getKexoraPluginsPath() + QLatin1Char('/') + pluginName();
        QTRY_COMPARE_WITH_TIMEOUT(Utilities::getManifestJsonData(manifest).value(QStringLiteral("Version")).toString(),
                                  QStringLiteral("2.0"), 20000);
        QCOMPARE(prompts.asked().size(), 1);
        const UiPrompts::Request question = prompts.asked().first();
        QCOMPARE(question.kind, UiPrompts::Kind::Question);
        for (const QString &named :
             {QStringLiteral("\u201cGate\u201d 2.0"), pluginName(), QStringLiteral("once.kxplugin")})
            QVERIFY2(question.text.contains(named), qPrintable(question.text));
    }

    // A key-cap pack opened with the program takes the place of the installed pack of its
    // folder, whole, and is offered to the current keypad view under its announced name.
    void aKeycapPackOpenedIsInstalledAndOffered()
    {
        installPrevious();
        const QString package = downloads.filePath(QStringLiteral("gate.KXcap"));
        QFile::remove(package);
        QVERIFY(writePackage(package, {{QStringLiteral("Gate.KXCAPPACK/Keycap Skin/0.png"), "new"},
                                       {QStringLiteral("Gate.KXCAPPACK/keyboard/0.png"), "key"}}));
        Assembled::Window window;
        QSignalSpy offered(window->actionCanvas(), &KXActionCanvasWidget::sigAddKeyPadPack);
        // The view of this keypad (not one that takes key-cap packs) says so once offered the pack.
        UiPrompts::Script prompts;
        prompts.then(UiPrompts::Answer::press(QMessageBox::Ok));
        handOver(window, package);
        QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 20000);
        QCOMPARE(offered.first(), (QVariantList{QStringLiteral("Gate.KXcap"), QStringLiteral("gate")}));
        QCOMPARE(prompts.asked().size(), 1);
        QCOMPARE(prompts.asked().first().kind, UiPrompts::Kind::Critical);
        const QString pack = KeycapPack::keycapFolder() + QStringLiteral("/Gate.kxCapPack");
        QCOMPARE(KXTest::readFile(pack + QStringLiteral("/Keycap Skin/0.png")), QByteArray("new"));
        QCOMPARE(KXTest::readFile(pack + QStringLiteral("/keyboard/0.png")), QByteArray("key"));
        // Nothing but the installed pack is left in the packs' folder once the unpacking is over.
        QTRY_COMPARE_WITH_TIMEOUT(
            QDir(KeycapPack::keycapFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("Gate.kxCapPack")}, 10000);
    }

    void bothImportRoadsGiveUniqueNames()
    {
        // The current keypad's import takes this suffix only. The scene's name is none of the
        // shipped scenes', which the window may bring in meanwhile for the keypad it shows.
        const QString package = downloads.filePath(QStringLiteral("music.kexoraProfile"));
        QFile::remove(package);
        QVERIFY(KXTest::makeZip(package,
                                {{QStringLiteral("manifest.json"),
                                  R"({"Actions":{},"DeviceUUID":"Xamon49E","Name":"Gate Console","Version":"1.0"})"}}));
        Utilities::saveCurrentDevice(QStringLiteral("Xamon49E"));
        Utilities::saveCurrentSerialNumber(QStringLiteral("GATE0002"));
        Assembled::Window window;
        KXProfileManager *profiles = KXProfileManager::instance();
        auto names = [profiles] {
            QStringList found;
            for (const ProfileInformation &entry :
                 profiles->getManifestProfileNameList().value(QStringLiteral("Xamon49E"))) {
                if (entry.name.startsWith(QLatin1String("Gate Console")))
                    found << entry.name;
            }
            found.sort();
            return found;
        };
        // A file opened with the program, then the current keypad's import, then the file again.
        handOver(window, package);
        QTRY_COMPARE_WITH_TIMEOUT(names().size(), 1, 10000);
        QVERIFY(emit profiles->sigImportProfile_CurrentDev(package));
        QTRY_VERIFY2_WITH_TIMEOUT(names().size() == 2, qPrintable(names().join(QLatin1Char('|'))), 10000);
        handOver(window, package);
        QTRY_COMPARE_WITH_TIMEOUT(names().size(), 3, 10000);
        QCOMPARE(names(), (QStringList{QStringLiteral("Gate Console"), QStringLiteral("Gate Console (copy 2)"),
                                       QStringLiteral("Gate Console (copy)")}));
    }
};

KX_TEST(TestPackageGate)
#include "tst_packagegate.moc"
