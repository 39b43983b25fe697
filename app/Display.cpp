#include "app/Display.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    std::string file;
    std::string function;
    int line;
    QString text;
};

} // namespace

struct PlatformStart::Held {
    CannotStart cannotStart;
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> messages;
};

namespace {

// The living PlatformStart's, for the message handler, which Qt calls without an object.
PlatformStart::Held* Current = nullptr;

// Qt names each platform it could not start in a message of this category, the reason in
// the message before it: 'Could not load the Qt platform plugin "xcb" in "" even though it
// was found.' or 'Could not find the Qt platform plugin "foo" in ""'.
std::string Problem(const std::vector<HeldMessage>& messages) {
    std::string tried;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const HeldMessage& message = messages[i];
        const qsizetype open = message.text.indexOf(QLatin1Char('"'));
        const qsizetype close = message.text.indexOf(QLatin1Char('"'), open + 1);
        if (message.category != "qt.qpa.plugin" || open < 0 || close < 0) {
            continue;
        }
        std::string named = message.text.mid(open + 1, close - open - 1).toStdString();
        const bool found = message.text.contains(QLatin1StringView("even though it was found"));
        const std::string why =
            found && i > 0 ? messages[i - 1].text.trimmed().toStdString() : "no such platform";
        tried += (tried.empty() ? "" : ", ") + named + " (" + why + ")";
    }
    return "cannot open a window: " +
           (tried.empty() ? std::string("none of the platforms started") : tried);
}

void Replay(const HeldMessage& message) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    if (Current != nullptr && Current->previous != nullptr) {
        Current->previous(message.type, context, message.text);
        return;
    }
    const QString formatted = qFormatLogMessage(message.type, context, message.text);
    std::fprintf(stderr, "%s\n", formatted.toLocal8Bit().constData());
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (Current == nullptr) {
        return;
    }
    if (type == QtFatalMsg) {
        // The abort follows as soon as this returns, so it does not.
        Current->cannotStart(Problem(Current->messages));
    }
    const auto copy = [](const char* s) { return std::string(s != nullptr ? s : ""); };
    Current->messages.push_back({type, copy(context.category), copy(context.file),
                                 copy(context.function), context.line, text});
}

} // namespace

PlatformStart::PlatformStart(CannotStart cannotStart)
    : held_(std::make_unique<Held>(Held{std::move(cannotStart), nullptr, {}})) {
    Current = held_.get();
    held_->previous = qInstallMessageHandler(&Hold);
}

PlatformStart::~PlatformStart() {
    Started();
}

void PlatformStart::Started() {
    if (!held_) {
        return;
    }
    qInstallMessageHandler(held_->previous);
    for (const HeldMessage& message : held_->messages) {
        Replay(message);
    }
    Current = nullptr;
    held_.reset();
}
