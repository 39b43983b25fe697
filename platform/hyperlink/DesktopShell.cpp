#include "platform/hyperlink/DesktopShell.h"

#include "platform/hyperlink/ShellResult.h"

#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace shell {

namespace {

// xdg-open's exit statuses and the nearest result code of the shell's open request. The
// one place where they are mapped; any other status (xdg-open itself broke, or was killed)
// is an unknown failure.
struct ExitResult {
    int status;
    int result;
};

constexpr ExitResult ExitResults[] = {
    {0, shell::Started},
    // Syntax error: with exactly one argument, it took the address for an option rather
    // than for a file or an address it could find.
    {1, shell::FileNotFound},
    {2, shell::FileNotFound}, // the file does not exist
    // A required tool could not be found: nothing opens this kind of address (for a web
    // address: no browser).
    {3, shell::NoAssociation},
    // The action failed: the program that xdg-open chose for the address did not open it.
    {4, shell::AssociationIncomplete},
};

// The result for an xdg-open that could not be started although it was found.
int ResultForStartFailure(const QString& program) {
    const QFileInfo info(program);
    if (!info.exists()) {
        return shell::NoAssociation;
    }
    if (!info.isExecutable()) {
        return shell::AccessDenied;
    }
    return shell::OutOfResources;
}

// The xdg-open processes under `parent` that have not exited and that `counts` holds for.
template <typename Test> int CountRunning(const QObject& parent, Test counts) {
    int running = 0;
    for (const QObject* child : parent.children()) {
        const auto* process = qobject_cast<const QProcess*>(child);
        if (process != nullptr && process->state() != QProcess::NotRunning && counts(*process)) {
            ++running;
        }
    }
    return running;
}

} // namespace

DesktopShell::DesktopShell() : processes_(std::make_unique<QObject>()) {}

DesktopShell::~DesktopShell() {
    // Ending a process makes it report; nobody is there to hear it any more.
    for (QObject* child : processes_->children()) {
        QObject::disconnect(child, nullptr, nullptr, nullptr);
    }
}

int DesktopShell::Open(const QString& file, Report report) {
    const QString argument = OpenerArgument(file);
    // xdg-open takes no "--": such an address would be read as one of its options.
    if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) {
        return ResultForExit(1);
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        return shell::NoAssociation;
    }

    auto* process = new QProcess(processes_.get());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Running while the open still answers the click; a report is made only then.
    auto* answering = new QTimer(process);
    answering->setSingleShot(true);
    const auto answer = [answering, report](int result, const QString& reported) {
        if (answering->isActive() && !shell::Succeeded(result) && report) {
            answering->stop();
            report(result, reported);
        }
    };
    QObject::connect(process, &QProcess::finished, processes_.get(),
                     [process, file, answer](int status, QProcess::ExitStatus how) {
                         process->deleteLater();
                         answer(how == QProcess::NormalExit ? ResultForExit(status)
                                                            : shell::UnknownFailure,
                                file);
                     });
    answering->start(answerTime_);
    process->start(program, {argument});
    if (process->state() == QProcess::NotRunning) {
        delete process;
        return ResultForStartFailure(program);
    }
    // A start that fails later is reported without a finished signal.
    QObject::connect(process, &QProcess::errorOccurred, processes_.get(),
                     [process, program, file, answer](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) {
                             return;
                         }
                         process->deleteLater();
                         answer(ResultForStartFailure(program), file);
                     });
    return shell::Started;
}

int DesktopShell::Running() const {
    return CountRunning(*processes_, [](const QProcess&) { return true; });
}

int DesktopShell::Answering() const {
    return CountRunning(*processes_, [](const QProcess& process) {
        const auto* timer = process.findChild<QTimer*>();
        return timer != nullptr && timer->isActive();
    });
}

void DesktopShell::SetAnswerTime(std::chrono::milliseconds time) {
    answerTime_ = time;
}

QString DesktopShell::OpenerArgument(const QString& file) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    static const QRegularExpression hostThenPort(
        QStringLiteral("^[^/?#:]*\\.[^/?#:]*:[0-9]+([/?#]|$)"));
    if (scheme.match(file).hasMatch() && !hostThenPort.match(file).hasMatch()) {
        return file;
    }
    // A text that starts like an option is left for Open to refuse.
    if (file.isEmpty() || file.startsWith(QLatin1Char('-'))) {
        return file;
    }
    return QStringLiteral("https://") + file;
}

int DesktopShell::ResultForExit(int status) {
    for (const ExitResult& row : ExitResults) {
        if (row.status == status) {
            return row.result;
        }
    }
    return shell::UnknownFailure;
}

} // namespace shell
