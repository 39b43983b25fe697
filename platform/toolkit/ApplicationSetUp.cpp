#include "platform/toolkit/ApplicationSetUp.h"

#include "platform/toolkit/Fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace toolkit {

void SetUpApplication() {
    InstallFontSubstitutes();
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
}

} // namespace toolkit
