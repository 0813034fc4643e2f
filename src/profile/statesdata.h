#pragma once

#include <QJsonObject>
#include <QString>

// One state of an action as the profile store writes it when it creates an action itself (the
// back action of a new folder, for example). Its JSON form is the state object that every
// "States" array holds; further per-state keys of the key cell travel inside "States" untouched
// and have no place here.
class StatesData
{
public:
    StatesData() = default;
    // The font size is given as a number and kept as its decimal text, the form profiles store.
    StatesData(const QString &image, const QString &multiActionImage, const QString &name, const QString &title,
               bool showTitle, const QString &titleColor, const QString &titleAlignment, const QString &fontFamily,
               const QString &fontStyle, int fontSize, bool fontUnderline);

    // The state object with all eleven keys: "ShowTitle" and "FontUnderline" as bools, every
    // other value as a string.
    QJsonObject toJsonObject() const;

    QString Image;
    QString MultiActionImage;
    QString Name;
    QString Title;
    bool ShowTitle = true;
    QString TitleColor;     // "#rrggbb"
    QString TitleAlignment; // "top", "middle" or "bottom"
    QString FontFamily;
    QString FontStyle; // "Regular", "Bold", "Italic", "Bold Italic"
    QString FontSize = QStringLiteral("8");
    bool FontUnderline = false;
};
