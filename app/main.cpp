#include "app/Zentavo.h"
#include "ui/Zentavo003.h"

#include <QApplication>
#include <QIcon>

// The toolkit's own start: Qt needs its application object before any window exists.
int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zentavo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/GREENPEPPER_ICO")));
    return RunZentavo(&Main);
}
