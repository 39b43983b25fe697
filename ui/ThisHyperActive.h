#pragma once

#include "platform/hyperlink/CSHyperActiveClass.h"

// The class of ThisHyperActive, the website link of the calculator window (?String8).
// Before the component sees an accepted or new-selection event of any control, the link
// re-reads the text the control shows, so a click always opens what the link shows then.
class ThisHyperActive final : public CSHyperActiveClass {
public:
    explicit ThisHyperActive(toolkit::Window& window);

    void TakeEvent() override;
    // Always with the limit -1 (worked out by the component; it limits e-mail addresses
    // only, so a web address goes out whole).
    void Run(std::optional<std::int32_t> HyperControl, std::int32_t LimitURL) override;
    // The window has no list control; never asked.
    QString GetListURL(std::int32_t HyperControl, const QString& HyperURL,
                       std::optional<QString> FirstEmailName,
                       std::optional<QString> LastEmailName) override;
};
