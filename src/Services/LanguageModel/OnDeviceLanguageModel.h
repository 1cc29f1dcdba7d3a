#pragma once

#include <QString>

#include <memory>
#include <optional>

// A language model that runs on this machine, asked one prompt at a time in a fresh session
// with the model's default options. None ships with the application: the system's model
// reports itself unavailable, and the script writer serves its templates instead.
class OnDeviceLanguageModel {
public:
    virtual ~OnDeviceLanguageModel() = default;

    virtual bool isAvailable() const = 0;
    // The answer text; none when the model refused or failed.
    virtual std::optional<QString> respond(const QString& prompt) = 0;

    // The model this machine offers, shared by the whole process.
    static std::shared_ptr<OnDeviceLanguageModel> system();
};
