#pragma once

#include "platform/toolkit/Alerts.h"

#include <memory>
#include <utility>
#include <vector>

// Installs itself as the toolkit's alert service for its lifetime: beeps and message boxes
// are recorded instead of sounded or shown.
class AlertCapture {
public:
    AlertCapture();
    ~AlertCapture();
    AlertCapture(const AlertCapture&) = delete;
    AlertCapture& operator=(const AlertCapture&) = delete;

    const std::vector<std::pair<int, int>>& Beeps() const;
    const std::vector<toolkit::MessageRequest>& Messages() const;
    void Clear();

private:
    class Recorder;
    std::shared_ptr<Recorder> recorder_;
    std::shared_ptr<toolkit::AlertService> previous_;
};
