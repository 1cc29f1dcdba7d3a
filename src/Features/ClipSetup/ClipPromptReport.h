#pragma once

#include "Services/Composition/ClipPlanning/ClipUnit.h"

#include <QString>
#include <QUrl>

#include <optional>

struct ProjectPhoto;

// The mail draft that reports an AI clip's prompt: a short questionnaire and the unit's technical
// details, opened in the user's mail program; nothing is sent from here. Pure, any thread.
namespace ClipPromptReport {

// "Hero pair · 10s · landscape", "B-roll orbitLeft · 5s · portrait", …
QString describe(const ClipUnit& unit);
// shot: the unit's media item, none when it is no longer in the listing. An empty version reads "dev".
QString body(const ClipUnit& unit, const ProjectPhoto* shot, const QString& providerName, const QString& appVersion);
// A mailto link with the subject and the body encoded as query values, so "&", "=", "#" and line
// breaks in a prompt stay text; none unless the address is one plain mailbox.
std::optional<QUrl> mailLink(const QString& supportAddress, const QString& body);

}  // namespace ClipPromptReport
