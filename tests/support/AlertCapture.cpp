/*
 * Sound and duration pairs and whole message requests pile up in a shared recorder until Clear
 * empties it; destruction reinstates the service that was installed before.
 */
#include "tests/support/AlertCapture.h"

class AlertCapture::Recorder final : public toolkit::AlertService {
public:
    void Beep(int sound, int duration) override { beeps.emplace_back(sound, duration); }
    void Message(const toolkit::MessageRequest& request) override { messages.push_back(request); }

    std::vector<std::pair<int, int>> beeps;
    std::vector<toolkit::MessageRequest> messages;
};

// recorder_ is declared before previous_, so it already exists when it is handed to
// SetAlertService.
AlertCapture::AlertCapture()
    : recorder_(std::make_shared<Recorder>()), previous_(toolkit::SetAlertService(recorder_)) {}

AlertCapture::~AlertCapture() {
    toolkit::SetAlertService(previous_);
}

const std::vector<std::pair<int, int>>& AlertCapture::Beeps() const {
    return recorder_->beeps;
}

const std::vector<toolkit::MessageRequest>& AlertCapture::Messages() const {
    return recorder_->messages;
}

void AlertCapture::Clear() {
    recorder_->beeps.clear();
    recorder_->messages.clear();
}
