#pragma once

#include <QPointer>
#include <QProcess>
#include <QString>
#include <QWebSocket>
#include <QWidget>

// One entry of the running-plugin registry: a plugin the application started, or a property
// inspector page that registered. A plain value; copies share only the guarded objects.
struct PluginCode
{
    QString uuid;                   // registration UUID, the registry key
    QString folderName;             // the plugin folder's name, suffix included; empty for inspectors
    QString folderPath;             // the plugin folder as the launcher was given it
    QString codePath;               // the file that runs (program, page or script), native separators
    QPointer<QWidget> webView;      // hidden page of a web-page plugin
    QPointer<QProcess> process;     // process of a program or script plugin
    int id = -1;                    // -1: none
    QPointer<QWebSocket> webSocket; // the connection it registered with
    bool crashed = false;
    bool connected = false;
    bool isPropertyInspector = false;
    bool wakeUpPending = false; // gets "systemDidWakeUp" when it registers again
    int restartCount = 0;
    // The user heard that the plugin does not run; its restarts carry it, so that a plugin that
    // keeps ending is told once per fresh start.
    bool notRunningTold = false;
};
