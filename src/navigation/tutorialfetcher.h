/*
 * Adapts the general fetcher to the tutorial list through three overrides: where to ask, which
 * subdirectory to use and how to store a picture.
 */
#pragma once

#include "navigation/abstractfetcher.h"
#include "navigation/imageinfo.h"

// The tutorial list: pictures with links under two levels of headings ("index1", "index2").
class TutorialFetcher : public AbstractFetcher
{
public:
    explicit TutorialFetcher(const QString &languageCode, QObject *parent = nullptr);

    // Refers to the live map without locking, so read it after recording has ended.
    const TutorialData &getResult() const { return m_result; }
    void clearResult();

    static QString requestLanguage(const QString &languageCode);

protected:
    QString requestUrl() const override;
    QString subDirectory() const override { return QStringLiteral("Manual"); }
    void recordImageInfo(const QImage &picture, const QString &link, const QJsonObject &item) override;

private:
    TutorialData m_result;
};
