#include "profile/statesdata.h"

StatesData::StatesData(const QString &image, const QString &multiActionImage, const QString &name, const QString &title,
                       bool showTitle, const QString &titleColor, const QString &titleAlignment,
                       const QString &fontFamily, const QString &fontStyle, int fontSize, bool fontUnderline)
    : Image(image)
    , MultiActionImage(multiActionImage)
    , Name(name)
    , Title(title)
    , ShowTitle(showTitle)
    , TitleColor(titleColor)
    , TitleAlignment(titleAlignment)
    , FontFamily(fontFamily)
    , FontStyle(fontStyle)
    , FontSize(QString::number(fontSize))
    , FontUnderline(fontUnderline)
{
}

QJsonObject StatesData::toJsonObject() const
{
    QJsonObject state;
    state.insert(QStringLiteral("Image"), Image);
    state.insert(QStringLiteral("MultiActionImage"), MultiActionImage);
    state.insert(QStringLiteral("Name"), Name);
    state.insert(QStringLiteral("Title"), Title);
    state.insert(QStringLiteral("ShowTitle"), ShowTitle);
    state.insert(QStringLiteral("TitleColor"), TitleColor);
    state.insert(QStringLiteral("TitleAlignment"), TitleAlignment);
    state.insert(QStringLiteral("FontFamily"), FontFamily);
    state.insert(QStringLiteral("FontStyle"), FontStyle);
    state.insert(QStringLiteral("FontSize"), FontSize);
    state.insert(QStringLiteral("FontUnderline"), FontUnderline);
    return state;
}
