#pragma once

#include "navigation/abstractfetcher.h"
#include "navigation/imageinfo.h"

// The discover list: pictures with links, in recording order.
class DiscoveryFetcher : public AbstractFetcher
{
public:
    explicit DiscoveryFetcher(const QString &languageCode, QObject *parent = nullptr);

    const DiscoveryData &getResult() const { return m_result; }
    void clearResult();

    // The language code sent for the interface language.
    static QString requestLanguage(const QString &languageCode);

protected:
    QString requestUrl() const override;
    QString subDirectory() const override { return QStringLiteral("Discovery"); }
    void recordImageInfo(const QImage &picture, const QString &link, const QJsonObject &item) override;

private:
    DiscoveryData m_result;
};
