/*
 * Supplies one process-wide model that is never available and answers each prompt with none, which
 * sends script generation to its templates.
 */
#include "Services/LanguageModel/OnDeviceLanguageModel.h"

namespace {

class UnavailableLanguageModel final : public OnDeviceLanguageModel {
public:
    bool isAvailable() const override { return false; }
    std::optional<QString> respond(const QString&) override { return std::nullopt; }
};

}  // namespace

std::shared_ptr<OnDeviceLanguageModel> OnDeviceLanguageModel::system()
{
    static const auto model = std::make_shared<UnavailableLanguageModel>();
    return model;
}
