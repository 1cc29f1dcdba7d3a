#pragma once

#include "Models/Listing/ScriptVocabulary.h"
#include "Models/Listing/VoiceoverConfig.h"
#include "Services/LanguageModel/OnDeviceLanguageModel.h"
#include "Services/LanguageModel/ScriptInputs.h"
#include "Services/LanguageModel/ScriptPrompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Writes voice-over scripts without a paid service: with the on-device model when one is
// available, otherwise (or when it fails or answers nothing) from templates filled with the
// listing's facts. English only. Never fails. The model may take a while: call it on a worker.
namespace ScriptGenerator {

QString generate(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                 const std::shared_ptr<OnDeviceLanguageModel>& model = OnDeviceLanguageModel::system());
// Exactly one script per part, in order.
QStringList generateParts(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                          const QList<ScriptPart>& parts,
                          const std::shared_ptr<OnDeviceLanguageModel>& model = OnDeviceLanguageModel::system());

// What the on-device model is asked.
QString scriptPrompt(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes);
QString partsPrompt(const ScriptInputs& inputs, ScriptTone tone, const QString& writerNotes,
                    const QList<ScriptPart>& parts);

QString templateScript(const ScriptInputs& inputs, ScriptTone tone);
QString templatePart(const ScriptInputs& inputs, ScriptTone tone, VORole role);

}  // namespace ScriptGenerator
