#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// The action a plugin event is about and where it sits: the action kind, its context, the keypad
// (model key and serial number, from which the event's device id is made), the controller, the
// cell's column and row, and the state and settings the action has there. A cell's runner builds
// it from the cell's record; a step of a multi-action keeps the cell's place with its own kind,
// context, settings and state.
struct ActionAddress
{
    QString action; // the action kind's UUID
    QString context;
    QString modelKey;
    QString serialNumber;
    QString controller;
    QJsonObject settings;
    int column = 0;
    int row = 0;
    int state = 0;
    bool isInMultiAction = false;
};

// A key's press or release (`event`: "keyDown" or "keyUp") at `address` as the plugin reads it,
// in the compact JSON form, byte for byte what the document writer gives for the same object,
// written without building the document: it is sent on every press.
QByteArray keyEventText(const QString &event, const ActionAddress &address, const QString &device,
                        int userDesiredState);

// A title's look as the plugins learn it changed.
struct ActionTitle
{
    QString title;
    QString fontFamily;
    int fontSize = 0;
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool showTitle = true;
    QString alignment;
    QString colour;
};
