#include "platform/toolkit/ApplicationSetUp.h"

#include "platform/toolkit/Fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace toolkit {

void SetUpApplication(const FontSpec& dialogFont) {
    InstallFontSubstitutes();
    // The dialog face as the application's default too: otherwise the first text layout of
    // each field loads the desktop's default face, which no control of a window shows.
    QApplication::setFont(ResolveFont({}, dialogFont));
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }
}

} // namespace toolkit
