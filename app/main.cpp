#include "app/Zentavo.h"
#include "ui/Zentavo003.h"

#include <QApplication>
#include <QIcon>

// The toolkit's own start: Qt needs its application object before any window exists. The
// program takes no options, so Qt is shown none of the command line either.
int main(int argc, char* argv[]) {
    static char name[] = "zentavo";
    char* toolkitArgv[] = {argc > 0 ? argv[0] : name, nullptr};
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, toolkitArgv);
    QApplication::setApplicationName(QStringLiteral("Zentavo"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/GREENPEPPER_ICO")));
    return RunZentavo(&Main);
}
