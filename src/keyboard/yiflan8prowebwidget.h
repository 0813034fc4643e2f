#pragma once

#include "device/viewpartplaces.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QtCefViewWidget;
class QVBoxLayout;

// The keyboard's own settings page, a local web bundle: seeded into the application data from
// the installation, and replaced by a newer bundle when the edition's update document announces
// one. A new bundle is unpacked apart and must hold a whole page (index.html and version.json in
// one top folder) before it takes the old page's place; anything less leaves the old page.
class KeyboardWebBundle : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardWebBundle(QObject *parent = nullptr);

    // The read-only copy of the installation ("<application folder>/../Resources/keyboardWeb";
    // tests point it elsewhere) and the working copy in the application data.
    static QString installationFolder();
    static void setInstallationFolder(const QString &folder);
    static QString workingFolder();
    static QString pageFolder();
    static QString pageFile();
    static QString versionFile();
    static QString updateFolder();

    // Copies the installation's bundle while the working copy has no version file, or an
    // older version than the installation's.
    void seed();
    // The page's version: the string "version" of its version file, else "0.0.0".
    static QString localVersion();
    // Asks the update document (the edition's address when none is given) and installs a newer
    // bundle; ends with updated, unchanged or failed.
    void checkForUpdate(const QString &documentAddress = QString());

signals:
    void updated(QString version);
    void unchanged();
    void failed(QString reason);

private:
    static QString versionIn(const QString &versionFile);
    void onDocument(const QByteArray &document);
    void install(const QString &archive, const QString &version);

    bool m_checking = false;
};

// What the keyboard page asks for: one setting per query, "<setting>:<value>" ("light-level:3",
// "light-speed:5", "light-mode:2", "layout:mac", "style:4"). Anything else is no setting.
struct KeyboardWebSetting
{
    enum class Kind { LightLevel, LightSpeed, LightMode, Layout, Style };
    Kind kind = Kind::LightLevel;
    // The light level 0..5, speed 1..7, mode 0..9; layout 1 Windows, 0 Mac; style 1..5.
    int value = 0;

    static std::optional<KeyboardWebSetting> parse(const QString &request);
};

// The web page of a Yiflan8 Pro keyboard's device view, shown for keyboard profiles. The page
// tells where its controls lie (the query "controls:" and a JSON array of [x, y, width, height]),
// so that the view's connection help keeps clear of them and may cover the rest of the page.
class Yiflan8proWebWidget : public QWidget, public ViewPartPlaces
{
    Q_OBJECT
public:
    explicit Yiflan8proWebWidget(QWidget *parent = nullptr);

    // Carries out the settings the page asks for on the page's keyboard; given by the window
    // that puts the page into a keyboard's view. Without it the page's changes reach nothing.
    using SettingHandler = std::function<void(const KeyboardWebSetting &setting)>;
    void setSettingHandler(SettingHandler handler) { m_settingHandler = std::move(handler); }

    // Seeds the bundle and checks for a newer one once the view is up (never inside the
    // constructor, which must not wait for the network).
    void updateWebFile();
    void init();
    KeyboardWebBundle *bundle() const { return m_bundle; }
    std::optional<QList<QRect>> heldPlaces() const override { return m_heldPlaces; }
    void whenPlacesChange(std::function<void()> changed) override { m_placesChanged = std::move(changed); }

    // The request text of a page query answered as the page expects it: a setting by its own
    // text in upper case; "words" by the page's words in the interface language (a JSON object
    // of texts, "lang" the language's tag), since the page has none of its own but English.
    static QString answerQuery(const QString &request);

public slots:
    void hideWidget();
    void show();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Takes the controls' places of a "controls:" query; false for any other query.
    bool takePlaces(const QString &request);

    KeyboardWebBundle *m_bundle;
    SettingHandler m_settingHandler;
    std::optional<QList<QRect>> m_heldPlaces;
    std::function<void()> m_placesChanged;
    QPointer<QtCefViewWidget> m_view;
    QVBoxLayout *m_layout;
};
