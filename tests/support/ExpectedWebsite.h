#pragma once

#include <QByteArray>
#include <QString>

// The website setting the build was configured with, handed to the tests as hex so that
// whatever it holds arrives unchanged and independently of the program's own header.
inline QString ExpectedWebsite() {
    return QString::fromUtf8(QByteArray::fromHex(ZENTAVO_EXPECTED_WEBSITE_HEX));
}

// What the opener gets for it: an address without a scheme goes out under https.
inline QString ExpectedOpenedWebsite() {
    const QString site = ExpectedWebsite();
    return site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site;
}
